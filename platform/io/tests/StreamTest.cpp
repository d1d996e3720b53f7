/*
 * Runs the memory and file streams through the same operations and checks them against a plain
 * vector-backed reference stream at every step. Separate cases cover the count guard, zero fill
 * after a seek past the end, failed opens, a file kept across reopenings, and random reads over a
 * file opened only for reading.
 */
#include "support/TempFolder.h"
#include "io/FileStream.h"
#include "io/MemoryStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

using namespace zor::io;

namespace {

void ExerciseStream(Stream& s) {
    // 4 + 8 + 2 bytes, so the size is 14.
    s.WriteInt32(0x01020304);
    s.WriteDouble(1.5);
    s.WriteInt16(-2);
    EXPECT_EQ(s.Size(), 14);
    // Back to the int16 at offset 12.
    s.SeekBy(-2);
    EXPECT_EQ(s.ReadInt16(), -2);
    s.Seek(0);
    EXPECT_EQ(s.ReadUInt8(), 0x04); // little-endian
    s.Seek(0);
    EXPECT_EQ(s.ReadInt32(), 0x01020304);
    EXPECT_EQ(s.ReadDouble(), 1.5);
    // Twelve of the 14 bytes have been read, so a 4-byte read must throw.
    EXPECT_EQ(s.Remaining(), 2);
    EXPECT_THROW(s.ReadInt32(), StreamReadError);
    // The position after the failed read isn't pinned, but it is at most 14, so the target is
    // negative.
    EXPECT_THROW(s.SeekBy(-100), StreamError);
    s.SetSize(4);
    EXPECT_EQ(s.Size(), 4);
    // Only a bound is checked, since the cut moved a position left by the failed read.
    EXPECT_LE(s.Position(), 4);
}

} // namespace

TEST(Stream, MemoryAndFileBehaveAlike) {
    MemoryStream memory;
    ExerciseStream(memory);

    const zor::test::TempFolder folder("zor_stream");
    const auto path = folder / "stream_test.bin";
    {
        // Scoped so the file is closed before the folder goes.
        FileStream file(path.string(), FileStream::Mode::Create);
        ExerciseStream(file);
    }
}

TEST(Stream, RequireAvailableGuardsCounts) {
    // 24 zero bytes: exactly one 24-byte item fits.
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
    // The empty stream has no storage, so the write goes through Write, and Grow zeroes the gap.
    s.Seek(3);
    s.WriteUInt8(7);
    // Bytes cuts the 256-byte storage back to the stream's 4 bytes.
    ASSERT_EQ(s.Bytes(), (std::vector<std::uint8_t>{0, 0, 0, 7}));
}

TEST(Stream, OpeningMissingFileThrows) {
    EXPECT_THROW(FileStream("/nonexistent/dir/file.bin", FileStream::Mode::Read), StreamError);
}

namespace {

// The plainest stream there is: what the others must agree with.
class ReferenceStream {
public:
    std::size_t Read(std::uint8_t* buffer, std::size_t n) {
        // A position past the end reads nothing.
        const std::size_t left = position_ < bytes_.size() ? bytes_.size() - position_ : 0;
        const std::size_t count = std::min(left, n);
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(position_), count, buffer);
        position_ += count;
        return count;
    }
    void Write(const std::uint8_t* buffer, std::size_t n) {
        // resize zeroes the gap left by a seek past the end.
        if (position_ + n > bytes_.size())
            bytes_.resize(position_ + n);
        std::copy_n(buffer, n, bytes_.begin() + static_cast<std::ptrdiff_t>(position_));
        position_ += n;
    }
    void Seek(std::size_t position) { position_ = position; }
    void SetSize(std::size_t size) {
        bytes_.resize(size);
        position_ = std::min(position_, size);
    }
    std::int64_t Position() const { return static_cast<std::int64_t>(position_); }
    std::int64_t Size() const { return static_cast<std::int64_t>(bytes_.size()); }
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

std::vector<std::uint8_t> FileBytes(const std::filesystem::path& path) {
    FileStream file(path.string(), FileStream::Mode::Read);
    // A fresh read-only stream, so the file's bytes are read rather than a buffer.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file.Size()));
    file.ReadBuffer(bytes.data(), bytes.size());
    return bytes;
}

} // namespace

