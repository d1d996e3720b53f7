/*
 * Takes an exclusive flock on the file's folder, or on "." for a bare name, through a directory
 * descriptor kept open until destruction. On failure it records errno and the failing step and
 * leaves fd_ at -1.
 */
#include "ini/FolderLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace zor::ini {

FolderLock::FolderLock(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
        error_ = errno;
        failure_ = "cannot open its folder";
        return;
    }
    // A signal during the wait only restarts it.
    while (::flock(fd_, LOCK_EX) != 0) {
        if (errno == EINTR)
            continue;
        error_ = errno;
        failure_ = "cannot lock its folder";
        ::close(fd_);
        fd_ = -1;
        return;
    }
}

FolderLock::~FolderLock() {
    if (fd_ >= 0)
        ::close(fd_);
}

} // namespace zor::ini
