/*
 * Checks the stream string format: an int32 byte count, low byte first, followed by the raw bytes.
 * Each string must read back exactly, and a negative or oversized count has a defined outcome.
 */
#include "io/MemoryStream.h"
#include "model/records/StreamUtils.h"

#include <gtest/gtest.h>

using namespace zor;

TEST(StreamString, GoldenBytesAndRoundTrip) {
    struct Case {
        std::string text;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"", {0, 0, 0, 0}},
        {"abc", {3, 0, 0, 0, 'a', 'b', 'c'}},
        {"\xE4\xB8\xAD", {3, 0, 0, 0, 0xE4, 0xB8, 0xAD}}, // kept as bytes, never re-encoded
    };
    for (const auto& c : cases) {
        io::MemoryStream s;
        WriteStreamString(c.text, s);
        EXPECT_EQ(s.Bytes(), c.bytes);
        s.Seek(0);
        EXPECT_EQ(ReadStreamString(s), c.text);
        // Reading consumes exactly the bytes that writing produced, so nothing is left unread.
        EXPECT_EQ(s.Remaining(), 0);
    }
}

// FF FF FF FF reads as -1 and gives an empty string after only the four count bytes, leaving 'x'
// unread. 0x7FFFFFFF asks for far more than the one byte left, and that is reported as damage.
TEST(StreamString, NegativeLengthIsEmptyAndHugeLengthIsDamage) {
    io::MemoryStream negative(std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 'x'});
    EXPECT_EQ(ReadStreamString(negative), "");
    EXPECT_EQ(negative.Position(), 4);

    io::MemoryStream huge(std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0x7F, 'x'});
    EXPECT_THROW(ReadStreamString(huge), io::DamagedRecordError);
}
