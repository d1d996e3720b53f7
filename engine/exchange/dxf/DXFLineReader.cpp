#include "exchange/dxf/DXFLineReader.h"

#include "exchange/dxf/DXFError.h"

#include <cerrno>
#include <cstring>
#include <system_error>

namespace zor {

namespace {

constexpr std::size_t kBufferSize = 256 * 1024;
// Behind the bytes read, so that the quick scan may read a word beyond them.
constexpr std::size_t kRoom = 8;
// Far beyond any line a DXF writer makes; a longer one is damage.
constexpr std::size_t kMaxLineLength = 16 * 1024 * 1024;

} // namespace

TDXFLineReader::TDXFLineReader(const std::string& fileName) : fileName_(fileName), buffer_(kBufferSize + kRoom) {
    file_ = std::fopen(fileName.c_str(), "rb");
    if (!file_)
        throw std::system_error(errno, std::generic_category(), "Cannot open " + fileName);
    Rewind();
}

TDXFLineReader::~TDXFLineReader() {
    std::fclose(file_);
}

void TDXFLineReader::Rewind() {
    if (std::fseek(file_, 0, SEEK_END) != 0)
        throw std::system_error(errno, std::generic_category(), "Cannot read " + fileName_);
    size_ = std::ftell(file_);
    std::rewind(file_);
    begin_ = end_ = 0;
    eof_ = false;
    skipLF_ = false;
    consumed_ = 0;
}

// Moves what is left to the front and reads more behind it.
bool TDXFLineReader::Fill() {
    if (eof_)
        return false;
    if (begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    const std::size_t got = std::fread(buffer_.data() + end_, 1, kBufferSize - end_, file_);
    if (got == 0) {
        if (std::ferror(file_))
            throw std::system_error(EIO, std::generic_category(), "Cannot read " + fileName_);
        eof_ = true;
        return false;
    }
    end_ += got;
    return true;
}

std::string_view TDXFLineReader::Peek(std::size_t count) {
    while (end_ - begin_ < count && Fill()) {
    }
    return std::string_view(buffer_.data() + begin_, std::min(count, end_ - begin_));
}

void TDXFLineReader::Skip(std::size_t count) {
    const std::size_t n = Peek(count).size();
    begin_ += n;
    consumed_ += static_cast<std::int64_t>(n);
}

// Lines that end beyond the quick scan, beyond the buffer or after a CR at
// its end.
bool TDXFLineReader::ReadLongLine(std::string_view& line) {
    if (skipLF_) {
        skipLF_ = false;
        if (!Peek(1).empty() && buffer_[begin_] == '\n')
            Skip(1);
    }
    long_.clear();
    bool any = false;
    for (;;) {
        if (begin_ == end_ && !Fill()) {
            if (!any)
                return false;
            line = long_;
            return true;
        }
        any = true;
        const char* start = buffer_.data() + begin_;
        const std::size_t available = end_ - begin_;
        const char* stop = static_cast<const char*>(std::memchr(start, '\n', available));
        const char* cr =
            static_cast<const char*>(std::memchr(start, '\r', stop ? std::size_t(stop - start) : available));
        if (cr)
            stop = cr;
        if (!stop) {
            // The line goes on beyond the buffer.
            if (long_.size() + available > kMaxLineLength)
                throw TDXFError();
            long_.append(start, available);
            consumed_ += static_cast<std::int64_t>(available);
            begin_ = end_;
            continue;
        }
        const std::size_t length = static_cast<std::size_t>(stop - start);
        begin_ += length + 1;
        consumed_ += static_cast<std::int64_t>(length + 1);
        if (*stop == '\r')
            skipLF_ = true;
        if (long_.empty()) {
            line = std::string_view(start, length);
        } else {
            long_.append(start, length);
            line = long_;
        }
        return true;
    }
}

} // namespace zor
