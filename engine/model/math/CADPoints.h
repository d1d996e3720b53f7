#pragma once

#include "io/Stream.h"
#include "model/math/CADTypes.h"

#include <cstdint>
#include <functional>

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
    // A borrowing list that leaves the array as it is when it goes: for an
    // owner that hands out a list on demand instead of keeping one.
    static TCADPoints Editing(TCADArrayPoint& points) { return TCADPoints(points, kKeep); }
    // Empties the array it works on, also a borrowed one (but for Editing).
    ~TCADPoints();
    TCADPoints(const TCADPoints&) = delete;
    TCADPoints& operator=(const TCADPoints&) = delete;

    bool Owns() const { return (array_ & kOwned) != 0; }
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
    TCADArrayPoint& GetPointArray() { return *Points(); }
    const TCADArrayPoint& GetPointArray() const { return *Points(); }
    // Quicksort; not stable.
    void Sort(const TCADPointCompare& compare);

    // int32 count, then the points.
    void SaveToStream(io::Stream& stream) const;
    // Leaves the array unchanged when the record is damaged or short.
    void LoadFromStream(io::Stream& stream);

private:
    TCADPoints(TCADArrayPoint& points, std::uintptr_t flags);
    bool InRange(int index) const;
    void QuickSort(std::ptrdiff_t l, std::ptrdiff_t r, const TCADPointCompare& compare);

    // The array's address with flags in its low bits (an array's address is
    // aligned, so they are free): one word, as every element holds a list.
    static constexpr std::uintptr_t kOwned = 1;
    static constexpr std::uintptr_t kKeep = 2;
    static constexpr std::uintptr_t kFlags = kOwned | kKeep;
    TCADArrayPoint* Points() const { return reinterpret_cast<TCADArrayPoint*>(array_ & ~kFlags); }

    std::uintptr_t array_;
};

// The list record of a bare array: int32 count, then the points.
void WritePointArray(const TCADArrayPoint& points, io::Stream& stream);
// Leaves the array unchanged when the record is damaged or short.
void ReadPointArray(TCADArrayPoint& points, io::Stream& stream);

} // namespace zor
