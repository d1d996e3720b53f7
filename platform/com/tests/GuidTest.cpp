/*
 * Tests GUID text parsing and printing, the 16-byte stream form, the optional read that rewinds
 * when it does not match, and ordering and hashing for use as container keys.
 */
#include "com/Guid.h"
#include "io/MemoryStream.h"

#include <gtest/gtest.h>

#include <set>
#include <unordered_set>

using namespace zor;
using com::GUID;

namespace {

// Every byte differs from every other, so any byte out of place changes the value.
const GUID kSample{0x00112233, 0x4455, 0x6677, {0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}};

} // namespace

TEST(Guid, ParsesEitherCaseAndPrintsUpperCase) {
    const char* forms[] = {"{00112233-4455-6677-8899-AABBCCDDEEFF}", "{00112233-4455-6677-8899-aabbccddeeff}"};
    for (const char* text : forms) {
        EXPECT_EQ(GUID::Parse(text), kSample) << text;
        EXPECT_EQ(GUID::Parse(text).ToString(), "{00112233-4455-6677-8899-AABBCCDDEEFF}");
    }
    EXPECT_EQ(com::GUID_NULL.ToString(), "{00000000-0000-0000-0000-000000000000}");
}

TEST(Guid, BadStringsAreRejected) {
    // Besides the labelled cases, a space where a digit belongs and a sign before the first digit
    // are refused.
    const char* bad[] = {
        "",
        "00112233-4455-6677-8899-AABBCCDDEEFF",    // no braces
        "{00112233-4455-6677-8899-AABBCCDDEEF}",   // one digit short
        "{00112233-4455-6677-8899-AABBCCDDEEFF0}", // one digit long
        "{00112233-4455-6677-8899AAABBCCDDEEFF}",  // dash missing
        "{0011223-34455-6677-8899-AABBCCDDEEFF}",  // dash misplaced
        "{00112233-4455-6677-8899-AABBCCDDEEFG}",  // not hex
        "{00112233-4455-6677-8899-AABBCCDDEE F}",
        "{+0112233-4455-6677-8899-AABBCCDDEEFF}",
    };
    for (const char* text : bad) {
        EXPECT_FALSE(GUID::TryParse(text)) << text;
        // TryParse reports failure with an empty result, Parse with GuidFormatError, for the same
        // inputs.
        EXPECT_THROW(GUID::Parse(text), com::GuidFormatError) << text;
    }
}

TEST(Guid, StreamBytesUseWindowsLayout) {
    io::MemoryStream s;
    com::WriteGuid(kSample, s);
    // Data1, Data2 and Data3 come out least significant byte first, and the last eight bytes come
    // out in order.
    const std::vector<std::uint8_t> expected = {0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66,
                                                0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
    EXPECT_EQ(s.Bytes(), expected);
    s.Seek(0);
    EXPECT_EQ(com::ReadGuid(s), kSample);
}

TEST(Guid, ReadOptionalGuidStepsBackExactlyWhatItRead) {
    io::MemoryStream s;
    s.WriteInt32(7); // something before the GUID
    com::WriteGuid(kSample, s);
    s.WriteInt32(42);

    // The stream holds 4 + 16 + 4 = 24 bytes; a match consumes the 16 and leaves the position at
    // 20.
    s.Seek(4);
    EXPECT_TRUE(com::ReadOptionalGuid(s, kSample));
    EXPECT_EQ(s.Position(), 20);

    const GUID other{0x00112233, 0x4455, 0x6677, {0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0x00}};
    s.Seek(4);
    // Differing only in the last byte is enough to return false and restore the position to 4.
    EXPECT_FALSE(com::ReadOptionalGuid(s, other));
    EXPECT_EQ(s.Position(), 4);

    // Fewer than 16 bytes left: whatever arrived is given back.
    s.Seek(12);
    // From 12 only 12 of the 24 bytes remain.
    EXPECT_FALSE(com::ReadOptionalGuid(s, kSample));
    EXPECT_EQ(s.Position(), 12);
    s.Seek(s.Size());
    EXPECT_FALSE(com::ReadOptionalGuid(s, kSample));
    EXPECT_EQ(s.Position(), s.Size());
}

TEST(Guid, OrderingAndHashServeAsKeys) {
    const GUID a = GUID::Parse("{00000001-0000-0000-0000-000000000000}");
    const GUID b = GUID::Parse("{00000000-0000-0000-0000-000000000001}");
    // b has the larger last byte, but its Data1 of 0 is below a's 1.
    EXPECT_LT(b, a); // Data1 decides first
    std::set<GUID> ordered{a, b, a};
    std::unordered_set<GUID> hashed{a, b, a, kSample};
    EXPECT_EQ(ordered.size(), 2u);
    EXPECT_EQ(hashed.size(), 3u);
    EXPECT_TRUE(hashed.count(kSample));
}
