#pragma once

#include "io/Stream.h"

#include <QSaveFile>
#include <QString>

namespace zor {

// A write-only stream into a temporary file beside the target, which Commit
// renames over the target: a failed or abandoned export leaves an existing
// file as it was and no partial file behind. Failures throw TExportError
// naming the file.
class TSaveFileStream : public io::Stream {
public:
    explicit TSaveFileStream(const QString& fileName);
    // Without Commit the temporary file is removed.
    ~TSaveFileStream() override;

    std::size_t Read(void* buffer, std::size_t n) override;
    void Write(const void* buffer, std::size_t n) override;
    std::int64_t Position() const override;
    void Seek(std::int64_t position) override;
    std::int64_t Size() const override;
    void SetSize(std::int64_t size) override;

    void Commit();

private:
    [[noreturn]] void Fail(const char* doing) const;

    QSaveFile file_;
};

} // namespace zor
