/*
 * Tests SafeArray shape rules, its first-index-fastest storage, conversion of stored values to the
 * element type, and copying of an array held in a Variant.
 */
#include "com/SafeArray.h"
#include "com/VariantConvert.h"

#include <gtest/gtest.h>

#include <array>

using namespace zor::com;

TEST(SafeArray, StorageRunsFirstIndexFastest) {
    // Dimension 1: 1..2, dimension 2: 0..2.
    SafeArray a(VT_I4, {{2, 1}, {3, 0}});
    EXPECT_EQ(a.ElementCount(), 6u);
    EXPECT_EQ(a.HighBound(0), 2);
    EXPECT_EQ(a.HighBound(1), 2);
    for (std::int32_t i = 1; i <= 2; ++i)
        for (std::int32_t j = 0; j <= 2; ++j)
            a.Put(std::array{i, j}, Variant::FromInt32(10 * i + j));

    std::vector<std::int32_t> stored(6);
    std::memcpy(stored.data(), a.Data().data(), a.Data().size());
    // Storage runs (1,0), (2,0), (1,1), (2,1), (1,2), (2,2), which gives 10, 20, 11, 21, 12, 22.
    EXPECT_EQ(stored, (std::vector<std::int32_t>{10, 20, 11, 21, 12, 22}));
    // Offset of (2,1) is (2 − 1) + (1 − 0) × 2 = 3, counted in elements.
    EXPECT_EQ(a.Offset(std::array{2, 1}), 3u);
    EXPECT_EQ(VariantToInt32(a.Get(std::array{2, 2})), 22);
}

TEST(SafeArray, BadIndexesAndShapesAreRefused) {
    // Count 2 from −1 allows the indexes −1 and 0 only.
    SafeArray a(VT_BSTR, {{2, -1}});
    EXPECT_THROW(a.Get(std::array{1}), std::out_of_range);
    EXPECT_THROW(a.Get(std::array{-2}), std::out_of_range);
    EXPECT_THROW(a.Get(std::array{0, 0}), std::out_of_range);
    EXPECT_THROW(SafeArray(VT_I4, {}), std::invalid_argument);
    EXPECT_THROW(SafeArray(VT_DISPATCH, {{1, 0}}), std::invalid_argument);
    // Two elements from INT32_MAX would put the high bound past the int32 range.
    EXPECT_THROW(SafeArray(VT_I4, {{2, INT32_MAX}}), std::invalid_argument);
    const SafeArrayBound widest{0xFFFFFFFFu, INT32_MIN};
    // Three dimensions of 0xFFFFFFFF elements each give a count too large to hold.
    EXPECT_THROW(SafeArray(VT_R8, {widest, widest, widest}), std::length_error);
    // An empty dimension empties the array; the others must still make a shape
    // an array could hold, wherever the empty one stands.
    EXPECT_EQ(SafeArray(VT_R8, {{0, 0}, widest}).ElementCount(), 0u);
    EXPECT_EQ(SafeArray(VT_VARIANT, {widest, {0, 0}, widest}).ElementCount(), 0u);
    // Whether the empty dimension comes first or last, three widest ones are still refused.
    EXPECT_THROW(SafeArray(VT_R8, {widest, widest, widest, {0, 0}}), std::length_error);
    EXPECT_THROW(SafeArray(VT_R8, {{0, 0}, widest, widest, widest}), std::length_error);
}

TEST(SafeArray, PutConvertsToTheElementType) {
    SafeArray a(VT_UI1, {{2, 0}});
    a.Put(std::array{0}, Variant::FromUtf8("200"));
    a.Put(std::array{1}, Variant::FromDouble(2.5)); // halves to even
    EXPECT_EQ(a.Data()[0], 200);
    EXPECT_EQ(a.Data()[1], 2);
    // 256 is out of a byte's range and "x" is no number; both throw instead of storing.
    EXPECT_THROW(a.Put(std::array{0}, Variant::FromInt32(256)), VariantConversionError);
    EXPECT_THROW(a.Put(std::array{0}, Variant::FromUtf8("x")), VariantConversionError);

    SafeArray s(VT_BSTR, {{1, 0}});
    s.Put(std::array{0}, Variant::FromBool(true));
    EXPECT_EQ(s.Get(std::array{0}).String(), u"True");
}

TEST(SafeArray, VariantCopiesItsArray) {
    SafeArray a(VT_VARIANT, {{1, 0}});
    a.Put(std::array{0}, Variant::FromUtf8("one"));
    Variant original = Variant::FromArray(std::move(a));
    EXPECT_EQ(original.Type(), VT_ARRAY | VT_VARIANT);

    // Copying the variant copies its array: writing through copy leaves original's element
    // unchanged, and the two then compare unequal.
    Variant copy = original;
    EXPECT_EQ(copy, original);
    copy.Array().Put(std::array{0}, Variant::FromUtf8("two"));
    EXPECT_EQ(VariantToUtf8(original.Array().Get(std::array{0})), "one");
    EXPECT_NE(copy, original);
}
