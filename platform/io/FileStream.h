#pragma once

#include "io/Stream.h"

#include <memory>
#include <string>

namespace zor::io {

// Stream over a file on disk. Open failures throw StreamError with the path.
//
// Reads and writes go through a buffer of its own, which it lends as the
// window. The size is taken when the file is opened and kept by the stream:
// changes that others make to the file meanwhile are not seen.
class FileStream final : public Stream {
public:
    enum class Mode {
        Read,
        Create,
        ReadWrite
    };

    FileStream(const std::string& path, Mode mode);
    // Writes what is still buffered; a failure then goes unreported (call
    // Flush to see it).
    ~FileStream() override;

    std::size_t Read(void* buffer, std::size_t n) override;
    void Write(const void* buffer, std::size_t n) override;
    void Seek(std::int64_t position) override;
    std::int64_t Size() const override;
    void SetSize(std::int64_t size) override;

    // Writes the buffered bytes to the file; throws when the system refuses.
    void Flush();

protected:
    std::int64_t PositionOutsideWindow() const override { return position_; }

private:
    enum class Buffered {
        Nothing,
        // File bytes from bufferStart_, read ahead.
        Read,
        // Bytes to write at bufferStart_, up to the window's read end.
        Written
    };

    void FillBuffer();
    // The buffer is made on first use.
    void MakeBuffer();
    void StartWriting();
    void WriteOut(const std::uint8_t* bytes, std::size_t n, std::int64_t at);
    std::size_t ReadIn(std::uint8_t* bytes, std::size_t n, std::int64_t at);

    int fd_ = -1;
    std::string path_;
    bool writable_ = false;
    std::unique_ptr<std::uint8_t[]> buffer_;
    Buffered buffered_ = Buffered::Nothing;
    std::int64_t bufferStart_ = 0;
    // The position while nothing is buffered.
    std::int64_t position_ = 0;
    // The file's size, not counting bytes still buffered for writing.
    std::int64_t size_ = 0;
};

} // namespace zor::io
