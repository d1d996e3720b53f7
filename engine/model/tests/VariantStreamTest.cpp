/*
 * Tests fix the byte layout that WriteVariantToStream writes and ReadVariantFromStream reads, with
 * and without a leading four-byte signature, and check that bad or cut input fails with a stream
 * error. Enc builds the expected little-endian bytes, while Write and Read wrap a MemoryStream
 * around the two calls. Each encoding starts with a 32-bit type code and then the value bytes.
 * Arrays add a dimension count, then every lower bound, then every upper bound; block arrays then
 * add a byte size. The last test covers the conversions between a MemoryStream and a
 * one-dimensional byte array.
 */
#include "com/OleSysError.h"
#include "com/SafeArray.h"
#include "com/VariantConvert.h"
#include "io/MemoryStream.h"
#include "model/records/StreamUtils.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

using namespace zor;
using namespace zor::com;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Little-endian byte builder for expected encodings.
struct Enc {
    Bytes bytes;
    // Takes a 64-bit value so that codes such as 0x7FFFFFFF and negatives both fit. Only the low
    // four bytes are kept, so -1 gives FF FF FF FF.
    Enc& I32(std::int64_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) >> (8 * i)));
        return *this;
    }
    Enc& I16(std::int16_t v) {
        // Casting to uint16 before the shift keeps the high byte free of sign extension: -5 gives
        // FB FF.
        bytes.push_back(static_cast<std::uint8_t>(v));
        bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(v) >> 8));
        return *this;
    }
    Enc& Raw(std::initializer_list<std::uint8_t> raw) {
        bytes.insert(bytes.end(), raw);
        return *this;
    }
    Enc& Repeat(std::uint8_t value, std::size_t n) {
        bytes.insert(bytes.end(), n, value);
        return *this;
    }
    Enc& Append(const Bytes& more) {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }
    // Lets a chain such as Enc().I32(8).I32(0) stand wherever Bytes is expected.
    operator Bytes() const { return bytes; }
};

// Writes into a fresh stream, so the result holds only this variant's encoding.
Bytes Write(const Variant& v, bool withSignature = false) {
    io::MemoryStream s;
    WriteVariantToStream(v, s, withSignature);
    return s.Bytes();
}

// position, when given, receives how far the reader got, so tests can check that every encoded
// byte was used and no more.
Variant Read(const Bytes& bytes, bool withSignature = false, std::int64_t* position = nullptr) {
    io::MemoryStream s(bytes);
    Variant v = Variant::FromInt32(99); // must be cleared
    ReadVariantFromStream(s, v, withSignature);
    if (position)
        *position = s.Position();
    return v;
}

// Each bound is {element count, lower bound}, as the golden bytes show: {{2, -1}} is written as
// low -1, high 0. Values are put by linear storage index, not by subscript.
Variant Array(VARTYPE type, std::vector<SafeArrayBound> bounds, std::vector<Variant> storageOrder) {
    SafeArray a(type, std::move(bounds));
    for (std::size_t i = 0; i < storageOrder.size(); ++i)
        a.PutAt(i, storageOrder[i]);
    return Variant::FromArray(std::move(a));
}

Variant I4(std::int32_t v) {
    return Variant::FromInt32(v);
}

// 2 x 3 array of variants, element (i, j) = 10 * i + j, built in storage order.
Variant TwoByThree() {
    // With the first index fastest, the storage order 0, 10, 1, 11, 2, 12 puts 10 * i + j at (i,
    // j).
    return Array(VT_VARIANT, {{2, 0}, {3, 0}}, {I4(0), I4(10), I4(1), I4(11), I4(2), I4(12)});
}

// One-element arrays of variants nested `depth` times around an integer.
Variant Nested(int depth) {
    Variant v = I4(1);
    for (int i = 0; i < depth; ++i)
        v = Array(VT_VARIANT, {{1, 0}}, {v});
    return v;
}

} // namespace

