/*
 * Checks TCADPoints, a point list that either owns its array or, when built from a caller's
 * TCADArrayPoint, edits that array in place. Out-of-range indexes are ignored or turned into
 * appends rather than raising, and sorting uses a caller comparison that returns negative, zero or
 * positive. The stream form is a 4-byte count followed by 24 bytes per point, starting with X. A
 * borrowing list leaves the owner's array empty when it goes out of scope, and a failed load
 * throws and leaves the points as they were.
 */
#include "model/math/CADPoints.h"
#include "io/MemoryStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace zor;

namespace {

TCADArrayPoint Xs(std::initializer_list<double> xs) {
    TCADArrayPoint points;
    for (double x : xs)
        points.push_back(MakeCADPoint(x, 0));
    return points;
}

std::vector<double> XsOf(const TCADArrayPoint& points) {
    std::vector<double> xs;
    for (const auto& p : points)
        xs.push_back(p.X);
    return xs;
}

} // namespace

TEST(CADPoints, IndexRulesNeverRaise) {
    TCADPoints list;
    EXPECT_TRUE(list.Owns());
    for (double x : {1.0, 2.0, 3.0})
        list.Add(MakeCADPoint(x, 0));

    struct Step {
        const char* what;
        int index;
        std::vector<double> expected;
    };
    // Each step applies to the result of the one before.
    const Step steps[] = {
        {"insert at 0", 0, {0, 1, 2, 3}},
        {"insert at -1 appends", -1, {0, 1, 2, 3, 9}},
        {"insert past the end appends", 10, {0, 1, 2, 3, 9, 9}},
        {"delete at count is ignored", 6, {0, 1, 2, 3, 9, 9}},
        {"delete at -1 is ignored", -1, {0, 1, 2, 3, 9, 9}},
        {"delete in the middle", 2, {0, 1, 3, 9, 9}},
    };
    // Steps named insert put 0 at index 0 and 9 elsewhere; the other steps delete.
    for (const auto& s : steps) {
        const std::string what = s.what;
        if (what.rfind("insert", 0) == 0)
            list.Insert(s.index, MakeCADPoint(s.index == 0 ? 0 : 9, 0));
        else
            list.Delete(s.index);
        EXPECT_EQ(XsOf(list.GetPointArray()), s.expected) << s.what;
    }

    TCADPoint p = MakeCADPoint(-1, -1);
    list.GetPoint(5, p);
    list.GetPoint(-1, p);
    EXPECT_EQ(p.X, -1); // untouched
    list.GetPoint(2, p);
    EXPECT_EQ(p.X, 3);
    // Index 5 equals the count after the delete, so this write is ignored.
    list.SetPoint(5, MakeCADPoint(42, 0));
    list.SetPoint(0, MakeCADPoint(42, 0));
    EXPECT_EQ(XsOf(list.GetPointArray()), (std::vector<double>{42, 1, 3, 9, 9}));
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(CADPoints, AddOfOwnPointSurvivesGrowth) {
    TCADPoints list;
    list.Add(MakeCADPoint(7, 8));
    for (int i = 0; i < 100; ++i)
        list.Add(list.GetPointArray()[0]);
    list.Insert(0, list.GetPointArray().back());
    for (const auto& p : list.GetPointArray()) {
        ASSERT_EQ(p.X, 7);
        ASSERT_EQ(p.Y, 8);
    }
}

TEST(CADPoints, BorrowingListEditsAndFinallyEmptiesTheOwnersArray) {
    TCADArrayPoint owner = Xs({1, 2});
    {
        TCADPoints view(owner);
        EXPECT_FALSE(view.Owns());
        view.Add(MakeCADPoint(3, 0));
        EXPECT_EQ(XsOf(owner), (std::vector<double>{1, 2, 3}));
        TCADPoints copy;
        // Assign copies the viewed points into a list that has its own array.
        copy.Assign(view);
        EXPECT_EQ(XsOf(copy.GetPointArray()), XsOf(owner));
        EXPECT_EQ(&view.GetPointArray(), &owner);
    }
    // Leaving the scope of the borrowing list empties the array it borrowed.
    EXPECT_TRUE(owner.empty());
}

TEST(CADPoints, SortOrdersWithTheCallersComparison) {
    TCADArrayPoint points = Xs({5, 3, 9, 1, 3, 7, 0, 2, 8, 6, 4});
    TCADPoints view(points);
    // The comparison returns -1, 0 or 1 by X, and both equal 3s must survive.
    view.Sort([](const TCADPoint& a, const TCADPoint& b) { return (a.X > b.X) - (a.X < b.X); });
    EXPECT_EQ(XsOf(points), (std::vector<double>{0, 1, 2, 3, 3, 4, 5, 6, 7, 8, 9}));
    TCADPoints empty;
    empty.Sort([](const TCADPoint&, const TCADPoint&) { return 0; });
    EXPECT_EQ(empty.GetCount(), 0);
}

// Comparisons that lie: without the scan guards these run the scans past both
// ends of the array (the sanitizer build reports it).
TEST(CADPoints, SortWithInconsistentComparisonStaysInsideTheArray) {
    // These compare as always less, always greater, and equal X as less with every other pair as
    // greater, so both a > b and b > a hold for distinct points.
    const TCADPointCompare liars[] = {
        [](const TCADPoint&, const TCADPoint&) { return -1; },
        [](const TCADPoint&, const TCADPoint&) { return 1; },
        [](const TCADPoint& a, const TCADPoint& b) { return a.X == b.X ? -1 : 1; },
    };
    // Every Y is 0, so the sum stays 0 as long as the reads stay inside the array.
    double touched = 0;
    for (const auto& liar : liars)
        for (std::size_t n : {1u, 2u, 3u, 10u, 101u}) {
            TCADArrayPoint points;
            for (std::size_t i = 0; i < n; ++i)
                points.push_back(MakeCADPoint(static_cast<double>(i), 0));
            TCADPoints view(points);
            view.Sort([&](const TCADPoint& a, const TCADPoint& b) {
                touched += a.Y + b.Y; // reads both points, so a stray index is caught
                return liar(a, b);
            });
            ASSERT_EQ(points.size(), n);
            std::vector<double> xs = XsOf(points);
            std::sort(xs.begin(), xs.end());
            for (std::size_t i = 0; i < n; ++i)
                ASSERT_EQ(xs[i], static_cast<double>(i)) << "points are only moved, never lost";
        }
    EXPECT_EQ(touched, 0);
}

TEST(CADPoints, StreamLayoutAndRoundTrip) {
    TCADPoints empty;
    io::MemoryStream s0;
    empty.SaveToStream(s0);
    // An empty list writes just the 4-byte count of zero.
    EXPECT_EQ(s0.Bytes(), (std::vector<std::uint8_t>{0, 0, 0, 0}));

    TCADPoints list;
    list.Add(MakeCADPoint3D(1.5, -2, 0.25));
    list.Add(MakeCADPoint(1e300, -0.0));
    io::MemoryStream s;
    list.SaveToStream(s);
    ASSERT_EQ(s.Size(), 4 + 2 * 24);
    // The count's low byte comes first.
    EXPECT_EQ(s.Bytes()[0], 2);
    double x = 0;
    // The first point's X is the 8 bytes right after the count.
    std::memcpy(&x, s.Bytes().data() + 4, 8);
    EXPECT_EQ(x, 1.5);

    s.Seek(0);
    TCADArrayPoint target = Xs({9, 9, 9});
    TCADPoints view(target);
    // Loading replaces the borrowed array's three points with the two that are read.
    view.LoadFromStream(s);
    ASSERT_EQ(target.size(), 2u);
    EXPECT_EQ(target[0].Z, 0.25);
    EXPECT_EQ(target[1].X, 1e300);
    // All 52 bytes are consumed.
    EXPECT_EQ(s.Remaining(), 0);
}

TEST(CADPoints, HostileStreamFailsCleanlyAndKeepsThePoints) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<std::uint8_t> truncated{2, 0, 0, 0};
    // The record holds count 2, one full point of zeros, then only 10 of the second point's 24
    // bytes.
    truncated.resize(4 + 24 + 10); // second point cut short
    const Case cases[] = {
        {"huge count", {0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3}},
        {"negative count", {0xFF, 0xFF, 0xFF, 0xFF}},
        {"truncated points", truncated},
    };
    // The huge count is followed by only three bytes, far fewer than its points need.
    for (const auto& c : cases) {
        TCADArrayPoint target = Xs({4, 5});
        TCADPoints view(target);
        io::MemoryStream s(c.bytes);
        EXPECT_THROW(view.LoadFromStream(s), io::DamagedRecordError) << c.what;
        EXPECT_EQ(XsOf(target), (std::vector<double>{4, 5})) << c.what;
    }
    // Two bytes cannot hold the count itself, and that is reported as a read error rather than a
    // damaged record.
    io::MemoryStream noCount(std::vector<std::uint8_t>{1, 0});
    TCADPoints list;
    EXPECT_THROW(list.LoadFromStream(noCount), io::StreamReadError);
}
