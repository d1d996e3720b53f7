/*
 * Builds the whole list of sub-commands at construction and replays it: Execute runs them in order
 * and Undo runs them backwards, each under one notice hold. A new socket element is placed at the
 * position, and the attached connector's chosen end is tied to it at index 0. A target connector
 * outside a group has its path split at the position into two new connectors. These take over the
 * target's end relations; the target's own relations are cleared and it is deleted. Otherwise the
 * socket is related to the target.
 */
#include "editing/commands/AddConnectorSocketCommand.h"

#include "editing/history/UndoCaptions.h"
#include "model/connectors/CADConnectorLine.h"
#include "model/connectors/ConnectorElement.h"
#include "model/connectors/ConnectorSocketElement.h"
#include "model/geometry/SimpleGeometry.h"
#include "model/math/CADMath.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace zor {

namespace {

std::unique_ptr<TConnectorSocketElement> NewSocket(TCADViewData& document, const TCADPoint& position) {
    auto socket = std::make_unique<TConnectorSocketElement>(&document);
    // The socket's geometry is a simple geometry holding one point, the position.
    static_cast<TSimpleGeometry*>(socket->GetGeometry())->SetPointArray({position});
    return socket;
}

// A connector like target (its style and kind of geometry) along the absolute path.
std::unique_ptr<TConnectorElement> Half(const TConnectorElement& target, TCADArrayPoint path) {
    auto half = std::make_unique<TConnectorElement>(target.GetDocument());
    if (const TStyle* style = target.GetStyle())
        half->SetStyle(style->Clone());
    // Cloning keeps the target's kind of geometry; only its points are replaced.
    std::unique_ptr<TGeometry> geometry = target.GetGeometry()->Clone();
    // The path comes in absolute and is taken by value, so it is made relative in place.
    PointsToRelative(path);
    static_cast<TSimpleGeometry&>(*geometry).SetPointArray(path);
    half->SetGeometry(std::move(geometry));
    return half;
}

// The target's path split at a point on its segment: points 0 to segment - 1
// and the point, then the point and the rest.
std::pair<std::unique_ptr<TConnectorElement>, std::unique_ptr<TConnectorElement>>
Halves(const TConnectorElement& target, int segment, const TCADPoint& position) {
    const TCADArrayPoint path = GetConnectorPath(target);
    // Segment k runs from point k - 1 to point k, so k must lie in 1 to size - 1; a path of three
    // points allows 1 and 2.
    if (segment < 1 || static_cast<std::size_t>(segment) >= path.size())
        throw std::invalid_argument("The connector has no segment " + std::to_string(segment));
    const auto at = path.begin() + segment;
    // For path A B C, segment 2 and position P, the first half is A B P and the second is P C.
    TCADArrayPoint first(path.begin(), at);
    first.push_back(position);
    TCADArrayPoint second{position};
    second.insert(second.end(), at, path.end());
    return {Half(target, std::move(first)), Half(target, std::move(second))};
}

} // namespace

TAddConnectorSocketCommand::TAddConnectorSocketCommand(IEditContext& context, TElement& target,
                                                       TConnectorElement& attached, int segment,
                                                       const TCADPoint& position, bool begin)
    : context_(context), split_(!target.GetParent() && target.GetKind() == etConnector) {
    auto addSocket = std::make_unique<TAddElementCommand>(context, NewSocket(context.Document(), position),
                                                          UndoCaption(TUndoCaption::ConnectorSocket), false);
    // The raw pointer stays valid after the unique_ptr moves into steps_, because the command
    // object itself does not move.
    addSocket_ = addSocket.get();
    auto& socket = Socket();
    auto attach = std::make_unique<TUpdateConnectorRelationCommand>(context, attached, &socket, 0, begin);
    if (!split_) {
        steps_.push_back(std::move(addSocket));
        steps_.push_back(std::move(attach));
        steps_.push_back(std::make_unique<TUpdateConnecotrSocketRelationCommand>(context, socket, &target));
        return;
    }
    auto& line = static_cast<TConnectorElement&>(target);
    auto [firstHalf, secondHalf] = Halves(line, segment, position);
    auto addFirst = std::make_unique<TAddElementCommand>(context, std::move(firstHalf),
                                                         UndoCaption(TUndoCaption::Connector), false);
    auto addSecond = std::make_unique<TAddElementCommand>(context, std::move(secondHalf),
                                                          UndoCaption(TUndoCaption::Connector), false);
    first_ = &static_cast<TConnectorElement&>(addFirst->Element());
    second_ = &static_cast<TConnectorElement&>(addSecond->Element());
    // The halves come before the socket in the drawing order, so that it is
    // drawn over them.
    steps_.push_back(std::move(addFirst));
    steps_.push_back(std::move(addSecond));
    steps_.push_back(std::move(addSocket));
    steps_.push_back(std::move(attach));
    // The lambda is used only inside the constructor, where context and steps_ are alive.
    const auto relation = [&](TConnectorElement& connector, TElement* element, std::int32_t index, bool atBegin) {
        steps_.push_back(
            std::make_unique<TUpdateConnectorRelationCommand>(context, connector, element, index, atBegin));
    };
    // The target's relations are cleared first. Its begin and end relations were read now, at
    // construction, so the halves take over the ends it had then.
    relation(line, nullptr, -1, true);
    relation(line, nullptr, -1, false);
    relation(*first_, line.GetBeginElement(), line.GetBeginIndex(), true);
    relation(*first_, &socket, 0, false);
    relation(*second_, &socket, 0, true);
    relation(*second_, line.GetEndElement(), line.GetEndIndex(), false);
    // Deletion comes after the relations are cleared, and Undo restores the target before those
    // relations are reset.
    steps_.push_back(std::make_unique<TDelElementCommand>(context, line));
}

TConnectorSocketElement& TAddConnectorSocketCommand::Socket() const {
    return static_cast<TConnectorSocketElement&>(addSocket_->Element());
}

void TAddConnectorSocketCommand::Execute() {
    // Many elements come or go: what listens does its follow-up work once.
    const TNoticeHold hold(context_.Document().Notices());
    for (auto& step : steps_)
        step->Execute();
}

void TAddConnectorSocketCommand::Undo() {
    const TNoticeHold hold(context_.Document().Notices());
    // Running backwards lets each step undo against the state its own Execute left.
    for (auto it = steps_.rbegin(); it != steps_.rend(); ++it)
        (*it)->Undo();
}

} // namespace zor
