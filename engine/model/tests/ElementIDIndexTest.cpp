/*
 * Checks the ID index by running the same inserts and erases on it and on a std::map, and
 * requiring equal answers, equal sizes and equal lookups after every step. Fixed cases cover
 * dense, descending, very large, negative and repeated IDs. A seeded random run mixes near and far
 * IDs. A last test checks that huge IDs do not grow the index's dense storage and that Swap and
 * Clear keep the contents exact.
 */
#include "model/elements/ElementIDIndex.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

using namespace zor;

namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// Distinct stand-ins for elements: the index only stores the pointers.
TElement* Element(std::size_t n) {
    // The pool is static, so every returned pointer stays valid for the whole run, and the index
    // never dereferences it. Indices that differ by a multiple of 4096 give the same pointer, for
    // example Element(1) and Element(4097).
    static std::vector<char> pool(4096);
    return reinterpret_cast<TElement*>(&pool[n % pool.size()]);
}

struct Step {
    enum {
        Insert,
        Erase
    } op;
    std::int32_t id;
};

// Runs the steps on the index and on a std::map side by side: the answers
// of every step and every stored ID must agree.
void RunAgainstMap(TElementIDIndex& index, const std::vector<Step>& steps, std::size_t reserve = 0) {
    std::map<std::int32_t, TElement*> model;
    index.Reserve(reserve);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        SCOPED_TRACE("step " + std::to_string(i) + " id " + std::to_string(step.id));
        if (step.op == Step::Insert) {
            // emplace leaves an existing entry untouched, so after a duplicate insert the map
            // still holds the first pointer. The lookups at the end therefore require the index to
            // keep the first element too, and to report false for the repeat.
            const bool fresh = model.emplace(step.id, Element(i)).second;
            ASSERT_EQ(index.Insert(step.id, Element(i)), fresh);
        } else {
            // std::map::erase returns how many entries it removed, 0 or 1, so erasing an absent ID
            // must make the index return false.
            ASSERT_EQ(index.Erase(step.id), model.erase(step.id) == 1);
        }
        ASSERT_EQ(index.Size(), model.size());
    }
    // Every ID that any step touched is looked up, including erased ones, and those must give
    // nullptr.
    for (const Step& step : steps) {
        const auto found = model.find(step.id);
        EXPECT_EQ(index.Get(step.id), found == model.end() ? nullptr : found->second) << step.id;
    }
}

std::vector<Step> Inserts(const std::vector<std::int32_t>& ids) {
    std::vector<Step> steps;
    for (const std::int32_t id : ids)
        steps.push_back({Step::Insert, id});
    return steps;
}

TEST(ElementIDIndex, AgreesWithAMapForEveryKindOfID) {
    std::vector<std::int32_t> dense;
    for (std::int32_t id = 1; id <= 5000; ++id)
        dense.push_back(id);
    std::vector<std::int32_t> backwards(dense.rbegin(), dense.rend());
    // IDs far beyond the count go first, then the count grows past them:
    // each must be found where it was put, and not be stored twice.
    std::vector<std::int32_t> farThenNear = {3000, 2500, 4000};
    // 3000, 2500 and 4000 all lie in 1..4500, so their second insert must report a duplicate.
    for (std::int32_t id = 1; id <= 4500; ++id)
        farThenNear.push_back(id);
    const struct {
        const char* name;
        std::vector<Step> steps;
        std::size_t reserve;
    } cases[] = {
        {"dense", Inserts(dense), 0},
        {"dense, reserved", Inserts(dense), dense.size()},
        {"dense, from the top", Inserts(backwards), 0},
        {"far, negative and extreme", Inserts({7, kMax, -5, kMin, 2'000'000'000, 0, -1, kMax - 1}), 0},
        {"far then near", Inserts(farThenNear), 0},
        {"duplicates", Inserts({4, 4, kMax, kMax, -3, -3, 4}), 0},
        {"erase and insert again",
         {{Step::Insert, 4},
          {Step::Insert, kMax},
          {Step::Erase, 4},
          {Step::Erase, 4},
          {Step::Erase, 9},
          {Step::Erase, kMax},
          {Step::Insert, 4},
          {Step::Insert, kMax},
          {Step::Erase, -8}},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh index per case, so no case sees another case's IDs.
        TElementIDIndex index;
        RunAgainstMap(index, c.steps, c.reserve);
    }
}

TEST(ElementIDIndex, RandomEditsOverNearAndFarIDsAgreeWithAMap) {
    // A fixed seed makes the 20000 steps the same on every run, so the step number that
    // SCOPED_TRACE reports can be replayed.
    std::mt19937 random(13);
    std::uniform_int_distribution<int> pick(0, 9);
    std::uniform_int_distribution<std::int32_t> near(-20, 6000);
    std::uniform_int_distribution<std::int32_t> far(kMin, kMax);
    std::vector<Step> steps;
    for (int i = 0; i < 20000; ++i) {
        const int p = pick(random);
        // p is 0 for about one pick in ten, which gives an ID anywhere in the int32 range.
        // Otherwise the ID lies between -20 and 6000, so near IDs repeat often and get erased and
        // inserted again.
        const std::int32_t id = p == 0 ? far(random) : near(random);
        // p from 0 to 6 inserts and p from 7 to 9 erases, about seven inserts for every three
        // erases.
        steps.push_back({p < 7 ? Step::Insert : Step::Erase, id});
    }
    TElementIDIndex index;
    RunAgainstMap(index, steps);
}

TEST(ElementIDIndex, HugeIDsTakeNoHugeArrayAndSwapAndClearKeepItExact) {
    TElementIDIndex index;
    // Reserve(3) is smaller than the four inserts that follow, so the index has to grow past what
    // was reserved.
    index.Reserve(3);
    for (const std::int32_t id : {kMax, 2'000'000'000, 1'000'000, 2})
        ASSERT_TRUE(index.Insert(id, Element(static_cast<std::size_t>(id))));
    // Holding kMax in a dense array would need about two billion slots, so staying under 64 KiB
    // shows the far IDs are kept outside the dense part.
    EXPECT_LT(index.DenseBytes(), 64u * 1024);
    EXPECT_EQ(index.Get(1'000'000), Element(1'000'000));

    TElementIDIndex other;
    other.Insert(5, Element(5));
    // Swap exchanges the whole contents: index ends up with other's single entry, and other with
    // the four IDs.
    index.Swap(other);
    EXPECT_EQ(index.Size(), 1u);
    EXPECT_EQ(index.Get(5), Element(5));
    EXPECT_EQ(index.Get(kMax), nullptr);
    EXPECT_EQ(other.Get(kMax), Element(static_cast<std::size_t>(kMax)));
    other.Clear();
    EXPECT_EQ(other.Size(), 0u);
    EXPECT_EQ(other.Get(2), nullptr);
    // After Clear, ID 2 counts as new again, so Insert returns true.
    EXPECT_TRUE(other.Insert(2, Element(3)));
}

} // namespace
