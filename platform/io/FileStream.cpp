/*
 * Buffers reads and writes on a POSIX descriptor through one 64 KiB buffer, which holds either
 * read-ahead or not-yet-written bytes as buffered_ records. The buffer is exposed through the
 * cursor_, readEnd_ and writeEnd_ window that SetWindow sets. Direct transfers use pread and
 * pwrite at position_, so the descriptor's own offset plays no part. Each change between reading
 * and writing, and each direct transfer, calls Flush first, so pending bytes reach the file before
 * anything else touches it. size_ is the file size as last known and grows with each direct write.
 */
#include "io/FileStream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zor::io {

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

int OpenFlags(FileStream::Mode mode) {
    switch (mode) {
    case FileStream::Mode::Read: return O_RDONLY;
    case FileStream::Mode::Create: return O_RDWR | O_CREAT | O_TRUNC;
    case FileStream::Mode::ReadWrite: return O_RDWR;
    }
    return O_RDONLY;
}

} // namespace

FileStream::FileStream(const std::string& path, Mode mode) : path_(path), writable_(mode != Mode::Read) {
    // Create truncates an existing file, while ReadWrite needs the file to exist already.
    fd_ = ::open(path.c_str(), OpenFlags(mode) | O_CLOEXEC, 0666);
    if (fd_ < 0)
        throw StreamError("Cannot open file \"" + path + "\": " + std::strerror(errno));
    struct stat status {};
    // On a failed fstat the descriptor is closed here, because a constructor that throws gets no
    // destructor call.
    if (::fstat(fd_, &status) != 0) {
        const int error = errno;
        ::close(fd_);
        throw StreamError("Cannot open file \"" + path + "\": " + std::strerror(error));
    }
    size_ = status.st_size;
}

FileStream::~FileStream() {
    try {
        // A destructor must not throw, so a failed final write is dropped at this point.
        Flush();
    } catch (const StreamError&) {
        // Reported only to a caller of Flush.
    }
    ::close(fd_);
}

std::int64_t FileStream::Size() const {
    if (buffered_ == Buffered::Written)
        return std::max(size_, bufferStart_ + (readEnd_ - buffer_.get()));
    return size_;
}

std::size_t FileStream::ReadIn(std::uint8_t* bytes, std::size_t n, std::int64_t at) {
    std::size_t got = 0;
    while (got < n) {
        const ssize_t r = ::pread(fd_, bytes + got, n - got, at + static_cast<std::int64_t>(got));
        if (r < 0 && errno == EINTR)
            continue;
        // Both the end of the file and a read error other than EINTR stop the loop, so the count
        // returned may be short of n.
        if (r <= 0)
            break;
        got += static_cast<std::size_t>(r);
    }
    return got;
}

void FileStream::WriteOut(const std::uint8_t* bytes, std::size_t n, std::int64_t at) {
    if (!writable_)
        throw StreamWriteError();
    std::size_t put = 0;
    while (put < n) {
        const ssize_t w = ::pwrite(fd_, bytes + put, n - put, at + static_cast<std::int64_t>(put));
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            throw StreamWriteError();
        put += static_cast<std::size_t>(w);
    }
    // size_ only grows, by whatever the write reached past the old end.
    size_ = std::max(size_, at + static_cast<std::int64_t>(n));
}

void FileStream::Flush() {
    if (buffered_ == Buffered::Nothing)
        return;
    // The position is taken while the window is still open and kept in position_, so the next
    // direct transfer starts where the cursor stood.
    const std::int64_t position = Position();
    if (buffered_ == Buffered::Written) {
        const auto n = static_cast<std::size_t>(readEnd_ - buffer_.get());
        // Whatever happens, the bytes are not written twice.
        buffered_ = Buffered::Nothing;
        position_ = position;
        CloseWindow();
        WriteOut(buffer_.get(), n, bufferStart_);
        return;
    }
    buffered_ = Buffered::Nothing;
    position_ = position;
    CloseWindow();
}

