/*
 * Implements the point list that edits one array through a single tagged word, and the binary
 * record it shares with bare arrays. Every member reaches the array through Points(), which masks
 * off the flag bits, so owned and borrowed lists behave alike until destruction. There the flags
 * choose between deleting, clearing and leaving the array.
 */
#include "model/math/CADPoints.h"

#include <cstring>
#include <utility>

namespace zor {

// The new array is owned and freed only in the destructor; copying is deleted, so no second list
// can free it again.
TCADPoints::TCADPoints() : TCADPoints(*new TCADArrayPoint, kOwned) {}

TCADPoints::TCADPoints(TCADArrayPoint& points) : TCADPoints(points, 0) {}

TCADPoints::TCADPoints(TCADArrayPoint& points, std::uintptr_t flags)
    : array_(reinterpret_cast<std::uintptr_t>(&points) | flags) {
    static_assert(alignof(TCADArrayPoint) > kFlags, "the low bits of an array's address carry the flags");
}

TCADPoints::~TCADPoints() {
    if (Owns())
        delete Points();
    else if (!(array_ & kKeep))
        Points()->clear();
}

bool TCADPoints::InRange(int index) const {
    return index >= 0 && index < GetCount();
}

int TCADPoints::GetCount() const {
    return static_cast<int>(Points()->size());
}

void TCADPoints::GetPoint(int index, TCADPoint& point) const {
    if (InRange(index))
        point = (*Points())[static_cast<std::size_t>(index)];
}

void TCADPoints::SetPoint(int index, const TCADPoint& point) {
    if (InRange(index))
        (*Points())[static_cast<std::size_t>(index)] = point;
}

void TCADPoints::Add(const TCADPoint& point) {
    const TCADPoint copy = point; // point may live in the array that grows
    Points()->push_back(copy);
}

void TCADPoints::Insert(int index, const TCADPoint& point) {
    // Copied first for the same reason as in Add: inserting may reallocate the array the reference
    // points into.
    const TCADPoint copy = point;
    if (index < 0 || index > GetCount())
        index = GetCount();
    Points()->insert(Points()->begin() + index, copy);
}

void TCADPoints::Delete(int index) {
    if (InRange(index))
        Points()->erase(Points()->begin() + index);
}

void TCADPoints::Clear() {
    Points()->clear();
}

void TCADPoints::Assign(const TCADPoints& other) {
    if (&other != this)
        *Points() = *other.Points();
}

void TCADPoints::Sort(const TCADPointCompare& compare) {
    if (Points()->empty())
        return;
    QuickSort(0, GetCount() - 1, compare);
}

// The scans stop at the partition's ends: with a consistent comparison they never
// get there, with an inconsistent one they would otherwise run off the array.
void TCADPoints::QuickSort(std::ptrdiff_t l, std::ptrdiff_t r, const TCADPointCompare& compare) {
    TCADArrayPoint& a = *Points();
    const auto at = [&a](std::ptrdiff_t k) -> TCADPoint& { return a[static_cast<std::size_t>(k)]; };
    std::ptrdiff_t i = 0;
    do {
        i = l;
        std::ptrdiff_t j = r;
        // Middle index; l and r are never negative here, so the shift halves the sum, e.g. l = 3,
        // r = 8 gives p = 5.
        std::ptrdiff_t p = static_cast<std::ptrdiff_t>(static_cast<std::size_t>(l + r) >> 1);
        do {
            while (i < r && compare(at(i), at(p)) < 0)
                ++i;
            while (j > l && compare(at(j), at(p)) > 0)
                --j;
            if (i <= j) {
                if (i != j)
                    std::swap(at(i), at(j));
                // The pivot is referred to by index, so when a swap moves it, p follows it and
                // later comparisons stay against the same value.
                if (p == i)
                    p = j;
                else if (p == j)
                    p = i;
                ++i;
                --j;
            }
        } while (i <= j);
        // Only the left part recurses; the right part is sorted by the next turn of the outer
        // loop, with l moved to i.
        if (l < j)
            QuickSort(l, j, compare);
        l = i;
    } while (i < r);
}

void TCADPoints::SaveToStream(io::Stream& stream) const {
    WritePointArray(*Points(), stream);
}

void TCADPoints::LoadFromStream(io::Stream& stream) {
    ReadPointArray(*Points(), stream);
}

void WritePointArray(const TCADArrayPoint& points, io::Stream& stream) {
    stream.WriteInt32(io::StoredCount(points.size()));
    // Writes the points' bytes as they lie in memory, so the record follows TCADPoint's layout and
    // the machine's byte order.
    stream.WriteBuffer(points.data(), points.size() * sizeof(TCADPoint));
}

void ReadPointArray(TCADArrayPoint& points, io::Stream& stream) {
    const std::int32_t count = stream.ReadInt32();
    stream.RequireAvailable(count, sizeof(TCADPoint), "point count");
    const auto bytes = static_cast<std::size_t>(count) * sizeof(TCADPoint);
    // Where the stream lends its bytes the read cannot fall short: one copy,
    // straight into the array.
    if (const std::uint8_t* at = stream.PeekInPlace(bytes)) {
        // Sized first so that memcpy has count points to overwrite.
        points.assign(static_cast<std::size_t>(count), TCADPoint{});
        std::memcpy(points.data(), at, bytes);
        stream.Skip(bytes);
        return;
    }
    // Read aside, without a block for the counts a geometry keeps inside.
    TInlineVector<TCADPoint, 8> loaded(static_cast<std::size_t>(count));
    stream.ReadBuffer(loaded.data(), loaded.size() * sizeof(TCADPoint));
    // points is replaced only after the whole buffer has been read into the side vector.
    points = std::move(loaded);
}

} // namespace zor
