#include "io/FileStream.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace zor::io {

FileStream::FileStream(const std::string& path, Mode mode) : path_(path) {
    const char* how = mode == Mode::Read ? "rb" : mode == Mode::Create ? "w+b" : "r+b";
    file_ = std::fopen(path.c_str(), how);
    if (!file_)
        throw StreamError("Cannot open file \"" + path + "\": " + std::strerror(errno));
}

FileStream::~FileStream() {
    if (file_)
        std::fclose(file_);
}

std::size_t FileStream::Read(void* buffer, std::size_t n) {
    return std::fread(buffer, 1, n, file_);
}

void FileStream::Write(const void* buffer, std::size_t n) {
    if (n != 0 && std::fwrite(buffer, 1, n, file_) != n)
        throw StreamWriteError();
}

std::int64_t FileStream::Position() const {
    return ftello(file_);
}

void FileStream::Seek(std::int64_t position) {
    if (position < 0 || fseeko(file_, position, SEEK_SET) != 0)
        throw StreamError("Seek failed in \"" + path_ + "\"");
}

std::int64_t FileStream::Size() const {
    const off_t here = ftello(file_);
    fseeko(file_, 0, SEEK_END);
    const off_t end = ftello(file_);
    fseeko(file_, here, SEEK_SET);
    return end;
}

void FileStream::SetSize(std::int64_t size) {
    Flush();
    if (size < 0 || ftruncate(fileno(file_), size) != 0)
        throw StreamWriteError();
    if (Position() > size)
        Seek(size);
}

void FileStream::Flush() {
    if (std::fflush(file_) != 0)
        throw StreamWriteError();
}

} // namespace zor::io