// Values and blocks of every size (beyond the file stream's buffer too),
// reads that run off the end, seeks past it, cuts and growth, in a long
// random mix: the memory and the file stream must agree with the plainest
// stream at every step, and leave the same bytes.
TEST(Stream, MemoryAndFileAgreeWithAPlainStreamThroughARandomMix) {
    const zor::test::TempFolder folder("zor_stream");
    const auto path = folder / "stream_mix_test.bin";
    ReferenceStream reference;
    MemoryStream memory;
    {
        FileStream file(path.string(), FileStream::Mode::Create);
        Stream* const streams[] = {&memory, &file};
        // A fixed seed makes each failing step reproducible.
        std::mt19937 random(13);
        const auto pick = [&](std::size_t below) { return static_cast<std::size_t>(random() % below); };
        // The 70000-byte block is what runs beyond the file stream's buffer.
        const std::size_t blockSizes[] = {1, 3, 16, 300, 70000};
        std::vector<std::uint8_t> block(70000), got(70000), expected(70000);

        // The reference acts first, so each stream is checked against its result.
        for (int step = 0; step < 4000; ++step) {
            // Operations 0 to 9, and 10 for a peek.
            const std::size_t operation = pick(11);
            const std::size_t n = blockSizes[pick(5)];
            for (std::size_t i = 0; i < n; ++i)
                block[i] = static_cast<std::uint8_t>(random());
            const std::size_t size = static_cast<std::size_t>(reference.Size());
            // Targets reach 99 bytes past the end, so seeks and cuts also land beyond it.
            const std::size_t target = pick(size + 100);
            std::size_t expectedCount = 0;
            switch (operation) {
            case 0:
            // Cases 0 and 1 put the same 4 bytes on the streams, one as an int32 and one as a
            // block.
            case 1: reference.Write(block.data(), 4); break;
            case 2:
            // Case 3 calls the virtual Write directly, so a stream must take back its cursor
            // first.
            case 3: reference.Write(block.data(), n); break;
            case 4:
            case 5: expectedCount = reference.Read(expected.data(), n); break;
            case 6: expectedCount = reference.Read(expected.data(), 4); break;
            case 7: reference.Seek(target); break;
            // Growth is at most 40 bytes per step.
            case 8: reference.SetSize(std::min(target, size + 40)); break;
            case 9: reference.Write(block.data(), 7); break;
            default: break; // a peek
            }
            for (Stream* stream : streams) {
                SCOPED_TRACE(testing::Message() << "step " << step << (stream == &memory ? " memory" : " file"));
                switch (operation) {
                case 0: {
                    std::int32_t value;
                    std::memcpy(&value, block.data(), 4);
                    stream->WriteInt32(value);
                    break;
                }
                case 1: stream->WriteBuffer(block.data(), 4); break;
                case 2: stream->WriteBuffer(block.data(), n); break;
                case 3: stream->Write(block.data(), n); break;
                case 4:
                    ASSERT_EQ(stream->Read(got.data(), n), expectedCount);
                    ASSERT_TRUE(std::equal(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(expectedCount),
                                           expected.begin()));
                    break;
                case 5:
                    // A failed ReadBuffer must leave the position where the reference's short Read
                    // left it, as the checks after the switch require.
                    if (expectedCount == n) {
                        stream->ReadBuffer(got.data(), n);
                        ASSERT_TRUE(
                            std::equal(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(n), expected.begin()));
                    } else {
                        EXPECT_THROW(stream->ReadBuffer(got.data(), n), StreamReadError);
                    }
                    break;
                case 6:
                    if (expectedCount == 4) {
                        std::int32_t value;
                        std::memcpy(&value, expected.data(), 4);
                        ASSERT_EQ(stream->ReadInt32(), value);
                    } else {
                        // The same rule holds for a failed ReadInt32.
                        EXPECT_THROW(stream->ReadInt32(), StreamReadError);
                    }
                    break;
                case 7: stream->Seek(static_cast<std::int64_t>(target)); break;
                case 8: stream->SetSize(static_cast<std::int64_t>(std::min(target, size + 40))); break;
                case 9: {
                    // A run of fields of mixed sizes, as records write them.
                    std::uint8_t first;
                    std::int16_t second;
                    std::int32_t third;
                    std::memcpy(&first, block.data(), 1);
                    std::memcpy(&second, block.data() + 1, 2);
                    std::memcpy(&third, block.data() + 3, 4);
                    // 1 + 2 + 4 = 7 bytes, taken from the block in order, which is what the
                    // reference wrote for case 9.
                    stream->WriteValues(first, second, third);
                    break;
                }
                default: {
                    const std::int64_t at = stream->Position();
                    std::uint8_t peeked[16];
                    // The position must not move, whether or not 16 bytes are there.
                    const bool whole = stream->Peek(peeked, sizeof peeked);
                    ASSERT_EQ(stream->Position(), at);
                    ASSERT_EQ(whole, stream->Remaining() >= 16);
                    // Lent in place, the same bytes.
                    if (const std::uint8_t* inPlace = stream->PeekInPlace(sizeof peeked)) {
                        ASSERT_TRUE(std::equal(peeked, peeked + sizeof peeked, inPlace));
                    }
                    break;
                }
                }
                ASSERT_EQ(stream->Position(), reference.Position());
                ASSERT_EQ(stream->Size(), reference.Size());
                ASSERT_EQ(stream->Remaining(), std::max<std::int64_t>(0, reference.Size() - reference.Position()));
                // AtEnd is false past the end as well as before it.
                ASSERT_EQ(stream->AtEnd(), reference.Position() == reference.Size());
            }
        }
        // Bytes cuts the storage to the size before comparing.
        EXPECT_EQ(memory.Bytes(), reference.Bytes());
        // Buffered writes must reach the file before FileBytes opens it again.
        file.Flush();
        EXPECT_EQ(FileBytes(path), reference.Bytes());
        // The memory stream carries on after handing its bytes out.
        memory.Seek(memory.Size());
        memory.WriteInt32(7);
        EXPECT_EQ(memory.Bytes().size(), reference.Bytes().size() + 4);
    }
}

