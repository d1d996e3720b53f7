#include "exchange/files/SaveFileStream.h"

#include "exchange/files/SaveError.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zor {

namespace {

constexpr std::size_t kBufferSize = 1 << 20;
constexpr int kNameTries = 100;

// Whether name is one our saves give the temporary file of the target whose
// file name, with a dot, is prefix: prefix, a number, ".tmp".
bool IsTemporaryName(std::string_view name, std::string_view prefix) {
    constexpr std::string_view kSuffix = ".tmp";
    if (name.size() <= prefix.size() + kSuffix.size() || !name.starts_with(prefix) || !name.ends_with(kSuffix))
        return false;
    const std::string_view number = name.substr(prefix.size(), name.size() - prefix.size() - kSuffix.size());
    return std::ranges::all_of(number, [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

TSaveFileStream::TSaveFileStream(const QString& fileName) : fileName_(fileName) {
    const QFileInfo info(fileName);
    target_ = QFile::encodeName(info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath()).toStdString();
    if (info.exists() && !info.isDir() && ::access(target_.c_str(), W_OK) != 0)
        Fail("write", errno);
    // Created like any new file (the process's umask applies); a name of our
    // own making that another file holds is passed over.
    for (int i = 0; i < kNameTries && fd_ < 0; ++i) {
        temporary_ = target_ + "." + std::to_string(QRandomGenerator::global()->generate()) + ".tmp";
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno != EEXIST)
            break;
        if (fd_ >= 0 && !LockTemporary()) {
            // Another save took it for a stale one in the moment before the lock.
            ::close(fd_);
            fd_ = -1;
        }
    }
    if (fd_ < 0)
        Fail("create", errno);
}

TSaveFileStream::~TSaveFileStream() {
    Discard();
}

bool TSaveFileStream::LockTemporary() {
    // A description of its own, so that the lock outlives the written file's
    // close until the rename is done. Where no lock can be had (a file system
    // without locks) the file goes unlocked: no cleaner can lock it either.
    lock_ = ::open(temporary_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (lock_ < 0)
        return errno != ENOENT;
    if (::flock(lock_, LOCK_EX | LOCK_NB) != 0) {
        const bool taken = errno == EWOULDBLOCK;
        Unlock();
        return !taken;
    }
    struct stat written {}, named {};
    const bool ours = ::fstat(fd_, &written) == 0 && ::stat(temporary_.c_str(), &named) == 0 &&
                      written.st_ino == named.st_ino && written.st_dev == named.st_dev;
    if (!ours)
        Unlock();
    return ours;
}

void TSaveFileStream::Unlock() {
    if (lock_ >= 0)
        ::close(lock_);
    lock_ = -1;
}

void TSaveFileStream::Discard() {
    if (fd_ < 0)
        return;
    ::close(fd_);
    ::unlink(temporary_.c_str());
    fd_ = -1;
    Unlock();
}

std::size_t TSaveFileStream::Read(void*, std::size_t) {
    return 0;
}

void TSaveFileStream::CheckWritable() const {
    if (error_ != 0)
        Fail("write", error_);
    if (fd_ < 0)
        throw TSaveError("The file " + fileName_.toStdString() + " is already closed");
}

void TSaveFileStream::Lend() {
    if (!buffer_)
        buffer_ = std::make_unique_for_overwrite<std::uint8_t[]>(kBufferSize);
    // Only this save writes the temporary file: its end is where the
    // writing stopped, unless a seek went back.
    struct stat status {};
    const bool atEnd = ::fstat(fd_, &status) != 0 || position_ >= status.st_size;
    std::uint8_t* start = buffer_.get();
    SetWindow(position_, start, start, start, start + kBufferSize, atEnd);
}

void TSaveFileStream::Write(const void* buffer, std::size_t n) {
    if (n == 0)
        return;
    CheckWritable();
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    if (Buffered() + n > kBufferSize) {
        Flush();
        if (n >= kBufferSize) {
            WriteThrough(bytes, n);
            return;
        }
    }
    if (!cursor_)
        Lend();
    std::memcpy(cursor_, bytes, n);
    cursor_ += n;
    readEnd_ = cursor_;
}

void TSaveFileStream::WriteThrough(const std::uint8_t* bytes, std::size_t n) {
    CheckWritable();
    while (n > 0) {
        const ssize_t written = ::write(fd_, bytes, n);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            error_ = written < 0 ? errno : ENOSPC;
            Fail("write", error_);
        }
        bytes += written;
        n -= static_cast<std::size_t>(written);
        position_ += written;
    }
}

void TSaveFileStream::Flush() {
    const std::size_t n = Buffered();
    CloseWindow();
    if (n > 0)
        WriteThrough(buffer_.get(), n);
}

std::int64_t TSaveFileStream::PositionOutsideWindow() const {
    return position_;
}

void TSaveFileStream::Seek(std::int64_t position) {
    Flush();
    CheckWritable();
    if (position < 0 || ::lseek(fd_, position, SEEK_SET) < 0)
        Fail("seek in", position < 0 ? EINVAL : errno);
    position_ = position;
}

std::int64_t TSaveFileStream::Size() const {
    struct stat status {};
    if (::fstat(fd_, &status) != 0)
        return Position();
    return std::max<std::int64_t>(status.st_size, Position());
}

void TSaveFileStream::SetSize(std::int64_t size) {
    Flush();
    CheckWritable();
    if (size < 0 || ::ftruncate(fd_, size) != 0)
        Fail("resize", size < 0 ? EINVAL : errno);
}

void TSaveFileStream::Commit() {
    Flush();
    CheckWritable();
    struct stat existing {};
    if (::stat(target_.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
        ::fchmod(fd_, existing.st_mode & 07777);
    const int closed = ::close(fd_);
    fd_ = -1;
    const int closeError = errno;
    if (closed != 0 || ::rename(temporary_.c_str(), target_.c_str()) != 0) {
        const int error = closed != 0 ? closeError : errno;
        ::unlink(temporary_.c_str());
        Unlock();
        Fail("write", error);
    }
    Unlock();
    RemoveStaleTemporaries();
}

void TSaveFileStream::RemoveStaleTemporaries() const {
    const std::string::size_type slash = target_.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : target_.substr(0, std::max<std::size_t>(slash, 1));
    const std::string prefix = target_.substr(slash == std::string::npos ? 0 : slash + 1) + ".";
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (!IsTemporaryName(name, prefix))
            continue;
        const int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat opened {}, named {};
        // Only a file of ours that no save holds locked is left from a save that never ended.
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_ino == opened.st_ino && named.st_dev == opened.st_dev)
            ::unlinkat(dirFd, entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

void TSaveFileStream::Fail(const char* doing, int error) const {
    throw TSaveError(std::string("Cannot ") + doing + " the file " + fileName_.toStdString() + ": " +
                     std::strerror(error));
}

} // namespace zor