TEST(VariantStream, GoldenBytesAndRoundTrip) {
    Variant intTarget = I4(0x01020304);
    Variant stringTarget = Variant::FromUtf8("ab");
    struct Case {
        const char* name;
        Variant value;
        Bytes bytes;
        std::optional<Variant> readBack = std::nullopt; // when reading gives another variant
    };
    const Case cases[] = {
        {"null", Variant::Null(), Enc().I32(1)},
        {"empty", Variant(), Enc().I32(0)},
        {"double", Variant::FromDouble(1.5), Enc().I32(5).Raw({0, 0, 0, 0, 0, 0, 0xF8, 0x3F})},
        {"string", stringTarget, Enc().I32(8).I32(2).Raw({0x61, 0, 0x62, 0})},
        {"empty string", Variant::FromUtf8(""), Enc().I32(8).I32(0)},
        {"bool", Variant::FromBool(true), Enc().I32(11).I16(-1)},
        {"currency", Variant::FromCurrency(15000), Enc().I32(6).Raw({0x98, 0x3A, 0, 0, 0, 0, 0, 0})},
        {"byte", Variant::FromByte(0xAB), Enc().I32(17).Raw({0xAB})},
        {"error", Variant::FromError(-2147352572), Enc().I32(10).Raw({0x04, 0x00, 0x02, 0x80})},
        // The signed byte has no stored value bytes: it goes out as a small integer.
        {"signed byte", Variant::FromInt8(-5), Enc().I32(2).I16(-5), Variant::FromInt16(-5)},
        {"typed reference", Variant::RefTo(intTarget), Enc().I32(0x4003).I32(0x01020304), intTarget},
        {"variant reference", Variant::RefToVariant(stringTarget),
         Enc().I32(0x4000).I32(8).I32(2).Raw({0x61, 0, 0x62, 0}), stringTarget},
        {"byte array", Array(VT_UI1, {{5, 0}}, {I4(1), I4(2), I4(3), I4(4), I4(5)}),
         Enc().I32(0x2011).I32(1).I32(0).I32(4).I32(5).Raw({1, 2, 3, 4, 5})},
        // Block arrays keep storage order: first index fastest.
        {"2-D small integer array", Array(VT_I2, {{2, 1}, {2, 0}}, {I4(1), I4(2), I4(3), I4(4)}),
         Enc().I32(0x2002).I32(2).I32(1).I32(0).I32(2).I32(1).I32(8).I16(1).I16(2).I16(3).I16(4)},
        // Variant arrays walk the last index fastest: (0,0) (0,1) (0,2) (1,0) (1,1) (1,2).
        {"2-D variant array", TwoByThree(),
         Enc()
             .I32(0x200C)
             .I32(2)
             .I32(0)
             .I32(0)
             .I32(1)
             .I32(2)
             .I32(3)
             .I32(0)
             .I32(3)
             .I32(1)
             .I32(3)
             .I32(2)
             .I32(3)
             .I32(10)
             .I32(3)
             .I32(11)
             .I32(3)
             .I32(12)},
        {"string array", Array(VT_BSTR, {{2, -1}}, {Variant::FromUtf8("x"), Variant::FromUtf8("")}),
         Enc().I32(0x2008).I32(1).I32(-1).I32(0).I32(1).Raw({'x', 0}).I32(0)},
        {"signed byte array", Array(VT_I1, {{2, 0}}, {I4(-1), I4(7)}),
         Enc().I32(0x2010).I32(1).I32(0).I32(1).I32(2).I16(-1).I32(2).I16(7)},
        // An empty dimension leaves nothing to store, whatever the other bounds.
        {"empty 2-D array", Variant::FromArray(SafeArray(VT_R8, {{0, 0}, {0x7FFFFFFF, 0}})),
         Enc().I32(0x2005).I32(2).I32(0).I32(0).I32(-1).I32(0x7FFFFFFE).I32(0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Write(c.value), c.bytes);
        std::int64_t position = 0;
        // Where readBack is set, the value read back differs from the one written: a signed byte
        // comes back as a small integer, and a reference comes back as its target.
        EXPECT_EQ(Read(c.bytes, false, &position), c.readBack.value_or(c.value));
        EXPECT_EQ(position, static_cast<std::int64_t>(c.bytes.size()));

        const Bytes signed_ = Write(c.value, true);
        // The signed form is a fixed four-byte prefix followed by the unsigned encoding unchanged.
        EXPECT_EQ(Bytes(signed_.begin(), signed_.begin() + 4), (Bytes{0xDB, 0x53, 0x6F, 0x0D}));
        EXPECT_EQ(Bytes(signed_.begin() + 4, signed_.end()), c.bytes);
        // Reading with the signature flag must undo the prefix and give the same value as the
        // unsigned read.
        EXPECT_EQ(Read(signed_, true), c.readBack.value_or(c.value));
    }
}

TEST(VariantStream, OlderRecordsWithValuelessSignedBytesStillRead) {
    // [signed byte (no value bytes), 7] as older writers stored it.
    const Bytes old = Enc().I32(0x200C).I32(1).I32(0).I32(1).I32(16).I32(3).I32(7);
    std::int64_t position = 0;
    const Variant v = Read(old, false, &position);
    EXPECT_EQ(position, static_cast<std::int64_t>(old.size()));
    // The valueless signed byte reads as zero and uses no bytes, so the next element still lines
    // up at its type code.
    EXPECT_EQ(v.Array().Get(std::array{0}), Variant::FromInt8(0));
    EXPECT_EQ(v.Array().Get(std::array{1}), I4(7));
}

// Writing checks types before any bytes go out. A nested element reports its own code, not the
// array's, as the last case shows.
TEST(VariantStream, UnsupportedTypesAndSignature) {
    struct Case {
        Variant value;
        const char* message;
    };
    const Case cases[] = {
        {Variant::FromDispatch(nullptr), "Unsupported variant type: 0009"},
        {Variant::FromUnknown(nullptr), "Unsupported variant type: 000D"},
        {Variant::FromInt64(1), "Unsupported variant type: 0014"},
        {Variant::FromUInt32(1), "Unsupported variant type: 0013"},
        {Variant::FromArray(SafeArray(VT_I8, {{1, 0}})), "Unsupported variant type: 2014"},
        {Array(VT_VARIANT, {{1, 0}}, {Variant::FromDispatch(nullptr)}), "Unsupported variant type: 0009"},
    };
    for (const auto& c : cases) {
        try {
            Write(c.value);
            ADD_FAILURE() << "written: " << c.message;
        } catch (const UnsupportedVariantTypeError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }

    // Reading one is damage, like any other record that cannot be right.
    try {
        // A lone dispatch type code gives the same message as writing one, but as
        // DamagedRecordError.
        Read(Enc().I32(VT_DISPATCH));
        ADD_FAILURE() << "dispatch read";
    } catch (const io::DamagedRecordError& e) {
        EXPECT_STREQ(e.what(), "Unsupported variant type: 0009");
    }

    try {
        // The prefix differs from the written signature only in its last byte, and that alone is
        // enough to fail.
        Read(Enc().Raw({0xDB, 0x53, 0x6F, 0x0E}).I32(1), true);
        ADD_FAILURE() << "signature accepted";
    } catch (const OleSysError& e) {
        EXPECT_STREQ(e.what(), "数据已损坏，无法读取。");
    }
}

TEST(VariantStream, NestingIsBounded) {
    Bytes chain;
    // Each pass puts another 0x4000 reference code in front, so chain is kMaxVariantNesting
    // reference codes with nothing after them.
    for (int i = 0; i < kMaxVariantNesting; ++i)
        chain = Enc().I32(0x4000).Append(chain);
    // Exactly kMaxVariantNesting references followed by integer 5 are read. One more reference
    // code throws, so the limit counts reference levels.
    EXPECT_EQ(Read(Enc().Append(chain).I32(3).I32(5)), I4(5));
    EXPECT_THROW(Read(Enc().I32(0x4000).Append(chain).I32(3).I32(5)), io::DamagedRecordError);

    // Array nesting shares the same bound on writing. kMaxVariantNesting levels round trip, and
    // one more throws length_error.
    EXPECT_EQ(Read(Write(Nested(kMaxVariantNesting))), Nested(kMaxVariantNesting));
    EXPECT_THROW(Write(Nested(kMaxVariantNesting + 1)), std::length_error);

    Variant self;
    // The variant refers to itself, and writing it still ends in length_error.
    self = Variant::RefToVariant(self);
    EXPECT_THROW(Write(self), std::length_error);
}

// Each case must fail with some io::StreamError. Any other std::exception, or no exception at all,
// fails the test.
TEST(VariantStream, HostileBytesFailCleanly) {
    const Bytes deepChain = [] {
        Enc e;
        // A 100000-deep reference chain must be refused by the nesting bound.
        for (int i = 0; i < 100000; ++i)
            e.I32(0x4000);
        return e.I32(1).bytes;
    }();
    const Bytes deepArrays = [] {
        Enc e;
        for (int i = 0; i < 1000; ++i)
            e.I32(0x200C).I32(1).I32(0).I32(0);
        return e.I32(1).bytes;
    }();
    // Each level claims as many elements as the bytes left can hold.
    const Bytes wideNestedArrays = [] {
        Enc e;
        // Each level gives bounds 0..1000. The 4000 trailing zero bytes are 1000 four-byte codes
        // of type 0, so a length check at a single level can pass while the nesting as a whole
        // cannot be complete.
        for (int i = 0; i < 40; ++i)
            e.I32(0x200C).I32(1).I32(0).I32(1000);
        return e.Repeat(0, 4000).bytes;
    }();

    struct Case {
        const char* name;
        Bytes bytes;
    };
    // The cases cover element counts and byte sizes that the remaining bytes cannot back, bound
    // products that overflow, bad dimension counts, types that cannot be read, type codes with
    // bits set outside the known flags, and elements of the wrong type inside typed arrays.
    const Case cases[] = {
        {"huge string count", Enc().I32(8).I32(0x7FFFFFFF).Raw({'a', 0})},
        {"string count past the end", Enc().I32(8).I32(3).Raw({'a', 0, 'b', 0})},
        {"huge string array", Enc().I32(0x2008).I32(1).I32(0).I32(0x7FFFFFFE).I32(1)},
        {"huge variant array", Enc().I32(0x200C).I32(1).I32(0).I32(0x7FFFFFFE).I32(1).I32(1)},
        {"variant array longer than its bytes", Enc().I32(0x200C).I32(1).I32(0).I32(9).I32(1).I32(1).I32(1)},
        {"byte size larger than bounds", Enc().I32(0x2011).I32(1).I32(0).I32(4).I32(6).Repeat(1, 6)},
        {"byte size smaller than bounds", Enc().I32(0x2011).I32(1).I32(0).I32(4).I32(4).Repeat(1, 8)},
        {"negative byte size", Enc().I32(0x2003).I32(1).I32(0).I32(0).I32(-4).Repeat(1, 8)},
        {"byte size past the end", Enc().I32(0x2011).I32(1).I32(0).I32(0x7FFFFFFE).I32(0x7FFFFFFF).Repeat(1, 8)},
        {"bounds product overflows", Enc()
                                         .I32(0x2005)
                                         .I32(3)
                                         .I32(0)
                                         .I32(0)
                                         .I32(0)
                                         .I32(0x7FFFFFFE)
                                         .I32(0x7FFFFFFE)
                                         .I32(0x7FFFFFFE)
                                         .I32(0)
                                         .Repeat(1, 8)},
        // An empty dimension leaves no elements, but the others are bounded too.
        {"empty last dimension after huge ones",
         Enc().I32(0x2005).I32(4).Repeat(0, 16).I32(0x7FFFFFFE).I32(0x7FFFFFFE).I32(0x7FFFFFFE).I32(-1).I32(0)},
        {"empty first dimension before huge ones",
         Enc().I32(0x2005).I32(4).Repeat(0, 16).I32(-1).I32(0x7FFFFFFE).I32(0x7FFFFFFE).I32(0x7FFFFFFE).I32(0)},
        {"empty string array with huge dimensions",
         Enc().I32(0x2008).I32(4).Repeat(0, 16).I32(0x7FFFFFFE).I32(0x7FFFFFFE).I32(0x7FFFFFFE).I32(-1)},
        {"empty variant array with huge dimensions",
         Enc().I32(0x200C).I32(4).Repeat(0, 16).I32(0x7FFFFFFE).I32(-1).I32(0x7FFFFFFE).I32(0x7FFFFFFE)},
        {"full-range bounds", Enc().I32(0x2011).I32(1).I32(INT32_MIN).I32(INT32_MAX).I32(0)},
        {"high below low - 1", Enc().I32(0x2011).I32(1).I32(5).I32(2).I32(0)},
        {"negative dimension count", Enc().I32(0x2011).I32(-1).I32(0).I32(0).I32(0)},
        {"zero dimensions", Enc().I32(0x200C).I32(0).I32(0)},
        {"huge dimension count", Enc().I32(0x2011).I32(0x7FFFFFFF).I32(0).I32(0).I32(0)},
        {"deep reference chain", deepChain},
        {"deep arrays of variants", deepArrays},
        {"wide nested arrays", wideNestedArrays},
        {"dispatch", Enc().I32(9)},
        {"unknown interface", Enc().I32(0x400D)},
        {"bare variant", Enc().I32(12)},
        {"bare variant reference", Enc().I32(0x400C).I32(1)},
        {"type 15", Enc().I32(15)},
        {"64-bit integer", Enc().I32(20).Repeat(0, 8)},
        {"high type code", Enc().I32(0x0FFF)},
        {"bits beyond the flags", Enc().I32(0x00010003).I32(0)},
        {"negative type", Enc().I32(-1)},
        {"array of dispatch", Enc().I32(0x2009).I32(1).I32(0).I32(-1)},
        {"array of empty", Enc().I32(0x2000).I32(1).I32(0).I32(-1)},
        {"array of 64-bit integers", Enc().I32(0x2014).I32(1).I32(0).I32(0).I32(8).Repeat(0, 8)},
        {"signed byte array element out of range", Enc().I32(0x2010).I32(1).I32(0).I32(0).I32(3).I32(1000)},
        {"error array with a string element", Enc().I32(0x200A).I32(1).I32(0).I32(0).I32(8).I32(0)},
    };
    // Only the type of the exception is checked here, not its message.
    for (const auto& c : cases) {
        try {
            Read(c.bytes);
            ADD_FAILURE() << "accepted: " << c.name;
        } catch (const io::StreamError&) {
        } catch (const std::exception& e) {
            ADD_FAILURE() << c.name << ": unexpected " << e.what();
        }
    }
}

// Each value is written, then every proper prefix of its bytes is read back, both with and without
// the signature.
TEST(VariantStream, TruncationAtEveryOffsetFailsCleanly) {
    Variant stringTarget = Variant::FromUtf8("xyz");
    const Variant values[] = {
        Variant::FromUtf8("ab"),
        Variant::FromDouble(1.5),
        TwoByThree(),
        Array(VT_UI1, {{3, 0}}, {I4(1), I4(2), I4(3)}),
        Array(VT_BSTR, {{2, 0}}, {Variant::FromUtf8("p"), Variant::FromUtf8("qr")}),
        Array(VT_VARIANT, {{2, 0}}, {Nested(3), Variant::RefToVariant(stringTarget)}),
    };
    for (const Variant& value : values) {
        for (const bool withSignature : {false, true}) {
            const Bytes whole = Write(value, withSignature);
            // Cut 0 is the empty input. Cuts inside the signature are included, and the whole
            // length is left out.
            for (std::size_t cut = 0; cut < whole.size(); ++cut) {
                EXPECT_THROW(
                    Read(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)), withSignature),
                    io::StreamError)
                    << VarTypeName(value.Type()) << " cut at " << cut;
            }
        }
    }
}

