#include "settings/FileHistory.h"

#include "ini/FolderLock.h"

#include <QFile>
#include <QSaveFile>

#include <cstring>

namespace zor::app {

namespace {

// Far beyond any list of recent files; a larger file is not read into memory.
constexpr qint64 kMaxFileSize = 16 << 20;
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

[[noreturn]] void Fail(const std::filesystem::path& file, const QString& why) {
    throw FileHistoryError("Cannot use the recent-files list " + file.string() + ": " + why.toStdString());
}

QString NameOf(const std::filesystem::path& file) {
    return QString::fromStdString(file.string());
}

// The file's lines into entries (none for a missing file). False, with why,
// when it is there but cannot be read.
bool ReadEntries(const std::filesystem::path& path, QStringList& entries, QString& why) {
    entries.clear();
    QFile file(NameOf(path));
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        why = file.errorString();
        return false;
    }
    if (file.size() > kMaxFileSize) {
        why = QStringLiteral("the file is too large");
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        why = file.errorString();
        return false;
    }
    // Decoded whole, so that only the file's own byte-order mark is dropped:
    // a mark that starts a line belongs to the path.
    entries = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    if (entries.last().isEmpty())
        entries.removeLast(); // after the last line end
    for (QString& entry : entries)
        if (entry.endsWith(QLatin1Char('\r')))
            entry.chop(1);
    return true;
}

void Push(QStringList& entries, const QString& path, int maxEntries) {
    if (!entries.isEmpty() && entries.size() >= maxEntries)
        entries.removeLast();
    entries.prepend(path);
}

} // namespace

TFileHistory::TFileHistory(const std::filesystem::path& folder, std::function<int()> maxEntries)
    : file_(folder / "FileHistory.txt"), maxEntries_(std::move(maxEntries)) {
    QFile file(NameOf(file_));
    // Opening for reading and writing creates a missing file and keeps a present one.
    if (!file.exists() && !file.open(QIODevice::ReadWrite)) {
        unkept_ = file.errorString();
        return;
    }
    file.close();
    if (!ReadEntries(file_, entries_, unkept_))
        entries_.clear();
}

void TFileHistory::AddFile(const QString& path) {
    Push(entries_, path, maxEntries_());
    added_.append(path);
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

void TFileHistory::Save() {
    if (!unkept_.isEmpty() || added_.isEmpty())
        return;
    const ini::FolderLock lock(file_);
    if (!lock.Held())
        Fail(file_, QString::fromStdString(lock.Failure()) + QStringLiteral(": ") +
                        QString::fromLocal8Bit(std::strerror(lock.Error())));
    QStringList merged;
    QString why;
    if (!ReadEntries(file_, merged, why))
        Fail(file_, why);
    const int maxEntries = maxEntries_();
    for (const QString& path : added_)
        Push(merged, path, maxEntries);

    QByteArray bytes;
    // The reader takes a mark at the start of the file for the file's own.
    if (!merged.isEmpty() && merged.front().startsWith(QChar(0xFEFF)))
        bytes += kByteOrderMark;
    for (const QString& entry : merged)
        bytes += entry.toUtf8() + "\r\n";
    QSaveFile file(NameOf(file_));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        Fail(file_, file.errorString());
    entries_ = std::move(merged);
    added_.clear();
}

} // namespace zor::app
