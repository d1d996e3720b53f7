/*
 * Notes element shapes so that an undo can put the exact stored values back, and walks the
 * elements that move with an element. TShapesSnapshot keeps one TShapeSnapshot per element, in the
 * order added, and restores, compares or notifies them together. ForEachFollower's walk serves
 * both AddWithFollowers and ConnectorsChanged.
 */
#include "editing/history/ElementSnapshot.h"

#include "model/elements/Element.h"
#include "model/geometry/ImageGeometry.h"
#include "model/geometry/SimpleGeometry.h"

#include "io/MemoryStream.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace zor {

// A simple geometry gives its points, and an image its matrix too; any other geometry is cloned
// whole; no geometry leaves all three empty.
TShapeSnapshot::TShapeSnapshot(const TElement& element)
    : connectionPoints_(element.GetConnectionPoints().GetPointArray()), angle_(element.GetAngle()) {
    const TGeometry* geometry = element.GetGeometry();
    if (const auto* simple = dynamic_cast<const TSimpleGeometry*>(geometry)) {
        points_ = simple->GetPointArray();
        if (const auto* image = dynamic_cast<const TImageGeometry*>(simple))
            pictureMatrix_ = image->GetMatrix();
    } else if (geometry) {
        composite_ = geometry->Clone();
    }
}

TShapeSnapshot::TShapeSnapshot(TShapeSnapshot&&) noexcept = default;
TShapeSnapshot& TShapeSnapshot::operator=(TShapeSnapshot&&) noexcept = default;
TShapeSnapshot::~TShapeSnapshot() = default;

void TShapeSnapshot::Restore(TElement& element) const {
    TGeometry* geometry = element.GetGeometry();
    // Points go back only into a simple geometry, and only when points were noted; a composite
    // goes back only onto a geometry of the same type; otherwise the geometry stays as it is.
    if (auto* simple = dynamic_cast<TSimpleGeometry*>(geometry); simple && points_) {
        simple->SetPointArray(*points_);
        if (auto* image = dynamic_cast<TImageGeometry*>(simple); image && pictureMatrix_)
            image->SetMatrix(*pictureMatrix_);
    } else if (geometry && composite_ && geometry->GeometryType() == composite_->GeometryType()) {
        geometry->Assign(*composite_);
    }
    // Connection points and angle are put back in every case.
    element.GetConnectionPoints().GetPointArray() = connectionPoints_;
    // Members were noted after their group and are put back after it.
    element.SetAngle(angle_);
}

namespace {

// Compares bytes, not values: 0.0 and -0.0 differ here, and a NaN matches an identical NaN.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool SameBits(const TCADArrayPoint& a, const TCADArrayPoint& b) {
    // Sizes are compared first, and an empty array never reaches memcmp.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(TCADPoint)) == 0);
}

// A composite is compared by the bytes it saves, so any stored difference counts.
std::vector<std::uint8_t> Stored(const TGeometry& geometry) {
    io::MemoryStream stream;
    geometry.SaveToStream(stream);
    return stream.TakeBytes();
}

} // namespace

bool TShapeSnapshot::Matches(const TElement& element) const {
    // Compares a fresh snapshot part by part; a part noted in one snapshot but not in the other
    // fails at once.
    const TShapeSnapshot now(element);
    if (!SameBits(now.angle_, angle_) || !SameBits(now.connectionPoints_, connectionPoints_) ||
        now.points_.has_value() != points_.has_value() || (points_ && !SameBits(*now.points_, *points_)) ||
        now.pictureMatrix_.has_value() != pictureMatrix_.has_value() ||
        (pictureMatrix_ && !SameBits(*now.pictureMatrix_, *pictureMatrix_)) ||
        (now.composite_ == nullptr) != (composite_ == nullptr))
        return false;
    return !composite_ || Stored(*now.composite_) == Stored(*composite_);
}

void TShapesSnapshot::Add(TElement& element) {
    // The set guards against duplicates, so the first snapshot of an element is the one kept.
    if (held_.insert(&element).second)
        shapes_.emplace_back(&element, TShapeSnapshot(element));
}

void TShapesSnapshot::AddWithLabels(TElement& element) {
    Add(element);
    for (TElement* label : element.GetLabels().Items())
        Add(*label);
}

void TShapesSnapshot::AddWithFollowers(TElement& element) {
    ForEachFollower(element, [this](TElement& e) { Add(e); });
}

void TShapesSnapshot::Restore() const {
    for (const auto& [element, shape] : shapes_)
        shape.Restore(*element);
}

// An empty snapshot counts as unchanged.
bool TShapesSnapshot::Unchanged() const {
    return std::all_of(shapes_.begin(), shapes_.end(),
                       [](const auto& shape) { return shape.second.Matches(*shape.first); });
}

void TShapesSnapshot::Changed() const {
    for (const auto& shape : shapes_)
        shape.first->Changed();
}

void TShapesSnapshot::Changing() const {
    for (const auto& shape : shapes_)
        shape.first->Changing();
}

namespace {

// Sockets may name each other in a loop (owners come from files): the walk
// stops at elements it has seen and at the nesting limit.
void VisitFollowers(TElement& element, int depth, std::unordered_set<const TElement*>& seen,
                    const std::function<void(TElement&)>& visit) {
    // The depth test bounds the recursion through nested members and sockets; a second visit to an
    // element returns at once.
    if (depth > kMaxElementNesting || !seen.insert(&element).second)
        return;
    visit(element);
    for (TElement* label : element.GetLabels().Items())
        if (seen.insert(label).second)
            visit(*label);
    for (TElement* child : element.GetChildren().Items())
        VisitFollowers(*child, depth + 1, seen, visit);
    // Sockets are walked like members, reaching what is attached to them; other connectors are
    // visited once and not walked further.
    for (TElement* attached : element.GetConnectors().Items()) {
        if (attached->GetKind() == etConnectorSocket)
            VisitFollowers(*attached, depth + 1, seen, visit);
        else if (seen.insert(attached).second)
            visit(*attached);
    }
}

} // namespace

void ForEachFollower(TElement& element, const std::function<void(TElement&)>& visit) {
    std::unordered_set<const TElement*> seen;
    VisitFollowers(element, 0, seen, visit);
}

void ConnectorsChanged(TElement& element) {
    ForEachFollower(element, [](TElement& e) {
        // Only connectors are told; the owners and labels walked through are not.
        if (e.GetKind() == etConnector)
            e.Changed();
    });
}

} // namespace zor
