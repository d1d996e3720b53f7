#pragma once

#include "model/geometry/Geometry.h"

#include <utility>
#include <vector>

namespace zor {

// An owning list of child geometries.
class TCollectionGeometry : public TGeometry {
public:
    // Whether a child may join the list.
    virtual bool CanAdd(const TGeometry& geometry) const = 0;
    // A new empty collection of the same class.
    virtual std::unique_ptr<TCollectionGeometry> NewGeometry() const = 0;
    // Frees the children and adds clones of another collection's.
    void Assign(const TGeometry& source) override;

    // Take the geometry when CanAdd accepts it (leaving the pointer empty) and
    // return true; a refused geometry stays with the caller.
    bool Add(std::unique_ptr<TGeometry>& geometry);
    // Index 0..Count, else std::out_of_range.
    bool Insert(int index, std::unique_ptr<TGeometry>& geometry);
    // Frees the child; std::out_of_range outside 0..Count-1.
    void Delete(int index);
    void Clear() { children_.clear(); }
    // Hands every child to the caller and leaves the collection empty.
    std::vector<std::unique_ptr<TGeometry>> TakeAll() { return std::exchange(children_, {}); }
    int GetCount() const { return static_cast<int>(children_.size()); }
    // std::out_of_range outside 0..Count-1.
    TGeometry& GetItem(int index) const;

protected:
    std::unique_ptr<TGeometry> DoClone() const override;
    void DoSaveToStream(io::Stream& stream, int depth) const override;
    void DoLoadFromStream(io::Stream& stream, const TGeometryReadContext& context) override;

private:
    void CheckIndex(int index, int last) const;

    std::vector<std::unique_ptr<TGeometry>> children_;
};

// A collection of any geometries.
class TGeometries : public TCollectionGeometry {
public:
    TGeometryType GeometryType() const override { return gtGeometries; }
    void Accept(TGeometryVisitor& visitor) override;
    bool CanAdd(const TGeometry&) const override { return true; }
    std::unique_ptr<TCollectionGeometry> NewGeometry() const override { return std::make_unique<TGeometries>(); }
};

} // namespace zor
