/*
 * Execute snapshots the element with its labels, then moves a connector's vertex, whole segment or
 * part of a segment, or a point of any other element. Undo restores the snapshot. Both report the
 * element changed and refresh the selection inside a notice hold.
 */
#include "editing/commands/UpdateElementPointCommand.h"

#include "editing/selection/SelectedObjects.h"
#include "model/connectors/CADConnectorLine.h"
#include "model/connectors/ConnectorElement.h"
#include "model/document/CADViewData.h"
#include "model/elements/ElementPointMove.h"

namespace zor {

namespace {

// Passed to every connector move, so each one is asked to tidy the path.
constexpr bool kTidy = true;

} // namespace

TUpdateElementPointCommand::TUpdateElementPointCommand(IEditContext& context, TElement& element, int index,
                                                       const TCADPoint& offset, bool segment, const TCADPoint& grab,
                                                       bool halfSegment)
    : context_(context),
      element_(element),
      index_(index),
      offset_(offset),
      segment_(segment),
      grab_(grab),
      halfSegment_(halfSegment) {}

void TUpdateElementPointCommand::Execute() {
    const TNoticeHold hold(context_.Document().Notices());
    before_.emplace();
    before_->AddWithLabels(element_);
    // Chosen by the element's dynamic type; segment, halfSegment and grab are ignored for elements
    // that are not connectors.
    if (auto* connector = dynamic_cast<TConnectorElement*>(&element_)) {
        if (!segment_)
            MoveConnectorVertex(*connector, index_, offset_, kTidy);
        else if (halfSegment_)
            MoveConnectorSegmentPart(*connector, index_, offset_, grab_, kTidy);
        else
            MoveConnectorSegment(*connector, index_, offset_, kTidy);
    } else {
        MoveElementPoint(element_, index_, offset_);
    }
    element_.Changed();
    context_.Selection().Refresh();
}

void TUpdateElementPointCommand::Undo() {
    const TNoticeHold hold(context_.Document().Notices());
    if (before_)
        before_->Restore();
    element_.Changed();
    context_.Selection().Refresh();
}

} // namespace zor