TEST(VariantStream, MemoryStreamAndByteArray) {
    io::MemoryStream empty;
    Variant v = I4(1);
    // An empty stream becomes Null, replacing the integer that v held before.
    MemoryStreamToVariant(empty, v);
    EXPECT_TRUE(v.IsNull());
    io::MemoryStream out(Bytes{9, 9});
    // Writing Null empties the target: the two bytes it held are gone.
    VariantToMemoryStream(v, out);
    EXPECT_EQ(out.Size(), 0);

    io::MemoryStream source(Bytes{1, 2, 3});
    source.Seek(2);
    // The source was moved to position 2, yet all three bytes are converted, so the conversion
    // starts from the beginning of the stream.
    MemoryStreamToVariant(source, v);
    EXPECT_EQ(v, Array(VT_UI1, {{3, 0}}, {I4(1), I4(2), I4(3)}));

    VariantToMemoryStream(v, out);
    EXPECT_EQ(out.Bytes(), (Bytes{1, 2, 3}));
    // After writing, the stream position is at the end of the new content.
    EXPECT_EQ(out.Position(), 3);

    // Only a one-dimensional byte array is a stream's content.
    const Variant notBytes[] = {
        Array(VT_I4, {{2, 0}}, {I4(1), I4(2)}),
        Variant::FromArray(SafeArray(VT_UI1, {{2, 0}, {2, 0}})),
        TwoByThree(),
    };
    // Each bad value must raise VariantConversionError naming the one-dimensional byte array as
    // the target type.
    for (const Variant& bad : notBytes) {
        try {
            VariantToMemoryStream(bad, out);
            ADD_FAILURE() << VarTypeName(bad.Type());
        } catch (const VariantConversionError& e) {
            EXPECT_EQ(e.To(), VT_ARRAY | VT_UI1);
        }
    }
    // A failed conversion leaves the target stream's earlier content as it was.
    EXPECT_EQ(out.Bytes(), (Bytes{1, 2, 3}));
}
