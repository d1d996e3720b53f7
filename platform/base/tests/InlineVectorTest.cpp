/*
 * Checks TInlineVector<Point, 3> (Small) and TPodVector<Point> (Heap) against std::vector. Steps()
 * pairs each edit on a Heap& with the same edit on a std::vector, and a Small goes through the
 * Heap& side. Tests run every edit from sizes on both sides of the inline capacity, run a long
 * seeded random mix, and cover copies, moves and swaps between the two kinds. Inside() tells
 * whether a vector's elements sit in its own bytes or in a separate block, and the last test pins
 * down layout, growth and the exceptions thrown.
 */
#include "base/InlineVector.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace zor;

namespace {

// Two doubles with a defaulted ==, so ExpectSame and small == heap compare element values field by
// field.
struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

using Small = TInlineVector<Point, 3>;
using Heap = TPodVector<Point>;

// Gives each index a distinct point with opposite signs, e.g. P(2) is {2, -2}, so a wrong or
// misplaced element shows in either field.
Point P(double x) {
    return {x, -x};
}

// True when data() points into the first sizeof(Small) bytes of the object, that is, into a
// Small's inline buffer. It is only meaningful when v is really a Small.
bool Inside(const Heap& v) {
    const auto* at = reinterpret_cast<const char*>(v.data());
    const auto* self = reinterpret_cast<const char*>(&v);
    return at >= self && at < self + sizeof(Small);
}

// The size is asserted first, so the element loop never indexes past the end of either side.
template <class V>
void ExpectSame(const V& v, const std::vector<Point>& expected, const std::string& what) {
    ASSERT_EQ(v.size(), expected.size()) << what;
    EXPECT_GE(v.capacity(), v.size()) << what;
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(v[i], expected[i]) << what << " at " << i;
}

// One edit applied to both, as the code calls it on a point array.
struct Step {
    const char* name;
    std::function<void(Heap&)> edit;
    std::function<void(std::vector<Point>&)> expected;
};

// Every edit guards its own empty or short cases, so each step can run from size 0.
std::vector<Step> Steps() {
    // The generic lambda is copied into both sides, so one body is instantiated once for Heap and
    // once for std::vector and the two cannot drift apart.
    auto both = [](const char* name, auto edit) {
        return Step{name, [edit](Heap& v) { edit(v); }, [edit](std::vector<Point>& v) { edit(v); }};
    };
    return {
        both("push_back", [](auto& v) { v.push_back(P(static_cast<double>(v.size()) + 1)); }),
        both("emplace_back", [](auto& v) { v.emplace_back(P(7)); }),
        // The value is a reference into the vector, which may move under it.
        both("push_back of its own first value", [](auto& v) { v.empty() ? v.push_back(P(9)) : v.push_back(v[0]); }),
        both("emplace_back of its own last value",
             [](auto& v) { v.empty() ? v.push_back(P(9)) : (void)v.emplace_back(v.back()); }),
        both("insert in the middle", [](auto& v) { v.insert(v.begin() + static_cast<long>(v.size() / 2), P(5)); }),
        both("insert of its own value at the front",
             [](auto& v) { v.empty() ? v.push_back(P(4)) : (void)v.insert(v.begin(), v[v.size() - 1]); }),
        both("insert of two copies", [](auto& v) { v.insert(v.begin() + static_cast<long>(v.size() / 2), 2, P(3)); }),
        both("insert of a list",
             [](auto& v) {
                 v.insert(v.end(), {P(11), P(12), P(13)});
             }),
        // std::vector leaves this undefined: its side inserts a copy.
        Step{"insert of its own values",
             [](Heap& v) { v.insert(v.begin() + static_cast<long>(v.size() / 2), v.begin(), v.end()); },
             [](std::vector<Point>& v) {
                 // From {0,1,2,3} this inserts the copy at index 2, giving 0,1,0,1,2,3,2,3, which
                 // the Heap side must match when reading its own elements.
                 const std::vector<Point> copy = v;
                 v.insert(v.begin() + static_cast<long>(v.size() / 2), copy.begin(), copy.end());
             }},
        both("erase in the middle",
             [](auto& v) {
                 if (!v.empty())
                     v.erase(v.begin() + static_cast<long>(v.size() / 2));
             }),
        both("erase of a range",
             [](auto& v) {
                 // From five points {0..4}, this removes indices 1 to 3 and leaves {0, 4}.
                 if (v.size() >= 3)
                     v.erase(v.begin() + 1, v.end() - 1);
             }),
        both("pop_back",
             [](auto& v) {
                 if (!v.empty())
                     v.pop_back();
             }),
        both("resize larger", [](auto& v) { v.resize(v.size() + 4); }),
        both("resize smaller", [](auto& v) { v.resize(v.size() / 2); }),
        both("resize with a value", [](auto& v) { v.resize(v.size() + 2, P(8)); }),
        both("reserve", [](auto& v) { v.reserve(v.size() + 20); }),
        both("assign of a list",
             [](auto& v) {
                 v.assign({P(1), P(2)});
             }),
        both("assign of copies", [](auto& v) { v.assign(5, P(6)); }),
        both("clear", [](auto& v) { v.clear(); }),
        both("self-assignment",
             [](auto& v) {
                 // same is a reference to v, so the next line assigns the vector to itself.
                 auto& same = v;
                 v = same;
             }),
    };
}

} // namespace

