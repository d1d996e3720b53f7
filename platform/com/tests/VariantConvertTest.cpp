/*
 * Tests the Variant conversion functions to text, integers, doubles, booleans and dates, and their
 * error messages, which name both types. Also covered are range checks in VariantChangeType,
 * references that follow their target, UTF-8 and UTF-16 conversion, and OLE date encoding and
 * parsing. Dates are days counted from 1899-12-30, with the fraction giving the time of day.
 * Currency is an integer count of ten-thousandths. Rounding to integers is half to even
 * throughout.
 */
#include "com/VariantConvert.h"
#include "com/OleDate.h"
#include "com/SafeArray.h"
#include "com/WideString.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace zor::com;

namespace {

Variant Text(const char* utf8) {
    return Variant::FromUtf8(utf8);
}

// An array with one Variant element at index 0, for cases where an array must be refused.
Variant VariantArray() {
    return Variant::FromArray(SafeArray(VT_VARIANT, {{1, 0}}));
}

} // namespace

TEST(VariantConvert, ToText) {
    // Kept alive outside the table, which holds a reference to it.
    Variant referenced = Variant::FromInt16(-3);
    struct Case {
        Variant value;
        const char* text;
    };
    // Doubles print with at most 15 significant digits, so 0.1 + 0.2 gives 0.3 and
    // 123456789.123456789 gives 123456789.123457. Very large and very small values switch to a
    // bare E exponent, and −0 prints as 0. Currency −12345 is −1.2345, and the smallest Int64 ends
    // in .5808. Midnight dates omit the time. −1.25 is day −1 plus a quarter day, since the
    // fraction counts forward even on negative days. 1 − 1e-9 is about 86 microseconds short of a
    // day.
    const Case cases[] = {
        {Variant::FromDouble(1.5), "1.5"},
        {Variant::FromDouble(3.0), "3"},
        {Variant::FromDouble(0.1 + 0.2), "0.3"},
        {Variant::FromDouble(-2.25), "-2.25"},
        {Variant::FromDouble(123456789.123456789), "123456789.123457"},
        {Variant::FromDouble(1e20), "1E20"},
        {Variant::FromDouble(1.5e-7), "1.5E-7"},
        {Variant::FromDouble(-0.0), "0"},
        {Variant::FromSingle(0.1f), "0.1"},
        {Variant::FromInt32(-42), "-42"},
        {Variant::FromUInt32(4000000000u), "4000000000"},
        {Variant::FromUInt64(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615"},
        {Variant::FromInt8(-128), "-128"},
        {Variant::FromCurrency(15000), "1.5"},
        {Variant::FromCurrency(-12345), "-1.2345"},
        {Variant::FromCurrency(std::numeric_limits<std::int64_t>::min()), "-922337203685477.5808"},
        {Variant::FromBool(true), "True"},
        {Variant::FromBool(false), "False"},
        {Variant::FromDate(0), "1899-12-30"},
        {Variant::FromDate(45000.5), "2023-03-15 12:00:00"},
        {Variant::FromDate(-1.25), "1899-12-29 06:00:00"},
        {Variant::FromDate(1 - 1e-9), "1899-12-31"}, // rounds to the next midnight
        {Variant::FromDate(-657434), "0100-01-01"},
        {Variant::Null(), ""},
        {Variant(), ""},
        {Text("\xE4\xB8\xAD"), "\xE4\xB8\xAD"},
        {Variant::RefTo(referenced), "-3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VariantToUtf8(c.value), c.text) << VarTypeName(c.value.Type());
        // The UTF-16 result must be the same text as the UTF-8 one.
        EXPECT_EQ(VariantToString(c.value), Utf8ToUtf16(c.text));
    }
}

TEST(VariantConvert, ToNumbersBooleansAndDates) {
    struct IntCase {
        Variant value;
        std::int64_t expected;
    };
    // Text may carry spaces and a sign. 2.5 gives 2 and 3.5 gives 4; currency 25000 (2.5) gives 2
    // and −35000 (−3.5) gives −4. True is −1 and Empty is 0.
    const IntCase ints[] = {
        {Text(" 42 "), 42},
        {Text("-7"), -7},
        {Text("+7"), 7},
        {Text("2.5"), 2}, // halves to even
        {Text("3.5"), 4},
        {Text("1e3"), 1000},
        {Variant::FromDouble(-2.5), -2},
        {Variant::FromCurrency(25000), 2},
        {Variant::FromCurrency(-35000), -4},
        {Variant::FromBool(true), -1},
        {Variant(), 0},
        {Variant::FromUInt32(2147483647u), 2147483647},
        {Variant::FromByte(255), 255},
    };
    for (const auto& c : ints) {
        EXPECT_EQ(VariantToInt32(c.value), c.expected) << VarTypeName(c.value.Type());
        EXPECT_EQ(VariantToInt64(c.value), c.expected);
    }
    // The smallest Int64 parses from text although its magnitude alone would not fit.
    EXPECT_EQ(VariantToInt64(Text("-9223372036854775808")), std::numeric_limits<std::int64_t>::min());

    struct DoubleCase {
        Variant value;
        double expected;
    };
    const DoubleCase doubles[] = {
        {Text("1.5"), 1.5},
        {Text(".5"), 0.5},
        {Text("1E-3"), 0.001},
        {Variant::FromCurrency(15000), 1.5},
        {Variant::FromSingle(0.25f), 0.25},
        {Variant::FromUInt64(1ull << 63), 9223372036854775808.0},
        {Variant::FromDate(45000.5), 45000.5},
    };
    for (const auto& c : doubles)
        EXPECT_EQ(VariantToDouble(c.value), c.expected) << VarTypeName(c.value.Type());

    struct BoolCase {
        Variant value;
        bool expected;
    };
    // Text may name a boolean in any case or hold a number, where any nonzero value means true.
    const BoolCase bools[] = {
        {Text("TRUE"), true},
        {Text("false"), false},
        {Text("0"), false},
        {Text("2"), true},
        {Variant::FromDouble(0.0), false},
        {Variant::FromInt32(-1), true},
        {Variant(), false},
    };
    for (const auto& c : bools)
        EXPECT_EQ(VariantToBool(c.value), c.expected) << VarTypeName(c.value.Type());

    // Day 45000 is 2023-03-15, and .5 is noon; seconds may be left out, as in the case that gives
    // −1.25.
    EXPECT_EQ(VariantToDate(Text("2023-03-15 12:00:00")), 45000.5);
    EXPECT_EQ(VariantToDate(Text("2023-03-15")), 45000);
    EXPECT_EQ(VariantToDate(Text("1899-12-29 06:00")), -1.25);
    EXPECT_EQ(VariantToDate(Variant::FromInt32(2)), 2);
}

TEST(VariantConvert, FailuresSayWhatCouldNotBeConverted) {
    using Convert = std::function<void(const Variant&)>;
    // Each lambda discards its result, so only the thrown error matters.
    const Convert toInt32 = [](const Variant& v) { VariantToInt32(v); };
    const Convert toInt64 = [](const Variant& v) { VariantToInt64(v); };
    const Convert toDouble = [](const Variant& v) { VariantToDouble(v); };
    const Convert toBool = [](const Variant& v) { VariantToBool(v); };
    const Convert toDate = [](const Variant& v) { VariantToDate(v); };
    const Convert toText = [](const Variant& v) { VariantToUtf8(v); };

    struct Case {
        Variant value;
        Convert convert;
        const char* message;
    };
    // Integer means 32-bit and LongWord means unsigned 32-bit. Text that is no value, such as
    // empty text, a comma decimal, nan, inf, hex or an impossible date, gives a conversion error.
    // A value outside the target's range, including NaN to Integer and dates past 9999-12-31,
    // gives an overflow instead.
    const Case cases[] = {
        {Text("abc"), toDouble, "Could not convert variant of type (String) into type (Double)"},
        {Text(""), toInt32, "Could not convert variant of type (String) into type (Integer)"},
        {Text("1,5"), toDouble, "Could not convert variant of type (String) into type (Double)"},
        {Text("nan"), toDouble, "Could not convert variant of type (String) into type (Double)"},
        {Text("inf"), toDouble, "Could not convert variant of type (String) into type (Double)"},
        {Text("0x10"), toInt32, "Could not convert variant of type (String) into type (Integer)"},
        {Text("yes"), toBool, "Could not convert variant of type (String) into type (Boolean)"},
        {Text("2023-02-30"), toDate, "Could not convert variant of type (String) into type (Date)"},
        {Variant::Null(), toInt32, "Could not convert variant of type (Null) into type (Integer)"},
        {Variant::Null(), toBool, "Could not convert variant of type (Null) into type (Boolean)"},
        {VariantArray(), toText, "Could not convert variant of type (Array Variant) into type (String)"},
        {VariantArray(), toInt32, "Could not convert variant of type (Array Variant) into type (Integer)"},
        {Variant::FromError(5), toInt32, "Could not convert variant of type (Error) into type (Integer)"},
        {Variant::FromDispatch(nullptr), toText, "Could not convert variant of type (Dispatch) into type (String)"},
        {Variant::FromUInt32(2147483648u), toInt32,
         "Overflow while converting variant of type (LongWord) into type (Integer)"},
        {Variant::FromDouble(3e9), toInt32, "Overflow while converting variant of type (Double) into type (Integer)"},
        {Variant::FromDouble(std::nan("")), toInt32,
         "Overflow while converting variant of type (Double) into type (Integer)"},
        {Variant::FromDouble(1e19), toInt64, "Overflow while converting variant of type (Double) into type (Int64)"},
        {Variant::FromInt64(std::numeric_limits<std::int64_t>::min()), toInt32,
         "Overflow while converting variant of type (Int64) into type (Integer)"},
        {Text("9223372036854775808"), toInt64, "Overflow while converting variant of type (String) into type (Int64)"},
        {Text("1e400"), toDouble, "Overflow while converting variant of type (String) into type (Double)"},
        {Variant::FromDouble(3e6), toDate, "Overflow while converting variant of type (Double) into type (Date)"},
        {Variant::FromDate(3e6), toText, "Overflow while converting variant of type (Date) into type (String)"},
    };
    for (const auto& c : cases) {
        try {
            c.convert(c.value);
            // Reached only when the conversion returned normally; an exception of another type
            // escapes the catch and fails the test as an error.
            ADD_FAILURE() << "no error for: " << c.message;
        } catch (const VariantConversionError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(VariantConvert, ChangeTypeChecksTheTargetRange) {
    // VT_I1 holds −128 to 127, so 128 is refused.
    EXPECT_EQ(VariantChangeType(Text("-128"), VT_I1).ValueAs<std::int8_t>(), -128);
    EXPECT_THROW(VariantChangeType(Text("128"), VT_I1), VariantConversionError);
    EXPECT_THROW(VariantChangeType(Variant::FromInt32(-1), VT_UI4), VariantConversionError);
    // 1e39 is larger than the largest single-precision value.
    EXPECT_THROW(VariantChangeType(Variant::FromDouble(1e39), VT_R4), VariantConversionError);
    EXPECT_EQ(VariantChangeType(Text("18446744073709551615"), VT_UI8).ValueAs<std::uint64_t>(),
              std::numeric_limits<std::uint64_t>::max());
    // 1.23456 × 10000 = 12345.6 rounds to 12346, and the largest Int64 times 10000 cannot fit.
    EXPECT_EQ(VariantChangeType(Text("1.23456"), VT_CY).ValueAs<std::int64_t>(), 12346);
    EXPECT_THROW(VariantChangeType(Variant::FromInt64(std::numeric_limits<std::int64_t>::max()), VT_CY),
                 VariantConversionError);
}

TEST(VariantConvert, ReferencesFollowTheirTarget) {
    Variant target = Variant::FromInt32(5);
    // RefTo fixes the target's type at the time of the call, while RefToVariant reads whatever the
    // target holds.
    const Variant typed = Variant::RefTo(target);
    const Variant untyped = Variant::RefToVariant(target);
    EXPECT_EQ(typed.Type(), VT_I4 | VT_BYREF);
    target = Variant::FromInt32(6);
    EXPECT_EQ(VariantToInt32(typed), 6);
    EXPECT_EQ(VariantToInt32(untyped), 6);

    target = Variant::FromUtf8("no longer an integer");
    // The target now holds text, so the I4 reference no longer matches and reading it throws.
    EXPECT_THROW(VariantToInt32(typed), std::logic_error); // stale typed reference
    EXPECT_EQ(VariantToUtf8(untyped), "no longer an integer");

    Variant self;
    // A variant referring to itself cannot be dereferenced, and RefTo refuses it.
    self = Variant::RefToVariant(self);
    EXPECT_THROW(self.Deref(), std::logic_error);
    EXPECT_THROW(Variant::RefTo(self), std::invalid_argument);
}

TEST(WideString, Utf8AndUtf16) {
    // The last character lies beyond the basic plane, so in UTF-16 it is a surrogate pair.
    EXPECT_EQ(Utf8ToUtf16("a\xE4\xB8\xAD\xF0\x9D\x84\x9E"), u"a\u4E2D\U0001D11E");
    EXPECT_EQ(Utf16ToUtf8(u"a\u4E2D\U0001D11E"), "a\xE4\xB8\xAD\xF0\x9D\x84\x9E");
    // Ill-formed input turns into replacement characters, never into an error.
    EXPECT_EQ(Utf8ToUtf16("a\xFF"
                          "b\xC0\xAF"
                          "\xE4\xB8"),
              u"a\uFFFDb\uFFFD\uFFFD\uFFFD\uFFFD");
    // A lone high surrogate becomes the UTF-8 form of the replacement character, and the following
    // x is kept.
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800)) + u"x"), "\xEF\xBF\xBDx");
}

TEST(OleDate, EncodeDecodeAndParse) {
    const DateTimeParts p{2023, 3, 15, 12, 0, 0};
    EXPECT_EQ(EncodeOleDate(p), 45000.5);
    EXPECT_EQ(DecodeOleDate(45000.5), p);
    // −0.5 is day 0 plus half a day, so noon on 1899-12-30.
    EXPECT_EQ(DecodeOleDate(-0.5), (DateTimeParts{1899, 12, 30, 12, 0, 0}));
    // 2958465 is the last day accepted, 9999-12-31; a fraction just short of the next day still
    // decodes to 23:59:59, while 2958466 throws.
    EXPECT_EQ(DecodeOleDate(2958465.9999999), (DateTimeParts{9999, 12, 31, 23, 59, 59}));
    EXPECT_THROW(DecodeOleDate(2958466), std::out_of_range);
    // 2023 has no 29 February.
    EXPECT_THROW(EncodeOleDate({2023, 2, 29}), std::out_of_range);
    // Each string breaks the form once: trailing text, hour 25, a two-digit year, an hour without
    // minutes, and one-digit seconds.
    for (const char* bad : {"2023-3-15x", "2023-03-15 25:00", "23-03-15", "2023-03-15 12", "2023-03-15 12:00:0"})
        EXPECT_FALSE(ParseOleDate(bad)) << bad;
    // A T may stand between date and time; 06:00 is a quarter of a day.
    EXPECT_EQ(ParseOleDate("2023-03-15T06:00:00"), 45000.25);
}
