#include "io/FileStream.h"
#include "io/MemoryStream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>

using namespace zor::io;

namespace {

void ExerciseStream(Stream& s) {
    s.WriteInt32(0x01020304);
    s.WriteDouble(1.5);
    s.WriteInt16(-2);
    EXPECT_EQ(s.Size(), 14);
    s.SeekBy(-2);
    EXPECT_EQ(s.ReadInt16(), -2);
    s.Seek(0);
    EXPECT_EQ(s.ReadUInt8(), 0x04); // little-endian
    s.Seek(0);
    EXPECT_EQ(s.ReadInt32(), 0x01020304);
    EXPECT_EQ(s.ReadDouble(), 1.5);
    EXPECT_EQ(s.Remaining(), 2);
    EXPECT_THROW(s.ReadInt32(), StreamReadError);
    EXPECT_THROW(s.SeekBy(-100), StreamError);
    s.SetSize(4);
    EXPECT_EQ(s.Size(), 4);
    EXPECT_LE(s.Position(), 4);
}

} // namespace

TEST(Stream, MemoryAndFileBehaveAlike) {
    MemoryStream memory;
    ExerciseStream(memory);

    const auto path = std::filesystem::temp_directory_path() / "zor_stream_test.bin";
    {
        FileStream file(path.string(), FileStream::Mode::Create);
        ExerciseStream(file);
    }
    std::filesystem::remove(path);
}

TEST(Stream, RequireAvailableGuardsCounts) {
    MemoryStream s(std::vector<std::uint8_t>(24));
    EXPECT_NO_THROW(s.RequireAvailable(1, 24));
    EXPECT_NO_THROW(s.RequireAvailable(0, 24));
    EXPECT_THROW(s.RequireAvailable(2, 24), DamagedRecordError);
    EXPECT_THROW(s.RequireAvailable(-1, 1), DamagedRecordError);
    // A count whose product overflows must not slip through.
    EXPECT_THROW(s.RequireAvailable(INT64_MAX / 2, 24), DamagedRecordError);
}

TEST(Stream, WriteAfterSeekPastEndFillsZeros) {
    MemoryStream s;
    s.Seek(3);
    s.WriteUInt8(7);
    ASSERT_EQ(s.Bytes(), (std::vector<std::uint8_t>{0, 0, 0, 7}));
}

TEST(Stream, OpeningMissingFileThrows) {
    EXPECT_THROW(FileStream("/nonexistent/dir/file.bin", FileStream::Mode::Read), StreamError);
}
