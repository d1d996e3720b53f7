/*
 * Implements the owning child list of collection geometries and its record. The record is a child
 * count followed by each child's full geometry record, kind byte included, written and read
 * through the shared factory. Insert, Delete and GetItem share CheckIndex for their ranges. Assign
 * and DoClone build fresh copies of the children. Loading passes a nested context, so the depth
 * limit applies to the children.
 */
#include "model/geometry/CollectionGeometry.h"

#include "model/geometry/GeometryFactory.h"
#include "model/geometry/GeometryVisitor.h"

#include <stdexcept>
#include <string>

namespace zor {

void TCollectionGeometry::Assign(const TGeometry& source) {
    const auto& other = GeometryCast<TCollectionGeometry>(source, *this);
    // Cloned first: the source may be this collection or lie inside it.
    std::vector<std::unique_ptr<TGeometry>> copies;
    copies.reserve(other.children_.size());
    for (const auto& child : other.children_)
        copies.push_back(child->Clone());
    children_ = std::move(copies);
}

bool TCollectionGeometry::Add(std::unique_ptr<TGeometry>& geometry) {
    return Insert(GetCount(), geometry);
}

bool TCollectionGeometry::Insert(int index, std::unique_ptr<TGeometry>& geometry) {
    CheckIndex(index, GetCount());
    // A null pointer or a refused child returns false and leaves the pointer with the caller.
    if (!geometry || !CanAdd(*geometry))
        return false;
    children_.insert(children_.begin() + index, std::move(geometry));
    return true;
}

void TCollectionGeometry::Delete(int index) {
    // An empty collection gives last = -1, so every index throws.
    CheckIndex(index, GetCount() - 1);
    children_.erase(children_.begin() + index);
}

TGeometry& TCollectionGeometry::GetItem(int index) const {
    CheckIndex(index, GetCount() - 1);
    return *children_[static_cast<std::size_t>(index)];
}

void TCollectionGeometry::CheckIndex(int index, int last) const {
    if (index < 0 || index > last)
        throw std::out_of_range("Geometry index " + std::to_string(index) + " out of range");
}

std::unique_ptr<TGeometry> TCollectionGeometry::DoClone() const {
    // NewGeometry yields the same subclass, so the clone keeps its CanAdd rules.
    std::unique_ptr<TCollectionGeometry> copy = NewGeometry();
    copy->Assign(*this);
    return copy;
}

void TCollectionGeometry::DoSaveToStream(io::Stream& stream, int depth) const {
    stream.WriteInt32(io::StoredCount(children_.size()));
    for (const auto& child : children_)
        GeometryFactory().WriteGeometry(*child, stream, depth + 1);
}

void TCollectionGeometry::DoLoadFromStream(io::Stream& stream, const TGeometryReadContext& context) {
    // Cleared first, so old children never mix with loaded ones.
    Clear();
    const std::int32_t count = stream.ReadInt32();
    // Every child record holds at least its kind byte.
    stream.RequireAvailable(count, 1, "geometry child count");
    for (std::int32_t i = 0; i < count; ++i) {
        std::unique_ptr<TGeometry> child = GeometryFactory().ReadGeometry(stream, context.Nested());
        // A child that CanAdd refuses stays in child and is freed at the end of this iteration.
        Add(child);
    }
}

void TGeometries::Accept(TGeometryVisitor& visitor) {
    visitor.VisitGeometries(*this);
}

} // namespace zor
