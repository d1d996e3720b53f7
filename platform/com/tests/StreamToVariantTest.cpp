/*
 * Checks that StreamToVariant turns an empty stream into Null and any other stream into a
 * one-dimensional byte array indexed from 0.
 */
#include "com/StreamToVariant.h"

#include "com/SafeArray.h"
#include "io/MemoryStream.h"

#include <gtest/gtest.h>

namespace zor::com {
namespace {

TEST(StreamToVariant, EmptyIsNullAndBytesComeFromTheStartWhateverThePosition) {
    io::MemoryStream empty;
    EXPECT_TRUE(StreamToVariant(empty).IsNull());

    io::MemoryStream stream(std::vector<std::uint8_t>{7, 8, 9});
    // The position is already at the end, yet all three bytes come back.
    stream.Seek(3);
    const Variant value = StreamToVariant(stream);
    ASSERT_TRUE(value.IsArray());
    const SafeArray& array = value.Array();
    EXPECT_EQ(array.ElementType(), VT_UI1);
    ASSERT_EQ(array.Dimensions(), 1u);
    EXPECT_EQ(array.LowBound(0), 0);
    EXPECT_EQ(array.HighBound(0), 2);
    EXPECT_EQ(std::vector<std::uint8_t>(array.Data().begin(), array.Data().end()),
              (std::vector<std::uint8_t>{7, 8, 9}));
}

} // namespace
} // namespace zor::com
