#pragma once

#include "io/Stream.h"

#include <QString>

#include <memory>
#include <string>

namespace zor {

// The stream every file is saved through, drawings and exports alike: it
// writes a temporary file beside the target, which Commit renames over the
// target, so a failed or abandoned save leaves an existing file as it was and
// no partial file behind. The data is not forced to the disk before the
// rename: a save of a hundred megabytes must not wait for the disk. A
// symbolic link is followed; the file keeps the permissions of the file it
// replaces. Failures throw TSaveError naming the file.
// The temporary file is locked until it is renamed, so a successful Commit
// can tell what a killed save left ("<target>.<number>.tmp", unlocked, ours)
// from another save of the same target still under way, and removes it.
// Writes at the end go into a buffer of its own, lent as the window from the
// first write on; once a write to the file fails, every later write, seek and
// Commit fail too, so a record writer that takes a part's failure for the
// content's cannot carry on past lost bytes.
class TSaveFileStream : public io::Stream {
public:
    explicit TSaveFileStream(const QString& fileName);
    // Without Commit the temporary file is removed.
    ~TSaveFileStream() override;

    std::size_t Read(void* buffer, std::size_t n) override;
    void Write(const void* buffer, std::size_t n) override;
    void Seek(std::int64_t position) override;
    std::int64_t Size() const override;
    void SetSize(std::int64_t size) override;

    void Commit();

    // For writers that open the file by name (a PDF printer); they must have
    // closed it before Commit.
    const std::string& TemporaryFileName() const { return temporary_; }

protected:
    std::int64_t PositionOutsideWindow() const override;

private:
    bool LockTemporary();
    void Unlock();
    void RemoveStaleTemporaries() const;
    // The bytes written into the window, not yet in the file.
    std::size_t Buffered() const { return cursor_ ? static_cast<std::size_t>(cursor_ - windowBase_) : 0; }
    void Lend();
    void Flush();
    void WriteThrough(const std::uint8_t* bytes, std::size_t n);
    void CheckWritable() const;
    void Discard();
    [[noreturn]] void Fail(const char* doing, int error) const;

    QString fileName_;
    std::string target_;
    std::string temporary_;
    int fd_ = -1;
    int lock_ = -1; // the temporary file opened again, holding its lock
    std::int64_t position_ = 0; // the file's offset, before the buffered bytes
    int error_ = 0;             // of the write that failed; 0 while none has
    std::unique_ptr<std::uint8_t[]> buffer_;
};

} // namespace zor
