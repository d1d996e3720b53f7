/*
 * Base capture visitor. Begin resets the hit state for each element, a Visit method calls Report
 * on a hit, End renames the hit in whole-element mode, and TryMembers tests members through
 * SetElement. CreateCaptureVisitor picks the subclass for a probe's geometry kind.
 */
#include "editing/capture/CaptureVisitor.h"

#include "editing/capture/PointCapture.h"
#include "editing/capture/PolygonCapture.h"
#include "model/elements/Element.h"
#include "model/geometry/Geometry.h"

namespace zor {

bool TCaptureVisitor::Test(TCapturedElement* record) const {
    if (record) {
        if (hit_)
            *record = result_;
        else
            record->Kind = result_.Kind;
    }
    return hit_;
}

void TCaptureVisitor::Begin(TElement& element) {
    hit_ = false;
    result_ = {};
    result_.Element = &element;
    current_ = &element;
}

void TCaptureVisitor::End() {
    if (mode_ == cmWholeElement && hit_)
        result_.Element = current_;
}

void TCaptureVisitor::TryMembers(TElement& element) {
    if (hit_)
        return;
    for (TElement* child : element.GetChildren().Items()) {
        // SetElement calls Begin for the member, so current_ and the result now belong to it. A
        // member hit therefore names the member.
        SetElement(*child);
        if (hit_)
            return;
    }
}

void TCaptureVisitor::Report(std::uint8_t kind, const TCADPoint& point, std::int32_t index, std::int16_t cursor,
                             const TCADPoint& anchor) {
    hit_ = true;
    result_.Element = current_;
    // The element's own geometry: a shape made up for the test does not outlive it.
    result_.Geometry = current_ ? current_->GetGeometry() : nullptr;
    result_.Kind = kind;
    result_.Point = point;
    result_.Index = index;
    result_.Cursor = cursor;
    result_.Anchor = anchor;
}

std::unique_ptr<TCaptureVisitor> CreateCaptureVisitor(std::uint8_t probeKind) {
    switch (probeKind) {
    case gtPoint: return std::make_unique<TPointCapture>();
    case gtRectangle:
    // Rectangle and polygon probes share one visitor type.
    case gtPolygon: return std::make_unique<TPolygonCapture>();
    default: return nullptr;
    }
}

} // namespace zor
