#pragma once

#include <QString>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <stdexcept>

namespace zor::app {

class FileHistoryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The recent-files list in FileHistory.txt: one path a line, newest first,
// every line an entry (an empty one too). Paths are not checked for
// duplicates: a path opened twice is listed twice.
class TFileHistory {
public:
    // Loads folder's FileHistory.txt, creating it empty when it is missing.
    // maxEntries answers the list's length when a path is added. Raises
    // FileHistoryError, naming the file, when it can be neither read nor created.
    TFileHistory(const std::filesystem::path& folder, std::function<int()> maxEntries);

    // Puts path first; when the list is full, the last entry goes (one only).
    void AddFile(const QString& path);
    // The entry as stored, and its file-name part. Raise std::out_of_range.
    QString GetFilePath(int index) const;
    QString GetFileName(int index) const;
    int Count() const { return static_cast<int>(entries_.size()); }

    // Writes the list, lines ending in CR LF, through a temporary file renamed
    // over the old one. Raises FileHistoryError when it cannot.
    void Save() const;

    const std::filesystem::path& File() const { return file_; }

private:
    std::filesystem::path file_;
    std::function<int()> maxEntries_;
    QStringList entries_;
};

} // namespace zor::app
