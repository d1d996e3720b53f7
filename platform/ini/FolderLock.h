#pragma once

#include <filesystem>
#include <string>

namespace zor::ini {

// An exclusive lock on the folder of a file, held while it lives; it waits
// for a program holding it. Programs that read, change and write a file of
// the folder take it around the whole change, so none loses what another
// wrote meanwhile. The folder carries the lock because the file itself is
// replaced by a rename.
class FolderLock {
public:
    explicit FolderLock(const std::filesystem::path& file);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool Held() const { return fd_ >= 0; }
    // When not held: which step failed ("cannot open its folder", "cannot
    // lock its folder") and the system's error number.
    const std::string& Failure() const { return failure_; }
    int Error() const { return error_; }

private:
    int fd_ = -1;
    int error_ = 0;
    std::string failure_;
};

} // namespace zor::ini
