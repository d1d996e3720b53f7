#include "exchange/files/SaveFileStream.h"

#include "exchange/files/ExportError.h"

namespace zor {

TSaveFileStream::TSaveFileStream(const QString& fileName) : file_(fileName) {
    if (!file_.open(QIODevice::WriteOnly))
        Fail("create");
}

TSaveFileStream::~TSaveFileStream() {
    if (file_.isOpen())
        file_.cancelWriting();
}

std::size_t TSaveFileStream::Read(void*, std::size_t) {
    return 0;
}

void TSaveFileStream::Write(const void* buffer, std::size_t n) {
    const char* bytes = static_cast<const char*>(buffer);
    while (n > 0) {
        const qint64 written = file_.write(bytes, static_cast<qint64>(n));
        if (written <= 0)
            Fail("write");
        bytes += written;
        n -= static_cast<std::size_t>(written);
    }
}

std::int64_t TSaveFileStream::Position() const {
    return file_.pos();
}

void TSaveFileStream::Seek(std::int64_t position) {
    if (!file_.seek(position))
        Fail("seek in");
}

std::int64_t TSaveFileStream::Size() const {
    return file_.size();
}

void TSaveFileStream::SetSize(std::int64_t size) {
    if (!file_.resize(size))
        Fail("resize");
}

void TSaveFileStream::Commit() {
    if (!file_.commit())
        Fail("write");
}

void TSaveFileStream::Fail(const char* doing) const {
    throw TExportError(std::string("Cannot ") + doing + " the file " + file_.fileName().toStdString() + ": " +
                       file_.errorString().toStdString());
}

} // namespace zor