TEST(Stream, FileKeepsWhatWasWrittenAndKnowsItsSize) {
    const zor::test::TempFolder folder("zor_stream");
    const auto path = folder / "stream_file_test.bin";
    {
        FileStream file(path.string(), FileStream::Mode::Create);
        // 100000 int32 values make 400000 bytes.
        for (std::int32_t i = 0; i < 100000; ++i)
            file.WriteInt32(i);
        // Buffered bytes read back before they reach the file.
        file.Seek(4);
        EXPECT_EQ(file.ReadInt32(), 1);
    } // written out when the stream goes
    {
        FileStream file(path.string(), FileStream::Mode::ReadWrite);
        EXPECT_EQ(file.Size(), 400000);
        // The last value, 99999, lies at 399996.
        file.Seek(399996);
        EXPECT_EQ(file.ReadInt32(), 99999);
        // The position is 400000 after the read, so the write extends the file by 4 bytes.
        file.WriteInt32(-1);
        EXPECT_EQ(file.Size(), 400004);
    }
    FileStream file(path.string(), FileStream::Mode::Read);
    EXPECT_EQ(file.Size(), 400004);
    file.Seek(400000);
    EXPECT_EQ(file.ReadInt32(), -1);
    // A stream opened for reading refuses writes.
    EXPECT_THROW(file.WriteInt32(1), StreamWriteError);
}

// A file opened for reading, its first read from the start, the middle or
// the end: reads, peeks, skips and seeks in a random mix over a file larger
// than the buffer see the file's bytes, and reads off the end fail.
TEST(Stream, FileOpenedForReadingSeesItsBytesWhereverItReads) {
    const zor::test::TempFolder folder("zor_stream");
    const auto path = folder / "stream_read_test.bin";
    std::mt19937 random(7);
    std::vector<std::uint8_t> bytes(150000);
    for (auto& b : bytes)
        b = static_cast<std::uint8_t>(random());
    {
        FileStream file(path.string(), FileStream::Mode::Create);
        file.WriteBuffer(bytes.data(), bytes.size());
    }
    const std::size_t size = bytes.size();
    // Start, middle, three bytes before the end (so a 4-byte read runs off it), and the end
    // itself.
    for (const std::size_t firstRead : {std::size_t{0}, std::size_t{100000}, size - 3, size}) {
        SCOPED_TRACE(testing::Message() << "first read at " << firstRead);
        FileStream file(path.string(), FileStream::Mode::Read);
        file.Seek(static_cast<std::int64_t>(firstRead));
        std::size_t position = firstRead;
        const std::size_t blockSizes[] = {1, 4, 16, 300, 70000};
        std::vector<std::uint8_t> got(70000);
        for (int step = 0; step < 600; ++step) {
            const std::size_t n = blockSizes[random() % 5];
            // Zero past the end.
            const std::size_t left = position < size ? size - position : 0;
            switch (random() % 4) {
            case 0:
                if (n <= left) {
                    file.ReadBuffer(got.data(), n);
                    ASSERT_TRUE(std::equal(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(n),
                                           bytes.begin() + static_cast<std::ptrdiff_t>(position)));
                    position += n;
                } else {
                    EXPECT_THROW(file.ReadBuffer(got.data(), n), StreamReadError);
                    // Where a failed read leaves the position isn't predicted; it is taken from
                    // the stream.
                    position = static_cast<std::size_t>(file.Position());
                }
                break;
            case 1: {
                std::uint8_t peeked[16];
                ASSERT_EQ(file.Peek(peeked, sizeof peeked), left >= 16);
                if (left >= 16) {
                    ASSERT_TRUE(std::equal(peeked, peeked + 16, bytes.begin() + static_cast<std::ptrdiff_t>(position)));
                }
                break;
            }
            case 2:
                // A skip may pass the end; the position is then tracked beyond the size.
                file.Skip(n);
                position += n;
                break;
            default:
                // Seeks reach up to 49 bytes past the end.
                position = random() % (size + 50);
                file.Seek(static_cast<std::int64_t>(position));
                break;
            }
            ASSERT_EQ(file.Position(), static_cast<std::int64_t>(position));
            ASSERT_EQ(file.Size(), static_cast<std::int64_t>(size));
            ASSERT_EQ(file.AtEnd(), position == size);
        }
    }
}