void FileStream::MakeBuffer() {
    // Not zeroed: only bytes read or written are ever lent.
    if (!buffer_)
        buffer_ = std::make_unique_for_overwrite<std::uint8_t[]>(kBufferSize);
}

void FileStream::FillBuffer() {
    Flush();
    MakeBuffer();
    // At or past the end nothing is read, which leaves an empty window.
    const std::size_t got = position_ < size_ ? ReadIn(buffer_.get(), kBufferSize, position_) : 0;
    buffered_ = Buffered::Read;
    bufferStart_ = position_;
    std::uint8_t* start = buffer_.get();
    // Not writable in place: writes take the slow way, which drops the read-ahead.
    SetWindow(bufferStart_, start, start, start + got, start, bufferStart_ + static_cast<std::int64_t>(got) == size_);
}

void FileStream::StartWriting() {
    Flush();
    MakeBuffer();
    buffered_ = Buffered::Written;
    bufferStart_ = position_;
    std::uint8_t* start = buffer_.get();
    SetWindow(bufferStart_, start, start, start, start + kBufferSize, bufferStart_ >= size_);
}

std::size_t FileStream::Read(void* buffer, std::size_t n) {
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::size_t got = 0;
    if (buffered_ != Buffered::Nothing && readEnd_ > cursor_) {
        got = std::min(n, static_cast<std::size_t>(readEnd_ - cursor_));
        std::memcpy(out, cursor_, got);
        cursor_ += got;
    }
    if (got == n)
        return got;
    Flush();
    // A remainder of 64 KiB or more bypasses the buffer and goes straight into the caller's
    // memory.
    if (n - got >= kBufferSize) {
        const std::size_t more = ReadIn(out + got, n - got, position_);
        position_ += static_cast<std::int64_t>(more);
        return got + more;
    }
    FillBuffer();
    // After a refill the copy may still be short at the end of the file: with 30 bytes buffered
    // and 100 asked for, up to 70 more come from the new buffer, fewer if the file ends first.
    const std::size_t more = std::min(n - got, static_cast<std::size_t>(readEnd_ - cursor_));
    std::memcpy(out + got, cursor_, more);
    cursor_ += more;
    return got + more;
}

void FileStream::Write(const void* buffer, std::size_t n) {
    if (n == 0)
        return;
    if (!writable_)
        throw StreamWriteError();
    const auto* in = static_cast<const std::uint8_t*>(buffer);
    // The quick path needs a written buffer with room for all n bytes; a read buffer or a full one
    // is flushed first.
    if (buffered_ != Buffered::Written || writeEnd_ - cursor_ < static_cast<std::ptrdiff_t>(n)) {
        Flush();
        if (n >= kBufferSize) {
            WriteOut(in, n, position_);
            position_ += static_cast<std::int64_t>(n);
            return;
        }
        StartWriting();
    }
    std::memcpy(cursor_, in, n);
    cursor_ += n;
    // readEnd_ keeps the furthest byte written, so an overwrite after a Seek back does not shrink
    // what Flush will write.
    readEnd_ = std::max(readEnd_, cursor_);
}

void FileStream::Seek(std::int64_t position) {
    if (position < 0)
        throw StreamError("Seek failed in \"" + path_ + "\"");
    if (buffered_ != Buffered::Nothing) {
        // Within what is buffered, only the cursor moves; a written buffer
        // keeps no gap.
        const std::int64_t offset = position - bufferStart_;
        // With bufferStart_ 1000 and 200 bytes buffered, a seek to 1200 only moves the cursor,
        // while a seek to 1201 flushes.
        if (offset >= 0 && offset <= readEnd_ - buffer_.get()) {
            cursor_ = buffer_.get() + offset;
            return;
        }
        Flush();
    }
    position_ = position;
}

void FileStream::SetSize(std::int64_t size) {
    // Flushing first keeps pending buffered bytes from landing after the truncation and growing
    // the file again.
    Flush();
    if (size < 0 || ::ftruncate(fd_, size) != 0)
        throw StreamWriteError();
    size_ = size;
    // A position beyond the new size is pulled back to the new end.
    position_ = std::min(position_, size);
}

} // namespace zor::io
