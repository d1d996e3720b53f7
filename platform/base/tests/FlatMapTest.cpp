#include "base/FlatMap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <unordered_map>

using namespace zor;

// Inserts, replacements and erasures in a long random mix over few keys, so
// that runs of neighbours wrap around the table's end and erasures must move
// later entries back: every lookup agrees with a standard map throughout.
TEST(FlatMap, AgreesWithAStandardMapThroughARandomMix) {
    TFlatMap<std::int32_t, std::int64_t> map;
    std::unordered_map<std::int32_t, std::int64_t> reference;
    std::mt19937 random(7);
    for (int step = 0; step < 200000; ++step) {
        // Negative keys too: an ID read from a file may be anything.
        const auto key = static_cast<std::int32_t>(random() % 300) - 100;
        const auto value = static_cast<std::int64_t>(random() % 1000) + 1;
        switch (random() % 4) {
        case 0: EXPECT_EQ(map.Insert(key, value), reference.emplace(key, value).second); break;
        case 1:
            map.Set(key, value);
            reference[key] = value;
            break;
        default: EXPECT_EQ(map.Erase(key), reference.erase(key) == 1); break;
        }
        ASSERT_EQ(map.Size(), reference.size()) << step;
        const auto probe = static_cast<std::int32_t>(random() % 300) - 100;
        const auto found = reference.find(probe);
        ASSERT_EQ(map.Get(probe), found == reference.end() ? 0 : found->second) << step;
    }
}

TEST(FlatMap, PointerKeysGrowAndSwap) {
    std::vector<int> objects(5000);
    TFlatMap<const int*, int> map;
    for (int i = 0; i < 5000; ++i)
        EXPECT_TRUE(map.Insert(&objects[i], i + 1));
    TFlatMap<const int*, int> other;
    other.Swap(map);
    EXPECT_EQ(map.Size(), 0u);
    EXPECT_EQ(map.Get(&objects[7]), 0);
    for (int i = 0; i < 5000; ++i)
        ASSERT_EQ(other.Get(&objects[i]), i + 1);
    other.Clear();
    EXPECT_EQ(other.Get(&objects[7]), 0);
    EXPECT_TRUE(other.Insert(&objects[7], 3));
    // Emptied for as many again (the table kept) and for far fewer (a new one).
    for (const int count : {5000, 10}) {
        for (int i = 0; i < 5000; ++i)
            other.Set(&objects[i], i + 1);
        other.ClearFor(static_cast<std::size_t>(count));
        EXPECT_EQ(other.Size(), 0u);
        for (int i = 0; i < 5000; ++i)
            ASSERT_EQ(other.Get(&objects[i]), 0);
        for (int i = 0; i < count; ++i)
            EXPECT_TRUE(other.Insert(&objects[i], 2 * i + 1));
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(other.Get(&objects[i]), 2 * i + 1);
    }
}
