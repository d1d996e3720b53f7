#pragma once

#include <cstdint>
#include <cstdio>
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
    bool ReadLine(std::string_view& line);
    // Back to the first byte; the size is taken anew.
    void Rewind();
    // Up to count bytes from the current position, without consuming them.
    std::string_view Peek(std::size_t count);
    void Skip(std::size_t count);

    std::int64_t Size() const { return size_; }
    // Bytes handed out so far.
    std::int64_t Position() const { return consumed_; }

private:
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