// Every edit, run from every size across the inline limit, on the inline
// vector and on a plain one: the values stay what std::vector holds.
TEST(InlineVector, EditsAgreeWithStdVectorAcrossTheInlineLimit) {
    // Starting sizes 0 to 6 straddle the inline capacity of 3. For example, push_back from 3 must
    // spill to a heap block, and resize smaller from 6 ends at 3.
    for (int start = 0; start <= 6; ++start) {
        for (const Step& step : Steps()) {
            std::vector<Point> expected;
            for (int i = 0; i < start; ++i)
                expected.push_back(P(i));
            Small small(expected.begin(), expected.end());
            Heap heap(expected.begin(), expected.end());
            const std::string what = std::string(step.name) + " from " + std::to_string(start);
            // The edit takes a Heap&, so the Small's behaviour is reached only through the base
            // interface.
            step.edit(small);
            step.edit(heap);
            step.expected(expected);
            ExpectSame(small, expected, what + " (inline)");
            ExpectSame(heap, expected, what + " (heap)");
            // Compares across the two kinds, after each was checked on its own.
            EXPECT_TRUE(small == heap) << what;
        }
    }
}

// A long random mix of edits keeps agreeing; the inline vector stays on its
// buffer while it never held more than three.
TEST(InlineVector, RandomEditsAgreeWithStdVector) {
    const std::vector<Step> steps = Steps();
    // A fixed seed makes any failing round reproducible.
    std::mt19937 random(13);
    Small small;
    std::vector<Point> expected;
    std::size_t most = 0;
    for (int round = 0; round < 20000; ++round) {
        const Step& step = steps[random() % steps.size()];
        step.edit(small);
        step.expected(expected);
        ASSERT_EQ(small.size(), expected.size()) << step.name << " in round " << round;
        most = std::max(most, expected.size());
        // Once the size has gone past 3, the test stops requiring inline storage for the rest of
        // the run, even after the vector shrinks again.
        if (most <= 3) {
            EXPECT_TRUE(Inside(small)) << step.name;
        }
        // Clearing past 40 keeps sizes bounded over the 20000 rounds.
        if (expected.size() > 40) {
            small.clear();
            expected.clear();
        }
    }
    ExpectSame(small, expected, "the end");
}

