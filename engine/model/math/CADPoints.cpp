#include "model/math/CADPoints.h"

#include <utility>

namespace zor {

TCADPoints::TCADPoints() : owned_(std::make_unique<TCADArrayPoint>()), points_(owned_.get()) {}

TCADPoints::TCADPoints(TCADArrayPoint& points) : points_(&points) {}

TCADPoints::~TCADPoints() {
    points_->clear();
}

bool TCADPoints::InRange(int index) const {
    return index >= 0 && index < GetCount();
}

int TCADPoints::GetCount() const {
    return static_cast<int>(points_->size());
}

void TCADPoints::GetPoint(int index, TCADPoint& point) const {
    if (InRange(index))
        point = (*points_)[static_cast<std::size_t>(index)];
}

void TCADPoints::SetPoint(int index, const TCADPoint& point) {
    if (InRange(index))
        (*points_)[static_cast<std::size_t>(index)] = point;
}

void TCADPoints::Add(const TCADPoint& point) {
    const TCADPoint copy = point; // point may live in the array that grows
    points_->push_back(copy);
}

void TCADPoints::Insert(int index, const TCADPoint& point) {
    const TCADPoint copy = point;
    if (index < 0 || index > GetCount())
        index = GetCount();
    points_->insert(points_->begin() + index, copy);
}

void TCADPoints::Delete(int index) {
    if (InRange(index))
        points_->erase(points_->begin() + index);
}

void TCADPoints::Clear() {
    points_->clear();
}

void TCADPoints::Assign(const TCADPoints& other) {
    if (&other != this)
        *points_ = *other.points_;
}

void TCADPoints::Sort(const TCADPointCompare& compare) {
    if (points_->empty())
        return;
    QuickSort(0, GetCount() - 1, compare);
}

// The scans stop at the partition's ends: with a consistent comparison they never
// get there, with an inconsistent one they would otherwise run off the array.
void TCADPoints::QuickSort(std::ptrdiff_t l, std::ptrdiff_t r, const TCADPointCompare& compare) {
    TCADArrayPoint& a = *points_;
    const auto at = [&a](std::ptrdiff_t k) -> TCADPoint& { return a[static_cast<std::size_t>(k)]; };
    std::ptrdiff_t i = 0;
    do {
        i = l;
        std::ptrdiff_t j = r;
        std::ptrdiff_t p = static_cast<std::ptrdiff_t>(static_cast<std::size_t>(l + r) >> 1);
        do {
            while (i < r && compare(at(i), at(p)) < 0)
                ++i;
            while (j > l && compare(at(j), at(p)) > 0)
                --j;
            if (i <= j) {
                if (i != j)
                    std::swap(at(i), at(j));
                if (p == i)
                    p = j;
                else if (p == j)
                    p = i;
                ++i;
                --j;
            }
        } while (i <= j);
        if (l < j)
            QuickSort(l, j, compare);
        l = i;
    } while (i < r);
}

void TCADPoints::SaveToStream(io::Stream& stream) const {
    stream.WriteInt32(io::StoredCount(points_->size()));
    stream.WriteBuffer(points_->data(), points_->size() * sizeof(TCADPoint));
}

void TCADPoints::LoadFromStream(io::Stream& stream) {
    const std::int32_t count = stream.ReadInt32();
    stream.RequireAvailable(count, sizeof(TCADPoint), "point count");
    TCADArrayPoint loaded(static_cast<std::size_t>(count));
    stream.ReadBuffer(loaded.data(), loaded.size() * sizeof(TCADPoint));
    *points_ = std::move(loaded);
}

} // namespace zor
