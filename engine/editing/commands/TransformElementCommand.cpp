/*
 * Each subclass constructor checks its values and records one move, scale, rotation or mirror in
 * the geometry transform. Execute notes the shapes of the element and its followers in a snapshot,
 * applies that transform, and lets the element's connectors follow. Undo restores the snapshot
 * between Changing and Changed, then refreshes the selection. Notices are held for each run, so
 * listeners react once. A connector element is never transformed: Execute only refreshes the
 * selection and leaves the snapshot empty.
 */
#include "editing/commands/TransformElementCommand.h"

#include "editing/history/TransformedElements.h"
#include "editing/selection/SelectedObjects.h"
#include "model/connectors/ConnectorFollow.h"
#include "model/document/CADViewData.h"
#include "model/elements/Element.h"

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace zor {

namespace {

// Fails when either coordinate is NaN or infinite.
bool Finite(const TCADPoint& p) {
    return std::isfinite(p.X) && std::isfinite(p.Y);
}

} // namespace

TTransformElementCommand::TTransformElementCommand(IEditContext& context, TElement& element)
    : context_(context), element_(element) {}

// The thrown message starts with the same prefix; for example, a zero factor gives "Cannot
// transform the element: a factor of 0".
void TTransformElementCommand::Require(bool valid, const char* what) {
    if (!valid)
        throw std::invalid_argument(std::string("Cannot transform the element: ") + what);
}

// Given even for a connector, so a group lists this ID while it runs.
std::optional<std::int32_t> TTransformElementCommand::TransformedElementID() const {
    return element_.GetID();
}

void TTransformElementCommand::Execute() {
    const TNoticeHold hold(context_.Document().Notices());
    if (element_.GetKind() == etConnector) {
        context_.Selection().Refresh();
        return;
    }
    // Replaces any snapshot from an earlier run, so a redo notes the shapes as they are now.
    before_.emplace();
    before_->AddWithFollowers(element_);
    before_->Changing();
    BeforeTransform();
    TTransformedElements& transformed = context_.TransformedElements();
    const TOwnTransformScope own(transformed, element_.GetID());
    transform_.TransformElement(element_, false, true, true);
    // Uses the drawing's current list of transformed elements, which a group fills with the IDs of
    // every element its children transform.
    UpdateElementConnectors(element_, transformed.Current());
    before_->Changed();
    context_.Selection().Refresh();
}

void TTransformElementCommand::Undo() {
    const TNoticeHold hold(context_.Document().Notices());
    if (before_) {
        before_->Changing();
        before_->Restore();
        before_->Changed();
    }
    context_.Selection().Refresh();
}

TMoveElementCommand::TMoveElementCommand(IEditContext& context, TElement& element, const TCADPoint& offset)
    : TTransformElementCommand(context, element), offset_(offset) {
    Require(Finite(offset), "the offset is not a finite number");
    // Cleared first so that the transform holds only this translation.
    Transform().Reset();
    Transform().Translate(offset.X, offset.Y);
}

TScaleElementCommand::TScaleElementCommand(IEditContext& context, TElement& element, const TCADPoint& origin,
                                           double factorX, double factorY)
    : TTransformElementCommand(context, element) {
    Require(Finite(origin) && std::isfinite(factorX) && std::isfinite(factorY), "a value is not a finite number");
    Require(factorX != 0 && factorY != 0, "a factor of 0");
    Transform().SetLockScaleX(element.GetLockWidth());
    Transform().SetLockScaleY(element.GetLockHeight());
    Transform().Scale(factorX, factorY, origin.X, origin.Y);
}

TRotateElementCommand::TRotateElementCommand(IEditContext& context, TElement& element, const TCADPoint& centre,
                                             double degrees)
    : TTransformElementCommand(context, element), radians_(degrees * std::numbers::pi / 180) {
    Require(Finite(centre) && std::isfinite(degrees), "a value is not a finite number");
    Transform().Rotate(true, degrees, centre.X, centre.Y);
}

void TRotateElementCommand::BeforeTransform() {
    Element().SetAngle(Element().GetAngle() + radians_);
}

TMirrorElementCommand::TMirrorElementCommand(IEditContext& context, TElement& element, const TCADPoint& centre,
                                             double firstAxis, double secondAxis)
    : TTransformElementCommand(context, element) {
    Require(Finite(centre), "the centre is not a finite number");
    Transform().Mirror(centre.X, centre.Y, firstAxis, secondAxis);
}

} // namespace zor