TEST(InlineVector, CopiesAndMovesOfInlineAndHeapValues) {
    const std::vector<Point> two{P(1), P(2)};
    const std::vector<Point> five{P(1), P(2), P(3), P(4), P(5)};
    // Two values fit the inline buffer; five do not, so every check below runs once for each
    // storage kind.
    for (const auto& values : {two, five}) {
        const std::string what = std::to_string(values.size()) + " values";
        const Small source(values.begin(), values.end());
        EXPECT_EQ(Inside(source), values.size() <= 3) << what;

        // Copies: between the two kinds, both ways.
        const Small smallCopy(source);
        const Heap heapCopy(source);
        const Small backCopy(heapCopy);
        ExpectSame(smallCopy, values, what + " copied inline");
        ExpectSame(heapCopy, values, what + " copied to the heap");
        ExpectSame(backCopy, values, what + " copied back");
        EXPECT_EQ(Inside(backCopy), values.size() <= 3) << what;

        // A move takes the heap block; values that fit the target are copied.
        Small moving(source);
        // Records the block address so the move can be checked for taking it over rather than
        // copying.
        const Point* block = moving.data();
        Heap moved(std::move(moving));
        ExpectSame(moved, values, what + " moved out");
        EXPECT_TRUE(moving.empty()) << what;
        // With five values the target reuses the source's block; with two, the values are copied
        // out of the inline buffer, so the address differs.
        EXPECT_EQ(moved.data() == block, values.size() > 3) << what;
        Small movedBack(std::move(moved));
        ExpectSame(movedBack, values, what + " moved back");
        EXPECT_EQ(Inside(movedBack), values.size() <= 3) << what;

        // Move assignment over values of the other size, through the base too.
        Small target{P(9)};
        // Assigning a temporary Small through a Heap& exercises move assignment reached through
        // the base.
        Heap& asBase = target;
        asBase = Small(source);
        ExpectSame(target, values, what + " move-assigned");
        Heap plain{P(9), P(9), P(9), P(9)};
        plain = std::move(target);
        ExpectSame(plain, values, what + " move-assigned to the heap");
        Heap& alias = plain;
        // A move from an alias of itself must leave the values intact.
        plain = std::move(alias);
        ExpectSame(plain, values, what + " moved onto itself");

        // Swaps of every pairing.
        Small a(source);
        Small b{P(7)};
        a.swap(b);
        ExpectSame(a, {P(7)}, what + " swapped in");
        ExpectSame(b, values, what + " swapped out");
        Heap c{P(8), P(8), P(8), P(8), P(8), P(8)};
        // The unqualified call lets argument-dependent lookup pick the library's swap for a Heap
        // and a Small.
        swap(c, b);
        ExpectSame(b, std::vector<Point>(6, P(8)), what + " swapped with the heap");
        ExpectSame(c, values, what + " swapped from inline");
        std::swap(a, b);
        ExpectSame(a, std::vector<Point>(6, P(8)), what + " std::swap");
    }
}

TEST(InlineVector, StaysInsideTheObjectUpToItsCapacity) {
    // Fixes the layout: the base is 16 bytes, and the inline vector adds exactly three Points
    // after it.
    static_assert(sizeof(Heap) == 16);
    static_assert(sizeof(Small) == 16 + 3 * sizeof(Point));
    Small v;
    EXPECT_EQ(v.capacity(), 3u);
    v.assign({P(1), P(2), P(3)});
    EXPECT_TRUE(Inside(v));
    v.push_back(P(4));
    EXPECT_FALSE(Inside(v));
    EXPECT_GE(v.capacity(), 4u);
    // std::vector's growth: a vector filled in one step is allocated to size.
    Heap exact(5);
    EXPECT_EQ(exact.capacity(), 5u);
    // Index 5 is one past the last element.
    EXPECT_THROW(exact.at(5), std::out_of_range);
    // Asking for more than max_size() throws instead of trying to allocate.
    EXPECT_THROW(exact.reserve(Heap::max_size() + 1), std::length_error);
    EXPECT_THROW(exact.resize(Heap::max_size() + 1), std::length_error);
}
