/*
 * Replaces a file's contents with a single rename. The bytes go to a temporary file beside the
 * file, named after this process, which is then renamed over it, and every failure removes the
 * temporary file again. The caller gets the failing step and its errno back as a value, not as an
 * exception.
 */
#include "io/FileReplace.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zor::io {

namespace {

// The name is this process's own: anything found there is a leftover of a
// process that had the same number, or was put there; either goes.
int CreateExclusively(const std::filesystem::path& temp) {
    // At most two tries. An existing name is unlinked once and the create repeated; a failed
    // unlink returns -1 with unlink's errno, and a second EEXIST sets errno explicitly.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // O_CREAT with O_EXCL fails on any existing entry, a symbolic link included, so nothing
        // already at the name is ever opened.
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST || ::unlink(temp.c_str()) != 0)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t wrote = ::write(fd, bytes.data(), bytes.size());
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0) {
            // A write of zero bytes would loop forever; it is reported as ENOSPC so the caller
            // still has an error number.
            if (wrote == 0)
                errno = ENOSPC;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(wrote));
    }
    return true;
}

} // namespace

std::filesystem::path TemporaryFileOf(const std::filesystem::path& file) {
    std::filesystem::path temp = file;
    // For "Version.ini" in process 1234 this gives "Version.ini.tmp1234".
    temp += ".tmp" + std::to_string(::getpid());
    return temp;
}

std::optional<ReplaceFailure> ReplaceFile(const std::filesystem::path& file, std::string_view bytes,
                                          std::optional<mode_t> mode) {
    const std::filesystem::path temp = TemporaryFileOf(file);
    const std::string tempName = temp.filename().string();
    const int fd = CreateExclusively(temp);
    if (fd < 0)
        return ReplaceFailure{"cannot create " + tempName, errno};
    const auto failed = [&](std::string step) {
        // errno is saved before close and unlink, which may overwrite it.
        const int error = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return ReplaceFailure{std::move(step), error};
    };
    if (!WriteAll(fd, bytes))
        return failed("cannot write " + tempName);
    if (mode && ::fchmod(fd, *mode) != 0)
        return failed("cannot set the permissions of " + tempName);
    // Errors of delayed writes can surface only at close, so its result decides whether the file
    // is replaced.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        return ReplaceFailure{"cannot write " + tempName, error};
    }
    // rename replaces the name itself, a link there included, and it is reached only once every
    // byte is in the temporary file.
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        return ReplaceFailure{"cannot replace it", error};
    }
    return std::nullopt;
}

} // namespace zor::io
