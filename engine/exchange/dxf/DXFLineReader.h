#pragma once

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace zor {

// Reads a file line by line through one fixed buffer, so a file of any size
// is never held whole. A line ends at LF, CR LF or a lone CR; a last line
// without an end counts. A line longer than 16 MiB raises TDXFError.
class TDXFLineReader {
public:
    // A file that cannot be opened raises std::system_error naming it.
    explicit TDXFLineReader(const std::string& fileName);
    ~TDXFLineReader();
    TDXFLineReader(const TDXFLineReader&) = delete;
    TDXFLineReader& operator=(const TDXFLineReader&) = delete;

    // The next line without its end; valid until the next call. False at the
    // end of the file.
    bool ReadLine(std::string_view& line) {
        // Most lines of a file are short and end inside the buffer: eight
        // bytes at a time, which the room behind the buffer allows.
        if (!skipLF_) {
            const char* start = buffer_.data() + begin_;
            const std::size_t available = end_ - begin_;
            for (std::size_t offset = 0; offset < available && offset < kQuickScan; offset += 8) {
                std::uint64_t word;
                std::memcpy(&word, start + offset, sizeof word);
                const std::uint64_t ends = LineEndBytes(word);
                if (ends == 0)
                    continue;
                const std::size_t length = offset + static_cast<std::size_t>(std::countr_zero(ends)) / 8;
                std::size_t ending = 1;
                if (length >= available || (start[length] == '\r' && length + 1 == available))
                    break;
                if (start[length] == '\r')
                    ending += start[length + 1] == '\n';
                begin_ += length + ending;
                consumed_ += static_cast<std::int64_t>(length + ending);
                line = std::string_view(start, length);
                return true;
            }
        }
        return ReadLongLine(line);
    }
    // Back to the first byte; the size is taken anew.
    void Rewind();
    // Up to count bytes from the current position, without consuming them.
    std::string_view Peek(std::size_t count);
    void Skip(std::size_t count);

    std::int64_t Size() const { return size_; }
    // Bytes handed out so far.
    std::int64_t Position() const { return consumed_; }

private:
    // Bytes the quick scan of ReadLine looks at before it leaves the line to
    // ReadLongLine.
    static constexpr std::size_t kQuickScan = 64;

    // The high bit of the lowest byte of the word that is LF or CR is set
    // (bits above it may be set too); none when no byte is. Little endian.
    static std::uint64_t LineEndBytes(std::uint64_t word) {
        constexpr std::uint64_t kOnes = 0x0101010101010101;
        constexpr std::uint64_t kHighs = 0x8080808080808080;
        const auto zeroBytes = [](std::uint64_t v) { return (v - kOnes) & ~v & kHighs; };
        return zeroBytes(word ^ (kOnes * '\n')) | zeroBytes(word ^ (kOnes * '\r'));
    }

    bool ReadLongLine(std::string_view& line);
    bool Fill();

    std::FILE* file_ = nullptr;
    std::string fileName_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool eof_ = false;
    bool skipLF_ = false;
    std::int64_t size_ = 0;
    std::int64_t consumed_ = 0;
    std::string long_;
};

} // namespace zor
