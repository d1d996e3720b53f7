#pragma once

#include "io/Stream.h"

#include <cstdio>
#include <string>

namespace zor::io {

// Stream over a file on disk. Open failures throw StreamError with the path.
class FileStream : public Stream {
public:
    enum class Mode {
        Read,
        Create,
        ReadWrite
    };

    FileStream(const std::string& path, Mode mode);
    ~FileStream() override;

    std::size_t Read(void* buffer, std::size_t n) override;
    void Write(const void* buffer, std::size_t n) override;
    std::int64_t Position() const override;
    void Seek(std::int64_t position) override;
    std::int64_t Size() const override;
    void SetSize(std::int64_t size) override;

    // Flushes buffered writes to the file; throws when the system refuses.
    void Flush();

private:
    std::FILE* file_ = nullptr;
    std::string path_;
};

} // namespace zor::io
