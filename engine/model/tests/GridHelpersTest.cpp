// The parts list's helpers: comma text, codes, title lines, sort keys and the
// model's reference text measurer.

#include "com/Variant.h"
#include "model/geometry/ReferenceTextMeasurer.h"
#include "model/geometry/TextLines.h"
#include "model/grid/GridCodes.h"
#include "model/grid/GridSortKey.h"
#include "model/grid/GridValues.h"
#include "model/records/CommaText.h"
#include "model/records/CustomProperties.h"
#include "model/styles/CADFont.h"

#include <QCollator>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace zor;
using Strings = std::vector<std::string>;

namespace {

// Each case pairs an input with the items ParseCommaText must return. Commas, and spaces or tabs
// outside quotes, separate items. A doubled quote inside quotes becomes one quote, and an unclosed
// quote runs to the end. Adjacent commas give an empty item. "a," ends with an empty item, but "a,
// " does not. Parsing stops at an embedded NUL, and non-ASCII bytes pass through unchanged.
TEST(CommaText, FollowsTheClassLibrarysRules) {
    const struct {
        std::string text;
        Strings items;
    } cases[] = {
        {"", {}},
        {"   ", {}},
        {"Model, Type", {"Model", "Type"}},
        {"Model Type", {"Model", "Type"}},
        {"  Model,\tType  ", {"Model", "Type"}},
        {"\"Part No\",Type", {"Part No", "Type"}},
        {"\"a, \"\"b\"\"\",c", {"a, \"b\"", "c"}},
        {"\"open, to the end", {"open, to the end"}},
        {"\"a\"b", {"a", "b"}},
        {"a,,b", {"a", "", "b"}},
        {"a, ,b", {"a", "", "b"}},
        {"a,", {"a", ""}},
        {"a, ", {"a"}},
        {",", {"", ""}},
        {"\"\"", {""}},
        {std::string("a,b\0c", 5), {"a", "b"}},
        {"Größe,型号", {"Größe", "型号"}},
    };
    // Streaming c.text into the failure message names the failing case.
    for (const auto& c : cases)
        EXPECT_EQ(ParseCommaText(c.text), c.items) << c.text;
}

// Accepted codes are a code letter followed by a digit, and anything after the digit is not
// checked ("A1x", "W9-3"). X is not among the code letters; lowercase letters, a letter without a
// digit, a doubled letter, a leading space and a non-ASCII letter are all rejected.
TEST(GridCodes, CodesAreACodeLetterAndADigit) {
    for (const char* code : {"V12", "A1x", "C0", "W9-3"})
        EXPECT_TRUE(IsElementCode(code)) << code;
    for (const char* other : {"X1", "v1", "V", "", "VV1", " V1", "Ä1"})
        EXPECT_FALSE(IsElementCode(other)) << other;
}

TEST(GridCodes, RunsOfThreeOrMoreBecomeRangesAndOddPiecesPassThrough) {
    const struct {
        const char* codes;
        const char* compressed;
    } cases[] = {
        {"V1,2,3,5,7,8,9", "V1-3,5,7-9"},
        {"V1,2,3,5", "V1-3,5"},
        {"V1,2,3,7,5", "V1-3,7,5"},
        {"V3,1,2,3", "V3,1-3"},
        {"V1,2", "V1,2"},
        {"V1", "V1"},
        {"", ""},
        {"V 1 , 2 ,3 ", "V1-3"},
        {" V1,2,3", "V1,2,3"},
        {"V1,2,3,", "V1-3,"},
        {"V1,,2,3", "V1,,2,3"},
        // Pieces that are no decimal integer end a run and stand as they are.
        {"V1,2,1a,4,5,6", "V1,2,1a,4-6"},
        {"V1a,2,3,4", "V1a,2-4"},
        {"V1,2,3a", "V1,2,3a"},
        {"V99999999999999999999,1,2", "V99999999999999999999,1,2"},
        {"V9223372036854775805,9223372036854775806,9223372036854775807", "V9223372036854775805-9223372036854775807"},
        {"V9223372036854775806,9223372036854775807,-9223372036854775808",
         "V9223372036854775806,9223372036854775807,-9223372036854775808"},
        {"V-1,0,1", "V-1-1"},
        {"V+1,2,3", "V+1-3"},
        {"V0x1,0x2,0x3", "V0x1,0x2,0x3"},
    };
    // Spaces around pieces are dropped, but a leading space before the letter makes the whole text
    // pass unchanged. Empty pieces stay. A run may end at the int64 maximum, but stepping from
    // that maximum to the minimum does not continue it. A leading '+' is dropped and hex is not
    // parsed.
    for (const auto& c : cases)
        EXPECT_EQ(CompressCodes(c.codes), c.compressed) << c.codes;
}

// "\r\n", a lone "\r" and a lone "\n" each count as one break. A break at the end closes the last
// line instead of opening an empty one. So "a\r\n" is one line, while "a\n\r" is two breaks and
// gives "a" and "".
TEST(TextLines, SplitAtEveryKindOfBreakAndJoinWithCrLf) {
    const struct {
        std::string text;
        Strings lines;
    } cases[] = {
        {"", {}},         {"a", {"a"}},         {"a\r\nb", {"a", "b"}}, {"a\rb\nc", {"a", "b", "c"}},
        {"a\r\n", {"a"}}, {"a\n\r", {"a", ""}}, {"\r\n", {""}},         {"a\r\n\r\nb\r\n", {"a", "", "b"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitTextLines(c.text), c.lines) << c.text;
    // JoinTextLines ends every line with CRLF, including the last, and an empty list joins to
    // empty text.
    EXPECT_EQ(JoinTextLines({"a", "", "b"}), "a\r\n\r\nb\r\n");
    EXPECT_EQ(JoinTextLines({}), "");
    // Because a final break adds no line, splitting a join returns the original lines, including
    // an empty one in the middle.
    EXPECT_EQ(SplitTextLines(JoinTextLines({"Code", "", "Model"})), (Strings{"Code", "", "Model"}));
}

// For every pair of values, GridValuesEqual must agree with whether their group keys are equal.
// That way grouping by key and comparing values never disagree about which rows belong together.
TEST(GridValues, GroupEqualityAndKeysAgree) {
    using com::Variant;
    const std::vector<Variant> values = {
        Variant(),
        Variant::Null(),
        Variant::FromUtf8(""),
        Variant::FromUtf8("1"),
        Variant::FromInt32(1),
        Variant::FromDouble(1.0),
        Variant::FromDouble(1.5),
        Variant::FromUtf8("abc"),
        Variant::FromUtf8("ABC"),
        Variant::FromBool(true),
        Variant::FromUtf8("True"),
    };
    // The 11 values give 121 ordered pairs, including each value paired with itself.
    for (const Variant& a : values) {
        for (const Variant& b : values) {
            std::string keyA, keyB;
            AppendGroupKey(a, keyA);
            AppendGroupKey(b, keyB);
            EXPECT_EQ(GridValuesEqual(a, b), keyA == keyB)
                << GridValueText(a) << "/" << a.Type() << " " << GridValueText(b) << "/" << b.Type();
        }
    }
    EXPECT_TRUE(GridValuesEqual(Variant(), Variant()));
    EXPECT_TRUE(GridValuesEqual(Variant::Null(), Variant::Null()));
    // The empty variant, Null and empty text are three distinct values. Integer 1 equals the text
    // "1", and text comparison is case-sensitive.
    EXPECT_FALSE(GridValuesEqual(Variant(), Variant::Null()));
    EXPECT_FALSE(GridValuesEqual(Variant(), Variant::FromUtf8("")));
    EXPECT_TRUE(GridValuesEqual(Variant::FromInt32(1), Variant::FromUtf8("1")));
    EXPECT_FALSE(GridValuesEqual(Variant::FromUtf8("abc"), Variant::FromUtf8("ABC")));

    // Keys of several values cannot run into each other.
    std::string ab, a_b;
    // Plain concatenation would give "a1:b" both times, so each key must mark where one value ends
    // and the next begins.
    AppendGroupKey(Variant::FromUtf8("a1:"), ab);
    AppendGroupKey(Variant::FromUtf8("b"), ab);
    AppendGroupKey(Variant::FromUtf8("a"), a_b);
    AppendGroupKey(Variant::FromUtf8("1:b"), a_b);
    EXPECT_NE(ab, a_b);
}

TEST(GridValues, ValuesWithoutATextFormShowEmpty) {
    // A date at infinity and an error value have no text form and show as empty; a double prints
    // without trailing zeros.
    EXPECT_EQ(GridValueText(com::Variant::FromDate(std::numeric_limits<double>::infinity())), "");
    EXPECT_EQ(GridValueText(com::Variant::FromError(5)), "");
    EXPECT_EQ(GridValueText(com::Variant::FromDouble(2.5)), "2.5");
}

// The cell text read straight from the store is the text the variant gives,
// for every kind of value and for an index outside the list.
TEST(GridValues, CellTextsAreTheVariantsTexts) {
    TCustomProperties properties;
    const std::vector<com::Variant> values = {
        com::Variant::FromUtf8("Cylinder 12"), com::Variant::FromUtf8("两位三通电磁阀"), com::Variant::FromUtf8(""),
        com::Variant::FromUtf8("a\r\nb"),    com::Variant::FromInt32(-7),               com::Variant::FromDouble(10.25),
        com::Variant::FromBool(true),        com::Variant::Null(),                       com::Variant(),
    };
    // Each value is stored under its own name, P0 to P8.
    for (std::size_t i = 0; i < values.size(); ++i)
        properties.SetValue("P" + std::to_string(i), values[i]);
    // Indices run from -1 through GetCount(), so the index just below the list and the index just
    // past it are both compared.
    for (int index = -1; index <= properties.GetCount(); ++index)
        EXPECT_EQ(GridValueTextAt(properties, index), GridValueText(GridValueAt(properties, index))) << index;
    // Checking concrete texts guards against both sides of the comparison above being empty.
    EXPECT_EQ(GridValueTextAt(properties, 0), "Cylinder 12");
    EXPECT_EQ(GridValueTextAt(properties, 1), "两位三通电磁阀");
}

// Any two keys compare in one consistent order, whichever comes first.
TEST(GridSortKeys, FormAConsistentOrderWithBlanksLast) {
    using com::Variant;
    // Every key is built with the same collator, so text comparisons agree across all keys.
    const QCollator collator = GridCollator();
    const std::vector<Variant> values = {
        Variant::FromUtf8("pump"),
        Variant::FromInt32(10),
        Variant(),
        Variant::FromUtf8("Pump"),
        Variant::FromDouble(2.5),
        Variant::FromUtf8(""),
        Variant::FromDouble(std::nan("")),
        Variant::FromUtf8("10"),
        Variant::Null(),
        Variant::FromBool(true),
        Variant::FromUtf8("valve"),
        Variant::FromError(5),
        Variant::FromInt32(-3),
    };
    std::vector<TGridSortKey> keys;
    for (const Variant& v : values)
        keys.emplace_back(v, collator);
    // Each direction checks that every key equals itself, that swapping two keys flips the sign,
    // and that the order is transitive. With 13 keys that is 2197 triples per direction.
    for (const bool descending : {false, true}) {
        for (const auto& a : keys) {
            EXPECT_EQ(a.Compare(a, descending), 0);
            for (const auto& b : keys) {
                EXPECT_EQ(a.Compare(b, descending), -b.Compare(a, descending));
                for (const auto& c : keys) {
                    if (a.Compare(b, descending) <= 0 && b.Compare(c, descending) <= 0) {
                        EXPECT_LE(a.Compare(c, descending), 0);
                    }
                }
            }
        }
    }
    // Indices refer to the values list: 12 is int -3, 1 is int 10, 0 is "pump", 5 is empty text,
    // 10 is "valve", 3 is "Pump", 2 is the empty variant and 6 is NaN.
    const auto& minus3 = keys[12];
    const auto& ten = keys[1];
    const auto& pump = keys[0];
    const auto& empty = keys[5];
    // Ascending, numbers come before texts and compare by value, and texts compare alphabetically.
    EXPECT_LT(minus3.Compare(ten, false), 0);
    EXPECT_LT(ten.Compare(pump, false), 0);
    EXPECT_LT(pump.Compare(keys[10], false), 0);
    EXPECT_EQ(pump.Compare(keys[3], false), 0) << "texts compare without case";
    EXPECT_LT(pump.Compare(empty, false), 0);
    // Descending reverses both the numbers and the number/text order: 10 comes before -3, and
    // "pump" comes before 10.
    EXPECT_GT(minus3.Compare(ten, true), 0);
    EXPECT_LT(pump.Compare(ten, true), 0);
    EXPECT_LT(minus3.Compare(empty, true), 0) << "blanks stay last descending";
    // Empty text, the empty variant and NaN all count as blanks and compare equal to one another.
    EXPECT_EQ(empty.Compare(keys[2], true), 0);
    EXPECT_EQ(empty.Compare(keys[6], false), 0) << "not a number is blank";
}

TEST(ReferenceTextMeasurer, MeasuresLiterallyFromTheFontHeight) {
    ITextMeasurer& measurer = ReferenceTextMeasurer();
    TCADFont font;
    // A negative height is the character height.
    font.SetHeight(-12);
    const auto measure = [&](const std::string& text) { return measurer.MeasureText(font, text); };
    const TPoint a = measure("A");
    ASSERT_GT(a.X, 0);
    ASSERT_GT(a.Y, 0);
    // Width grows linearly with the character count.
    EXPECT_EQ(measure("AB").X, 2 * a.X);
    // An ampersand is a character of its own, not a mnemonic prefix.
    EXPECT_EQ(measure("A&B").X, measure("AAB").X);
    EXPECT_EQ(measure("&&").X, measure("AA").X);
    // Wide (CJK) characters measure wider than narrow ones; other letters
    // beyond ASCII are one narrow character each, however many bytes they take.
    EXPECT_GT(measure("型").X, a.X);
    EXPECT_GT(measure("型号").X, measure("AB").X);
    // Each CJK character has a fixed wide width; "ä" takes two bytes in UTF-8 but measures as one
    // narrow character.
    EXPECT_EQ(measure("型号").X, 2 * measure("型").X);
    EXPECT_EQ(measure("ä").X, a.X);
    // The widest line, one line height per line; a closing break adds no line.
    const TPoint lines = measure("ABCD\r\nA\nAB\r\n");
    EXPECT_EQ(lines.X, measure("ABCD").X);
    EXPECT_EQ(lines.Y, 3 * a.Y);
    EXPECT_EQ(measure("").X, 0);
    EXPECT_EQ(measure("").Y, 0);
    // 12 pixels convert to 3.0 world units, and the display scale is 1.0.
    EXPECT_EQ(measurer.PixelsToWorld(12), 3.0);
    EXPECT_EQ(measurer.GetDisplayScale(), 1.0);

    // A positive height is the cell height, a negative one the character
    // height, whose line is taller; a larger font measures larger.
    font.SetHeight(20);
    // A positive height of 20 gives a line height of exactly 20.
    EXPECT_EQ(measure("A").Y, 20);
    const TPoint cell = measure("AB");
    font.SetHeight(-20);
    // A character height of 20 gives a taller line than a cell height of 20, and wider text too.
    EXPECT_GT(measure("A").Y, 20);
    EXPECT_GT(measure("AB").X, cell.X);
    font.SetHeight(-24);
    EXPECT_GT(measure("AB").X, 2 * a.X);
    EXPECT_GT(measure("AB").Y, a.Y);
    // A zero height makes every width zero.
    font.SetHeight(0);
    EXPECT_EQ(measure("AB").X, 0);
    // The most negative height would overflow when scaled, so both extents are expected to stop at
    // the largest int32.
    font.SetHeight(std::numeric_limits<std::int32_t>::min());
    const TPoint huge = measure(std::string(100, 'A') + "\n" + "B");
    EXPECT_EQ(huge.X, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(huge.Y, std::numeric_limits<std::int32_t>::max());
}

} // namespace
