#pragma once

#include "io/Stream.h"
#include "model/math/CADTypes.h"

#include <functional>
#include <memory>

namespace zor {

// Negative, zero or positive like a three-way comparison of candidate and pivot.
using TCADPointCompare = std::function<int(const TCADPoint& candidate, const TCADPoint& pivot)>;

// Edits one point array in place: either its own, or one that belongs to a
// geometry (borrowed), whose owner sees every change at once.
class TCADPoints {
public:
    // Owning list over a fresh empty array.
    TCADPoints();
    // Borrowing list; the caller keeps the array alive for the list's lifetime.
    explicit TCADPoints(TCADArrayPoint& points);
    // Empties the array it works on, also a borrowed one.
    ~TCADPoints();
    TCADPoints(const TCADPoints&) = delete;
    TCADPoints& operator=(const TCADPoints&) = delete;

    bool Owns() const { return owned_ != nullptr; }
    int GetCount() const;
    // Out-of-range reads leave point untouched; out-of-range writes are ignored.
    void GetPoint(int index, TCADPoint& point) const;
    void SetPoint(int index, const TCADPoint& point);
    void Add(const TCADPoint& point);
    // An index outside 0..Count appends.
    void Insert(int index, const TCADPoint& point);
    void Delete(int index);
    void Clear();
    void Assign(const TCADPoints& other);
    TCADArrayPoint& GetPointArray() { return *points_; }
    const TCADArrayPoint& GetPointArray() const { return *points_; }
    // Quicksort; not stable.
    void Sort(const TCADPointCompare& compare);

    // int32 count, then the points.
    void SaveToStream(io::Stream& stream) const;
    // Leaves the array unchanged when the record is damaged or short.
    void LoadFromStream(io::Stream& stream);

private:
    bool InRange(int index) const;
    void QuickSort(std::ptrdiff_t l, std::ptrdiff_t r, const TCADPointCompare& compare);

    std::unique_ptr<TCADArrayPoint> owned_;
    TCADArrayPoint* points_;
};

} // namespace zor
