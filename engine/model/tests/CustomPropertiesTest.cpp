/*
 * Tests TCustomProperties, an ordered list of named variant values with per-item flags, together
 * with its binary record and the conversions that SetValue applies. Expected records are built
 * byte by byte with RecordBytes, apart from the save code, and compared with what SaveToStream
 * writes; Read also checks that a load consumed the whole input. StoredItems, StoredFlags and
 * Record define one item of each kind and its stored form, and Filled sets the same items through
 * the interface, so the two can be compared both ways. Further tests cover names that ignore ASCII
 * case, copies, moves and assignment, unknown kinds, and records that are truncated, implausible
 * or damaged byte by byte.
 */
#include "RecordBytes.h"

#include "com/SafeArray.h"
#include "com/VariantConvert.h"
#include "io/MemoryStream.h"
#include "model/records/CustomProperties.h"
#include "model/records/RecordGuids.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

using namespace zor;
using namespace zor::com;
using zor::test::ByteVec;
using zor::test::RecordBytes;

namespace {

// The two GUIDs in their stored byte order, written out independently of the code.
const ByteVec kGuid1 = {0xE8, 0x98, 0xC1, 0xA4, 0xBE, 0x93, 0x85, 0x47, 0x98, 0xCB, 0x69, 0x71, 0xE5, 0xE5, 0xDA, 0x64};
const ByteVec kGuid2 = {0x5B, 0xBC, 0x08, 0x22, 0x31, 0x86, 0xEF, 0x48, 0xBF, 0xD8, 0x2D, 0xA9, 0x6A, 0x9F, 0xD1, 0x32};

// Builds a one-dimensional byte array of bytes.size() elements starting at index 0 and wraps it as
// a variant; an empty vector gives an array of no elements.
Variant ByteArray(const ByteVec& bytes) {
    SafeArray a(VT_UI1, {{static_cast<std::uint32_t>(bytes.size()), 0}});
    std::copy(bytes.begin(), bytes.end(), a.Data().begin());
    return Variant::FromArray(std::move(a));
}

// Does the same for 32-bit integers, setting each element through PutAt.
Variant IntArray(std::initializer_list<std::int32_t> values) {
    SafeArray a(VT_I4, {{static_cast<std::uint32_t>(values.size()), 0}});
    std::size_t i = 0;
    for (std::int32_t v : values)
        a.PutAt(i++, Variant::FromInt32(v));
    return Variant::FromArray(std::move(a));
}

// Saves into a fresh memory stream and returns exactly the bytes written.
ByteVec Write(const TCustomProperties& p) {
    io::MemoryStream s;
    p.SaveToStream(s);
    return s.Bytes();
}

// The position check makes any loader that leaves bytes unread fail here, in every test that reads
// through this helper.
TCustomProperties Read(const ByteVec& bytes) {
    io::MemoryStream s(bytes);
    TCustomProperties p;
    p.LoadFromStream(s);
    EXPECT_EQ(s.Position(), static_cast<std::int64_t>(bytes.size()));
    return p;
}

// One item of every kind, as set through the interface and as stored.
struct StoredItem {
    const char* name;
    Variant value;
    TPropKind kind;
    // These are the bytes that follow the kind byte of an item, in the order in which Record
    // appends them.
    ByteVec valueBytes;
};

// The items are a function-local static, built once and shared by every test. A Boolean is stored
// as one byte, a binary as a 32-bit count followed by the bytes, and values of the Other kind
// begin with their variant type.
const std::vector<StoredItem>& StoredItems() {
    static const std::vector<StoredItem> items = {
        {"Nothing", Variant::Null(), TPropKind::Null, {}},
        {"Blank", Variant(), TPropKind::Empty, {}},
        {"Code", Variant::FromInt32(-2), TPropKind::Integer, RecordBytes().I32(-2)},
        {"Length", Variant::FromDouble(2.5), TPropKind::Real, RecordBytes().F64(2.5)},
        {"名称", Variant::FromUtf8("阀 A"), TPropKind::Text, RecordBytes().Str("阀 A")},
        // The longest text held in place, the shortest on the heap, and a longer one.
        {"Short", Variant::FromUtf8(std::string(23, 's')), TPropKind::Text, RecordBytes().Str(std::string(23, 's'))},
        {"Memo", Variant::FromUtf8(std::string(24, 'm')), TPropKind::Text, RecordBytes().Str(std::string(24, 'm'))},
        {"Note", Variant::FromUtf8(std::string(31, 'n')), TPropKind::Text, RecordBytes().Str(std::string(31, 'n'))},
        {"Remark", Variant::FromUtf8("两位三通电磁阀，常闭，带手动"), TPropKind::Text,
         RecordBytes().Str("两位三通电磁阀，常闭，带手动")},
        {"When", Variant::FromDate(45000.25), TPropKind::DateTime, RecordBytes().F64(45000.25)},
        {"On", Variant::FromBool(true), TPropKind::Boolean, RecordBytes().U8(1)},
        {"Blob", ByteArray({7, 8, 9}), TPropKind::Binary, RecordBytes().Raw({3, 0, 0, 0, 7, 8, 9})},
        {"Error", Variant::FromError(static_cast<std::int32_t>(0x80020004)), TPropKind::Other,
         RecordBytes().I32(VT_ERROR).I32(0x80020004)},
        {"Pair", IntArray({5, 6}), TPropKind::Other,
         RecordBytes().I32(VT_ARRAY | VT_I4).I32(1).I32(0).I32(1).I32(8).I32(5).I32(6)},
    };
    return items;
}

struct Flags {
    bool show, titles, label;
};

// Varied flag patterns, so a flag read from the wrong place shows.
Flags StoredFlags(std::size_t i) {
    return {i % 2 == 0, i % 3 != 0, i % 4 == 1};
}

// The record layout: GUID1, [GUID2, version], count, then per item name, kind,
// value, ValueShow, IsTitles (version >= 1), IsLabel (version >= 2).
ByteVec Record(std::optional<std::int32_t> version, const std::vector<Flags>& flags) {
    const auto& items = StoredItems();
    RecordBytes r;
    r.Append(kGuid1);
    if (version)
        r.Append(kGuid2).I32(*version);
    const std::int32_t v = version.value_or(0);
    r.I32(static_cast<std::int64_t>(items.size()));
    for (std::size_t i = 0; i < items.size(); ++i) {
        r.Str(items[i].name).U8(static_cast<std::uint8_t>(items[i].kind)).Append(items[i].valueBytes);
        r.U8(flags[i].show);
        if (v >= 1)
            r.U8(flags[i].titles);
        if (v >= 2)
            r.U8(flags[i].label);
    }
    return r;
}

std::vector<Flags> AllStoredFlags() {
    std::vector<Flags> flags;
    for (std::size_t i = 0; i < StoredItems().size(); ++i)
        flags.push_back(StoredFlags(i));
    return flags;
}

// Each item is created by SetValue before its flags are set by index, which relies on items
// keeping the order in which they were added.
TCustomProperties Filled() {
    TCustomProperties p;
    const auto& items = StoredItems();
    for (std::size_t i = 0; i < items.size(); ++i) {
        p.SetValue(items[i].name, items[i].value);
        p.SetValueShow(static_cast<int>(i), StoredFlags(i).show);
        p.SetIsTitles(static_cast<int>(i), StoredFlags(i).titles);
        p.SetIsLabel(static_cast<int>(i), StoredFlags(i).label);
    }
    return p;
}

TEST(CustomProperties, EmptyListIsTheTwoGuidsVersionAndZeroCount) {
    // After the two GUIDs come the version, 2, and a count of zero, each as four little-endian
    // bytes.
    const ByteVec golden = RecordBytes().Append(kGuid1).Append(kGuid2).Raw({2, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(Write(TCustomProperties()), golden);
    EXPECT_EQ(Read(golden).GetCount(), 0);
    EXPECT_EQ(CustomPropertiesGuid.ToString(), "{A4C198E8-93BE-4785-98CB-6971E5E5DA64}");
    EXPECT_EQ(CustomPropertiesVersionGuid.ToString(), "{2208BC5B-8631-48EF-BFD8-2DA96A9FD132}");
}

TEST(CustomProperties, ValuesOfEveryKindAreWrittenInTheRecordLayout) {
    // A save always writes the newest layout: version 2, with all three flags after each item.
    EXPECT_EQ(Write(Filled()), Record(2, AllStoredFlags()));
}

// A record without the second GUID must load like version 0.
TEST(CustomProperties, EveryVersionLoadsAndIsWrittenBackAsTheNewest) {
    for (std::optional<std::int32_t> version : {std::optional<std::int32_t>(), std::optional<std::int32_t>(0),
                                                std::optional<std::int32_t>(1), std::optional<std::int32_t>(2)}) {
        const std::int32_t v = version.value_or(0);
        SCOPED_TRACE(version ? "version " + std::to_string(v) : std::string("without second GUID"));
        const TCustomProperties p = Read(Record(version, AllStoredFlags()));

        const auto& items = StoredItems();
        ASSERT_EQ(p.GetCount(), static_cast<int>(items.size()));
        std::vector<Flags> loaded;
        for (std::size_t i = 0; i < items.size(); ++i) {
            SCOPED_TRACE(items[i].name);
            const int index = static_cast<int>(i);
            EXPECT_EQ(p.GetName(index), items[i].name);
            EXPECT_EQ(p.GetKind(index), items[i].kind);
            EXPECT_EQ(p.GetValue(items[i].name), items[i].value);
            const Flags f = StoredFlags(i);
            // Flags that a version does not store load as true, and every loaded item is
            // read-only. Writing back stores those defaults, so the bytes match a version 2 record
            // built from the flags as loaded.
            loaded.push_back({f.show, v >= 1 ? f.titles : true, v >= 2 ? f.label : true});
            EXPECT_EQ(p.GetValueShow(index), loaded.back().show);
            EXPECT_EQ(p.GetIsTitles(index), loaded.back().titles);
            EXPECT_EQ(p.GetIsLabel(index), loaded.back().label);
            EXPECT_TRUE(p.GetIsReadOnly(index));
        }
        EXPECT_EQ(Write(p), Record(2, loaded));
    }
}

// Each case sets its earlier values under "P" and then its value under "p"; ASCII case folding
// maps both to one item, so the kind is read at index 0. A missing kind means that SetValue must
// throw PropertyConversionError.
struct ConversionCase {
    const char* label;
    std::vector<Variant> before; // earlier values, which fix the kind
    Variant value;
    std::optional<TPropKind> kind; // none: the conversion error
    Variant expected;
};

// A global, so that the by-reference variants built in ConversionCases still refer to a live value
// after that function returns.
Variant gReferenced = Variant::FromInt32(9);

// A scalar of an integer type that has no factory of its own (VT_INT, VT_UINT).
Variant Typed(VARTYPE type, std::int64_t value) {
    std::uint8_t bytes[8];
    std::memcpy(bytes, &value, sizeof bytes);
    return Variant::FromValueBytes(type, bytes);
}

Variant VariantArray(std::initializer_list<Variant> values) {
    SafeArray a(VT_VARIANT, {{static_cast<std::uint32_t>(values.size()), 0}});
    std::size_t i = 0;
    for (const Variant& v : values)
        a.PutAt(i++, v);
    return Variant::FromArray(std::move(a));
}

// Worked values: UINT64_MAX has no exact double and rounds to 2^64. A currency of 15000 is 1.5,
// because the COM currency type counts ten-thousandths. 45293 is the OLE date serial of the day
// given as text. 2.5 set on an integer item becomes 2, so a half is not rounded up.
std::vector<ConversionCase> ConversionCases() {
    const Variant i5 = Variant::FromInt32(5);
    const Variant text = Variant::FromUtf8("x");
    return {
        // A new item takes the value's own kind.
        {"int16", {}, Variant::FromInt16(7), TPropKind::Integer, Variant::FromInt32(7)},
        {"int8", {}, Variant::FromInt8(-3), TPropKind::Integer, Variant::FromInt32(-3)},
        {"byte", {}, Variant::FromByte(200), TPropKind::Integer, Variant::FromInt32(200)},
        {"uint16", {}, Variant::FromUInt16(60000), TPropKind::Integer, Variant::FromInt32(60000)},
        {"uint32 max int", {}, Variant::FromUInt32(0x7FFFFFFF), TPropKind::Integer, Variant::FromInt32(0x7FFFFFFF)},
        // Integers the record cannot hold in 32 bits keep their value as reals.
        {"uint32 2^31", {}, Variant::FromUInt32(0x80000000u), TPropKind::Real, Variant::FromDouble(2147483648.0)},
        {"uint32 max", {}, Variant::FromUInt32(0xFFFFFFFFu), TPropKind::Real, Variant::FromDouble(4294967295.0)},
        {"int64", {}, Variant::FromInt64(-5), TPropKind::Integer, Variant::FromInt32(-5)},
        {"int64 min int", {}, Variant::FromInt64(INT32_MIN), TPropKind::Integer, Variant::FromInt32(INT32_MIN)},
        {"int64 beyond int", {}, Variant::FromInt64(-5'000'000'000), TPropKind::Real, Variant::FromDouble(-5e9)},
        {"uint64", {}, Variant::FromUInt64(7), TPropKind::Integer, Variant::FromInt32(7)},
        {"uint64 max",
         {},
         Variant::FromUInt64(UINT64_MAX),
         TPropKind::Real,
         Variant::FromDouble(18446744073709551616.0)},
        {"int", {}, Typed(VT_INT, -7), TPropKind::Integer, Variant::FromInt32(-7)},
        {"uint", {}, Typed(VT_UINT, 7), TPropKind::Integer, Variant::FromInt32(7)},
        {"uint beyond int", {}, Typed(VT_UINT, 3'000'000'000), TPropKind::Real, Variant::FromDouble(3e9)},
        {"int then int64", {i5}, Variant::FromInt64(6), TPropKind::Integer, Variant::FromInt32(6)},
        {"int then huge int64", {i5}, Variant::FromInt64(5'000'000'000), std::nullopt, {}},
        // Values the record cannot store are refused rather than lost on saving.
        {"dispatch", {}, Variant::FromDispatch(nullptr), std::nullopt, {}},
        {"unknown", {}, Variant::FromUnknown(nullptr), std::nullopt, {}},
        {"interface in an array", {}, VariantArray({i5, Variant::FromUnknown(nullptr)}), std::nullopt, {}},
        {"int64 array", {}, Variant::FromArray(SafeArray(VT_I8, {{1, 0}})), std::nullopt, {}},
        {"text then dispatch", {text}, Variant::FromDispatch(nullptr), std::nullopt, {}},
        {"single", {}, Variant::FromSingle(1.5f), TPropKind::Real, Variant::FromDouble(1.5)},
        {"currency", {}, Variant::FromCurrency(15000), TPropKind::Real, Variant::FromDouble(1.5)},
        {"reference", {}, Variant::RefTo(gReferenced), TPropKind::Integer, Variant::FromInt32(9)},
        // An array is kept as a save and a load give it back: without references.
        {"array with a reference",
         {},
         VariantArray({Variant::RefTo(gReferenced)}),
         TPropKind::Other,
         VariantArray({Variant::FromInt32(9)})},
        {"empty byte array", {}, ByteArray({}), TPropKind::Binary, Variant()},
        {"byte array 2-D",
         {},
         Variant::FromArray(SafeArray(VT_UI1, {{2, 0}, {2, 0}})),
         TPropKind::Other,
         Variant::FromArray(SafeArray(VT_UI1, {{2, 0}, {2, 0}}))},
        // Integer, real, text, date and Boolean pin later values to their kind.
        {"int then text number", {i5}, Variant::FromUtf8("12"), TPropKind::Integer, Variant::FromInt32(12)},
        {"int then word", {i5}, Variant::FromUtf8("abc"), std::nullopt, {}},
        {"int then half", {i5}, Variant::FromDouble(2.5), TPropKind::Integer, Variant::FromInt32(2)},
        {"int then null", {i5}, Variant::Null(), std::nullopt, {}},
        {"int then bytes", {i5}, ByteArray({1}), TPropKind::Binary, ByteArray({1})},
        {"real then text",
         {Variant::FromDouble(2.5)},
         Variant::FromUtf8("1.25"),
         TPropKind::Real,
         Variant::FromDouble(1.25)},
        {"text then real", {text}, Variant::FromDouble(2.5), TPropKind::Text, Variant::FromUtf8("2.5")},
        {"text then bool", {text}, Variant::FromBool(true), TPropKind::Text, Variant::FromUtf8("True")},
        {"text then null", {text}, Variant::Null(), TPropKind::Text, Variant::FromUtf8("")},
        {"date then text",
         {Variant::FromDate(1)},
         Variant::FromUtf8("2024-01-02"),
         TPropKind::DateTime,
         Variant::FromDate(45293)},
        {"bool then zero",
         {Variant::FromBool(true)},
         Variant::FromInt32(0),
         TPropKind::Boolean,
         Variant::FromBool(false)},
        {"bool then word", {Variant::FromBool(true)}, Variant::FromUtf8("abc"), std::nullopt, {}},
        {"failed then anything",
         {i5, Variant::FromUtf8("abc")},
         Variant::FromUtf8("abc"),
         TPropKind::Text,
         Variant::FromUtf8("abc")},
        // Null, binary and other values take later values unchanged.
        {"null then int", {Variant::Null()}, i5, TPropKind::Integer, i5},
        {"null then null", {Variant::Null()}, Variant::Null(), TPropKind::Null, Variant::Null()},
        {"bytes then text", {ByteArray({1})}, text, TPropKind::Text, text},
        {"other then bool",
         {Variant::FromError(5)},
         Variant::FromBool(false),
         TPropKind::Boolean,
         Variant::FromBool(false)},
    };
}

TEST(CustomProperties, KindsAndConversions) {
    for (const ConversionCase& c : ConversionCases()) {
        SCOPED_TRACE(c.label);
        TCustomProperties p;
        for (const Variant& v : c.before) {
            // Exceptions are caught so that a case can begin from a failed set. The item then
            // holds the Empty kind, and a later value gets its own kind as if the item were new.
            try {
                p.SetValue("P", v);
            } catch (const PropertyConversionError&) {
                // a case that starts from an item left empty by a failure
            }
        }
        if (c.kind) {
            p.SetValue("p", c.value);
            EXPECT_EQ(p.GetKind(0), *c.kind);
            EXPECT_EQ(p.GetValue("P"), c.expected);
        } else {
            EXPECT_THROW(p.SetValue("p", c.value), PropertyConversionError);
            // A refused value still leaves the item in the list, empty, which is why the count is
            // 1 on both branches.
            EXPECT_EQ(p.GetKind(0), TPropKind::Empty);
            EXPECT_TRUE(p.GetValue("P").IsEmpty());
        }
        EXPECT_EQ(p.GetCount(), 1);
    }
}

TEST(CustomProperties, ConversionErrorNamesTheProperty) {
    TCustomProperties p;
    p.SetValue("Code", Variant::FromInt32(5));
    try {
        // The expected message carries the property name as it was given.
        p.SetValue("Code", Variant::FromUtf8("abc"));
        ADD_FAILURE() << "no error";
    } catch (const PropertyConversionError& e) {
        EXPECT_STREQ(e.what(), "试图给属性Code赋值时发生转换错误.");
    }
}

TEST(CustomProperties, NamesIgnoreAsciiCaseAndKeepInsertionOrder) {
    TCustomProperties p;
    p.Add("CODE", Variant::FromUtf8("B1"));
    // Add and SetValue under names that differ only in ASCII case reach one item, and that item
    // keeps the spelling it was first given.
    p.SetValue("code", Variant::FromUtf8("B2"));
    p.SetValue("Part", Variant::FromInt32(1));
    ASSERT_EQ(p.GetCount(), 2);
    EXPECT_EQ(p.GetName(0), "CODE");
    EXPECT_EQ(p.IndexOfName("cOdE"), 0);
    EXPECT_EQ(p.IndexOfName("Part"), 1);
    EXPECT_EQ(p.IndexOfName("Parts"), -1);
    EXPECT_EQ(p.GetValue("Code"), Variant::FromUtf8("B2"));

    // An absent name reads as an empty OLE string, not an empty variant.
    const Variant missing = p.GetValue("Missing");
    EXPECT_EQ(missing.Type(), VT_BSTR);
    EXPECT_TRUE(missing.String().empty());
    // Reading an absent name does not add it to the list.
    EXPECT_EQ(p.GetCount(), 2);

    p.SetName(1, "Model");
    EXPECT_EQ(p.IndexOfName("model"), 1);
    // Indices outside the list throw std::out_of_range from GetName and SetName, unlike the flag
    // accessors tested further down.
    EXPECT_THROW(p.GetName(2), std::out_of_range);
    EXPECT_THROW(p.SetName(-1, "x"), std::out_of_range);
}

TEST(CustomProperties, DeleteMovesLaterItemsDownWithTheirFlags) {
    TCustomProperties p;
    p.SetValue("A", Variant::FromUtf8("x"));
    p.SetValue("B", Variant::FromInt32(5));
    p.SetValueShow(1, false);
    p.SetIsLabel(1, false);
    // Deleting an absent name does nothing, and "a" removes "A". B's flags move with it to index
    // 0, while IsTitles keeps the true value it got when B was created.
    p.Delete("absent");
    p.Delete("a");
    ASSERT_EQ(p.GetCount(), 1);
    EXPECT_EQ(p.GetName(0), "B");
    EXPECT_EQ(p.GetKind(0), TPropKind::Integer);
    EXPECT_EQ(p.GetValue("B"), Variant::FromInt32(5));
    EXPECT_FALSE(p.GetValueShow(0));
    EXPECT_TRUE(p.GetIsTitles(0));
    EXPECT_FALSE(p.GetIsLabel(0));
    p.Clear();
    EXPECT_EQ(p.GetCount(), 0);
}

// Every kind of value through the list's copies and moves: copies own
// their values, and a deleted item moves each later one down a place.
TEST(CustomProperties, ItemsOfEveryKindSurviveCopiesMovesAndDeletes) {
    const ByteVec stored = Write(Filled());
    auto original = std::make_unique<TCustomProperties>(Read(stored));
    // The copy is taken before the move, and the original is destroyed after both. So copy and
    // moved must each hold their own values to write the stored bytes.
    TCustomProperties copy = *original;
    TCustomProperties moved = std::move(*original);
    original.reset();
    EXPECT_EQ(Write(copy), stored);
    EXPECT_EQ(Write(moved), stored);

    const auto& items = StoredItems();
    copy.Delete(items[0].name);
    // Copy-assigning onto the moved-to list replaces its contents. Both lists must now show every
    // remaining item one index lower, so item i of StoredItems sits at i − 1.
    moved = copy;
    for (const TCustomProperties* p : {&copy, &moved}) {
        ASSERT_EQ(p->GetCount(), static_cast<int>(items.size()) - 1);
        for (std::size_t i = 1; i < items.size(); ++i) {
            SCOPED_TRACE(items[i].name);
            const int index = static_cast<int>(i) - 1;
            EXPECT_EQ(p->GetName(index), items[i].name);
            EXPECT_EQ(p->GetKind(index), items[i].kind);
            EXPECT_EQ(p->GetValueAt(index), items[i].value);
            EXPECT_EQ(p->GetValueShow(index), StoredFlags(i).show);
            EXPECT_EQ(p->GetIsLabel(index), StoredFlags(i).label);
        }
    }
}

// Lists read from a drawing share the names they repeat: renaming one
// property, or setting a value under another case, leaves the others' names.
TEST(CustomProperties, RepeatedNamesStayEachPropertysOwn) {
    const ByteVec stored = Write(Filled());
    TCustomProperties first = Read(stored);
    TCustomProperties second = Read(stored);
    TCustomProperties assigned;
    // Assign is taken before the edits below, so the bytes it writes must still match the record.
    assigned.Assign(first);

    // Index 2 is the "Code" item. Renaming it in first must leave the same name in second, which
    // was read from the same bytes.
    first.SetName(2, "Renamed");
    // Setting a value under "CODE" updates the existing item and keeps its stored spelling,
    // "Code".
    second.SetValue("CODE", Variant::FromInt32(7));
    EXPECT_EQ(first.GetName(2), "Renamed");
    EXPECT_EQ(first.IndexOfName("renamed"), 2);
    EXPECT_EQ(first.IndexOfName(StoredItems()[2].name), -1);
    EXPECT_EQ(second.GetName(2), "Code");
    EXPECT_EQ(second.GetValue("code"), Variant::FromInt32(7));
    EXPECT_EQ(Write(assigned), stored);
    EXPECT_EQ(Write(Read(stored)), stored);

    // An empty name is a name like any other.
    first.SetName(0, "");
    EXPECT_EQ(first.GetName(0), "");
    EXPECT_EQ(first.IndexOfName(""), 0);
    EXPECT_EQ(Write(Read(Write(first))), Write(first));
}

TEST(CustomProperties, FlagsOutsideTheListAreIgnored) {
    TCustomProperties p;
    p.SetValue("Code", Variant::FromUtf8("C1"));
    p.SetValue("Name", Variant::FromUtf8("pipe"));
    // SetValue creates items with all four flags on.
    EXPECT_TRUE(p.GetValueShow(0) && p.GetIsTitles(1) && p.GetIsReadOnly(0) && p.GetIsLabel(1));
    const ByteVec before = Write(p);

    // Given an index outside the list, the setters change nothing and the getters return false, so
    // the written record stays the same.
    for (int index : {2, -1, 1000}) {
        p.SetIsTitles(index, false);
        p.SetValueShow(index, false);
        p.SetIsReadOnly(index, false);
        p.SetIsLabel(index, false);
        EXPECT_FALSE(p.GetIsTitles(index));
        EXPECT_FALSE(p.GetValueShow(index));
        EXPECT_FALSE(p.GetIsReadOnly(index));
        EXPECT_FALSE(p.GetIsLabel(index));
    }
    EXPECT_EQ(Write(p), before);
    EXPECT_TRUE(p.GetIsReadOnly(0) && p.GetIsReadOnly(1));
}

TEST(CustomProperties, AssignCopiesValuesAsNewAndAllFlags) {
    // Loaded kinds that a fresh value would not give: an integer held as
    // another variant, and a binary of no bytes.
    const ByteVec stored = RecordBytes()
                               .Append(kGuid1)
                               .Append(kGuid2)
                               .I32(2)
                               .I32(3)
                               .Str("Other")
                               .U8(8)
                               .I32(VT_I4)
                               .I32(42)
                               .Raw({0, 1, 0})
                               .Str("Blob")
                               .U8(7)
                               .I32(0)
                               .Raw({1, 0, 1})
                               .Str("Text")
                               .U8(4)
                               .Str("t")
                               .Raw({1, 1, 1});
    TCustomProperties source = Read(stored);
    // Only one item loses read-only, so a copy that merely gave every flag its default value would
    // fail the loop below.
    source.SetIsReadOnly(2, false);

    TCustomProperties copy;
    copy.SetValue("stale", Variant::FromInt32(1));
    // Assign drops the stale item and sets each value anew. The Other item holding a 32-bit
    // integer becomes Integer, and the binary of no bytes becomes Empty, while every flag is
    // copied as it was.
    copy.Assign(source);
    ASSERT_EQ(copy.GetCount(), 3);
    EXPECT_EQ(copy.GetKind(0), TPropKind::Integer);
    EXPECT_EQ(copy.GetValue("Other"), Variant::FromInt32(42));
    EXPECT_EQ(copy.GetKind(1), TPropKind::Empty);
    EXPECT_EQ(copy.GetValue("Text"), Variant::FromUtf8("t"));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(copy.GetValueShow(i), source.GetValueShow(i));
        EXPECT_EQ(copy.GetIsTitles(i), source.GetIsTitles(i));
        EXPECT_EQ(copy.GetIsReadOnly(i), source.GetIsReadOnly(i));
        EXPECT_EQ(copy.GetIsLabel(i), source.GetIsLabel(i));
    }
    // The source keeps its loaded kinds, so it still writes the bytes it was read from.
    EXPECT_EQ(Write(source), stored);

    // Assigning a list to itself leaves its three items in place.
    copy.Assign(copy);
    EXPECT_EQ(copy.GetCount(), 3);
}

// Serves a fixed vector through ICustomPropertySource; at() throws for an index outside it.
class FakeSource : public ICustomPropertySource {
public:
    struct Entry {
        std::string name;
        Variant value;
        bool show;
        bool titles;
    };
    std::vector<Entry> entries;

    int GetCount() const override { return static_cast<int>(entries.size()); }
    std::string GetName(int i) const override { return entries.at(static_cast<std::size_t>(i)).name; }
    Variant GetValue(int i) const override { return entries.at(static_cast<std::size_t>(i)).value; }
    bool GetValueShow(int i) const override { return entries.at(static_cast<std::size_t>(i)).show; }
    bool GetIsTitles(int i) const override { return entries.at(static_cast<std::size_t>(i)).titles; }
};

TEST(CustomProperties, AssignFromInterfaceTakesNamesValuesAndTwoFlags) {
    FakeSource source;
    source.entries = {{"Code", Variant::FromUtf8("V1"), false, true},
                      {"Size", Variant::FromInt32(3), true, false},
                      {"code", Variant::FromUtf8("V2"), true, false}};
    TCustomProperties p;
    p.SetValue("Old", Variant::FromInt32(1));
    p.SetIsLabel(0, false);
    // AssignFromInterface replaces the list, so "Old" is dropped. "code" folds into "Code" with
    // the value V2, and the later entry's flags (show on, titles off) overwrite those of the
    // first. IsReadOnly and IsLabel come out true on every item, even though "Old" had its label
    // turned off.
    p.AssignFromInterface(&source);

    ASSERT_EQ(p.GetCount(), 2);
    EXPECT_EQ(p.GetValue("Code"), Variant::FromUtf8("V2"));
    EXPECT_EQ(p.GetValue("Size"), Variant::FromInt32(3));
    // The repeated name's flags land on the item it names.
    EXPECT_TRUE(p.GetValueShow(0));
    EXPECT_FALSE(p.GetIsTitles(0));
    EXPECT_TRUE(p.GetValueShow(1));
    EXPECT_FALSE(p.GetIsTitles(1));
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(p.GetIsReadOnly(i) && p.GetIsLabel(i));

    // A null source empties the list.
    p.AssignFromInterface(nullptr);
    EXPECT_EQ(p.GetCount(), 0);
}

// 64-bit and platform integers that fit in 32 bits load back as 32-bit integers. Wider ones load
// as doubles: 2^40 comes back as 1099511627776.0.
TEST(CustomProperties, WideIntegersSurviveASaveAndALoad) {
    const struct {
        const char* name;
        Variant value;
        Variant loaded;
    } cases[] = {
        {"I8", Variant::FromInt64(-12), Variant::FromInt32(-12)},
        {"I8 wide", Variant::FromInt64(1'099'511'627'776), Variant::FromDouble(1'099'511'627'776.0)},
        {"UI8", Variant::FromUInt64(12), Variant::FromInt32(12)},
        {"UI8 wide", Variant::FromUInt64(4'294'967'296), Variant::FromDouble(4'294'967'296.0)},
        {"INT", Typed(VT_INT, INT32_MIN), Variant::FromInt32(INT32_MIN)},
        {"UINT", Typed(VT_UINT, 40), Variant::FromInt32(40)},
        {"UINT wide", Typed(VT_UINT, UINT32_MAX), Variant::FromDouble(4'294'967'295.0)},
        {"Text", Variant::FromUtf8("kept"), Variant::FromUtf8("kept")},
    };
    TCustomProperties p;
    for (const auto& c : cases)
        p.SetValue(c.name, c.value);
    // The refused value still created an item, so it is deleted to keep the count equal to the
    // number of cases.
    EXPECT_THROW(p.SetValue("Object", Variant::FromUnknown(nullptr)), PropertyConversionError);
    p.Delete("Object");

    const TCustomProperties loaded = Read(Write(p));
    ASSERT_EQ(loaded.GetCount(), static_cast<int>(std::size(cases)));
    for (const auto& c : cases)
        EXPECT_EQ(loaded.GetValue(c.name), c.loaded) << c.name;
}

// A Boolean is stored as a byte; any byte other than 0 is true, and the byte
// read is the byte written back.
TEST(CustomProperties, BooleanBytesAreKeptAsRead) {
    // Bytes 2, 0x80 and 0xFF read as true, yet each is written back unchanged; values set through
    // the interface store 1 and 0.
    for (const std::uint8_t stored : {0x00, 0x01, 0x02, 0x80, 0xFF}) {
        const ByteVec bytes =
            RecordBytes().Append(kGuid1).Append(kGuid2).I32(2).I32(1).Str("On").U8(6).U8(stored).Raw({1, 1, 1});
        const TCustomProperties p = Read(bytes);
        EXPECT_EQ(p.GetValue("On"), Variant::FromBool(stored != 0)) << int(stored);
        EXPECT_EQ(Write(p), bytes) << int(stored);
    }
    TCustomProperties set;
    set.SetValue("On", Variant::FromBool(true));
    set.SetValue("Off", Variant::FromBool(false));
    EXPECT_EQ(Write(set), ByteVec(RecordBytes()
                                      .Append(kGuid1)
                                      .Append(kGuid2)
                                      .I32(2)
                                      .I32(2)
                                      .Str("On")
                                      .U8(6)
                                      .U8(1)
                                      .Raw({1, 1, 1})
                                      .Str("Off")
                                      .U8(6)
                                      .U8(0)
                                      .Raw({1, 1, 1})));
}

// A kind above 8 has no value bytes, so the record stays in step: the item is
// kept and written back as read, and only asking for its value fails.
TEST(CustomProperties, UnknownKindsAreKeptWithoutAValue) {
    // Odd's flag bytes 0, 1, 0 give ValueShow off and IsTitles on, read like any other item's.
    // Only its value is refused, and both Write and Assign reproduce the record byte for byte.
    for (const std::uint8_t kind : {9, 0x80, 255}) {
        SCOPED_TRACE(int(kind));
        const ByteVec bytes = RecordBytes()
                                  .Append(kGuid1)
                                  .Append(kGuid2)
                                  .I32(2)
                                  .I32(3)
                                  .Str("Code")
                                  .U8(4)
                                  .Str("V1")
                                  .Raw({1, 0, 1})
                                  .Str("Odd")
                                  .U8(kind)
                                  .Raw({0, 1, 0})
                                  .Str("Size")
                                  .U8(2)
                                  .I32(3)
                                  .Raw({1, 1, 0});
        const TCustomProperties p = Read(bytes);
        ASSERT_EQ(p.GetCount(), 3);
        EXPECT_EQ(static_cast<int>(p.GetKind(1)), kind);
        EXPECT_THROW(p.GetValue("Odd"), io::DamagedRecordError);
        EXPECT_FALSE(p.GetValueShow(1));
        EXPECT_TRUE(p.GetIsTitles(1));
        EXPECT_EQ(p.GetValue("Code"), Variant::FromUtf8("V1"));
        EXPECT_EQ(p.GetValue("Size"), Variant::FromInt32(3));
        EXPECT_EQ(Write(p), bytes);

        TCustomProperties copy;
        copy.Assign(p);
        EXPECT_EQ(Write(copy), bytes);
    }
}

// A list found to break the engine once: its value is asked of every item, as
// the object model does, and only the readers' error may come of it.
TEST(CustomProperties, AnItemOfUnknownKindFailsWithTheDamagedRecordError) {
    // ZOR_FIXTURES_DIR locates the stored fixture files; the test stops if the file cannot be
    // opened.
    std::ifstream in(std::string(ZOR_FIXTURES_DIR) + "/damaged/properties/unknown-kind-value-logic-error",
                     std::ios::binary);
    ASSERT_TRUE(in);
    io::MemoryStream stream{ByteVec(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())};
    TCustomProperties p;
    p.LoadFromStream(stream);
    ASSERT_GT(p.GetCount(), 0);
    for (int i = 0; i < p.GetCount(); ++i) {
        // Kinds past Other throw DamagedRecordError from both value accessors, and every other
        // kind must give a value.
        if (p.GetKind(i) > TPropKind::Other) {
            EXPECT_THROW(p.GetValueAt(i), io::DamagedRecordError);
            EXPECT_THROW(p.GetValue(p.GetName(i)), io::DamagedRecordError);
        } else {
            EXPECT_NO_THROW(p.GetValueAt(i));
        }
    }
}

// Reading must fail with a stream error and leave the list as it was.
void ExpectRejected(const ByteVec& bytes, const char* what) {
    SCOPED_TRACE(what);
    // Starting from a filled list makes a partly applied load visible when the list is written
    // again.
    TCustomProperties p = Filled();
    const ByteVec before = Write(p);
    io::MemoryStream s(bytes);
    EXPECT_THROW(p.LoadFromStream(s), io::StreamError);
    EXPECT_EQ(Write(p), before);
}

TEST(CustomProperties, WrongFirstGuidIsTheFormatError) {
    // Flipping the low bit of the first byte spoils the first GUID. The other inputs are that GUID
    // cut off after 10 bytes, an empty stream, and the second GUID where the first belongs. Each
    // must fail with the damaged-record error and its format message.
    ByteVec wrong = Record(2, AllStoredFlags());
    wrong[0] ^= 1;
    for (const ByteVec& bytes : {wrong, ByteVec(kGuid1.begin(), kGuid1.begin() + 10), ByteVec(), kGuid2}) {
        io::MemoryStream s(bytes);
        TCustomProperties p;
        try {
            p.LoadFromStream(s);
            ADD_FAILURE() << "accepted";
        } catch (const io::DamagedRecordError& e) {
            EXPECT_STREQ(e.what(), "自定义属性流格式错误。");
        }
    }
}

TEST(CustomProperties, TruncatedRecordsFailAtEveryLength) {
    for (std::optional<std::int32_t> version : {std::optional<std::int32_t>(), std::optional<std::int32_t>(2)}) {
        const ByteVec full = Record(version, AllStoredFlags());
        // Every prefix shorter than the full record, down to the empty one, must be refused, both
        // with and without the second GUID.
        for (std::size_t length = 0; length < full.size(); ++length)
            ExpectRejected(ByteVec(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(length)),
                           ("length " + std::to_string(length)).c_str());
    }
}

TEST(CustomProperties, HostileCountsAndKindsAreDamage) {
    // Each record below claims more than it holds, or a variant type the record may not store, and
    // must be refused with the list left unchanged.
    const auto header = [] { return RecordBytes().Append(kGuid1).Append(kGuid2).I32(2); };
    const auto oneItem = [&](std::initializer_list<std::uint8_t> kindAndValue) {
        return ByteVec(header().I32(1).Str("P").Raw(kindAndValue).Raw({1, 1, 1}));
    };
    ExpectRejected(header().I32(0x7FFFFFFF), "huge count");
    ExpectRejected(header().I32(-1), "negative count");
    ExpectRejected(header().I32(2).Str("P").Raw({1, 1, 1, 1}), "count beyond items");
    ExpectRejected(oneItem({7, 0xFF, 0xFF, 0xFF, 0x7F}), "huge binary");
    ExpectRejected(oneItem({7, 0xFF, 0xFF, 0xFF, 0xFF}), "negative binary");
    ExpectRejected(oneItem({4, 0xFF, 0xFF, 0xFF, 0x7F}), "huge text");
    ExpectRejected(oneItem({8, VT_DISPATCH, 0, 0, 0}), "interface variant");
    ExpectRejected(oneItem({8, 0xFF, 0xFF, 0, 0}), "unknown variant type");
    ExpectRejected(ByteVec(header().I32(1).Str("P").Raw({8}).I32(VT_ARRAY | VT_VARIANT).I32(1).I32(0).I32(0x7FFFFFFF)),
                   "huge variant array");
    // Bounds of an empty array of three huge dimensions and an empty one.
    RecordBytes emptyArray = header().I32(1).Str("P").U8(8).I32(VT_ARRAY | VT_R8).I32(4);
    for (const std::int64_t bound : {0, 0, 0, 0, 0x7FFFFFFE, 0x7FFFFFFE, 0x7FFFFFFE, -1})
        emptyArray.I32(bound);
    ExpectRejected(emptyArray.I32(0).Raw({1, 1, 1}), "empty array with huge dimensions");
}

// Any single damaged byte either still reads or fails as a stream error,
// never with another exception or a crash; a damaged first GUID always fails.
TEST(CustomProperties, DamagedBytesFailCleanly) {
    const ByteVec full = Record(2, AllStoredFlags());
    for (std::size_t offset = 0; offset < full.size(); ++offset) {
        for (std::uint8_t value : {0x00, 0x01, 0x09, 0x7F, 0x80, 0xFF}) {
            // A byte already equal to the replacement would give back the undamaged record, so it
            // is skipped.
            if (full[offset] == value)
                continue;
            ByteVec bytes = full;
            bytes[offset] = value;
            io::MemoryStream s(bytes);
            TCustomProperties p;
            try {
                p.LoadFromStream(s);
                // A load may succeed only when the damage lies past the first GUID, since any
                // change inside that GUID must be refused.
                EXPECT_GE(offset, kGuid1.size()) << "read with GUID byte " << offset << " set to " << int(value);
            } catch (const io::StreamError&) {
            } catch (const std::exception& e) {
                // Any exception other than a stream error fails the test, reporting the offset and
                // the byte that caused it.
                ADD_FAILURE() << "offset " << offset << " value " << int(value) << ": " << e.what();
            }
        }
    }
}

} // namespace
