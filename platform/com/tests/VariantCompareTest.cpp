/*
 * Tests VariantValuesEqual across kinds. Numbers of any type compare by their exact value, text
 * compares only with identical text, and Empty and Null are each equal only to their own kind.
 */
#include "com/VariantConvert.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace zor::com;

TEST(VariantValuesEqual, NumbersByValueStringsExactlyKindsApart) {
    // Declared before the table so that it stays alive while the table's reference to it is
    // compared.
    Variant referenced = Variant::FromInt32(7);
    struct Case {
        Variant a;
        Variant b;
        bool equal;
    };
    // Currency counts ten-thousandths, so 15000 equals 1.5, and true equals −1. Byte 200 and Int8
    // −56 share their bits but not their value. A widened 0.1f is not the double 0.1. Text never
    // equals a number, and Empty is unequal to Null and to 0.
    const Case cases[] = {
        {Variant::FromInt32(3), Variant::FromDouble(3.0), true},
        {Variant::FromInt16(3), Variant::FromInt64(3), true},
        {Variant::FromByte(200), Variant::FromInt8(-56), false},
        {Variant::FromCurrency(15000), Variant::FromDouble(1.5), true},
        {Variant::FromCurrency(15000), Variant::FromCurrency(15001), false},
        {Variant::FromBool(true), Variant::FromInt32(-1), true},
        {Variant::FromDate(45000.5), Variant::FromDouble(45000.5), true},
        {Variant::FromDouble(0.1), Variant::FromSingle(0.1f), false},
        // 2^63 + 1 and 2^63 are one double apart only in exact arithmetic.
        {Variant::FromUInt64(9223372036854775809ull), Variant::FromUInt64(9223372036854775808ull), false},
        {Variant::FromUtf8("Pump"), Variant::FromUtf8("Pump"), true},
        {Variant::FromUtf8("Pump"), Variant::FromUtf8("pump"), false},
        {Variant::FromUtf8("3"), Variant::FromInt32(3), false},
        {Variant::FromUtf8(""), Variant(), false},
        {Variant(), Variant::Null(), false},
        {Variant(), Variant(), true},
        {Variant::Null(), Variant::Null(), true},
        {Variant::Null(), Variant::FromInt32(0), false},
        {Variant(), Variant::FromInt32(0), false},
        {Variant::RefTo(referenced), Variant::FromDouble(7.0), true},
    };
    // Each pair is also compared swapped, so the result may not depend on the order of the
    // operands.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(VariantValuesEqual(cases[i].a, cases[i].b), cases[i].equal) << "case " << i;
        EXPECT_EQ(VariantValuesEqual(cases[i].b, cases[i].a), cases[i].equal) << "case " << i << " swapped";
    }
}
