#include "settings/FileHistory.h"

#include <QFile>
#include <QSaveFile>

namespace zor::app {

namespace {

// Far beyond any list of recent files; a larger file is not read into memory.
constexpr qint64 kMaxFileSize = 16 << 20;

[[noreturn]] void Fail(const std::filesystem::path& file, const QString& why) {
    throw FileHistoryError("Cannot use the recent-files list " + file.string() + ": " + why.toStdString());
}

} // namespace

TFileHistory::TFileHistory(const std::filesystem::path& folder, std::function<int()> maxEntries)
    : file_(folder / "FileHistory.txt"), maxEntries_(std::move(maxEntries)) {
    QFile file(QString::fromStdString(file_.string()));
    // Opening for reading and writing creates a missing file and keeps a present one.
    if (!file.exists() && !file.open(QIODevice::ReadWrite))
        Fail(file_, file.errorString());
    file.close();
    if (!file.open(QIODevice::ReadOnly))
        Fail(file_, file.errorString());
    if (file.size() > kMaxFileSize)
        Fail(file_, QStringLiteral("the file is too large"));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        Fail(file_, file.errorString());
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', pos);
        const qsizetype next = end < 0 ? bytes.size() : end + 1;
        if (end < 0)
            end = bytes.size();
        if (end > pos && bytes[end - 1] == '\r')
            --end;
        entries_.append(QString::fromUtf8(bytes.mid(pos, end - pos)));
        pos = next;
    }
}

void TFileHistory::AddFile(const QString& path) {
    if (!entries_.isEmpty() && entries_.size() >= maxEntries_())
        entries_.removeLast();
    entries_.prepend(path);
}

QString TFileHistory::GetFilePath(int index) const {
    if (index < 0 || index >= entries_.size())
        throw std::out_of_range("No recent file " + std::to_string(index));
    return entries_[index];
}

QString TFileHistory::GetFileName(int index) const {
    const QString path = GetFilePath(index);
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

void TFileHistory::Save() const {
    QSaveFile file(QString::fromStdString(file_.string()));
    if (!file.open(QIODevice::WriteOnly))
        Fail(file_, file.errorString());
    for (const QString& entry : entries_) {
        file.write(entry.toUtf8());
        file.write("\r\n", 2);
    }
    if (!file.commit())
        Fail(file_, file.errorString());
}

} // namespace zor::app
