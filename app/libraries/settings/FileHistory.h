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
// duplicates: a path opened twice is listed twice. The list is never a reason
// not to start: one that cannot be read or created works in memory only.
class TFileHistory {
public:
    // Loads folder's FileHistory.txt, creating it empty when it is missing.
    // maxEntries answers the list's length when a path is added.
    TFileHistory(const std::filesystem::path& folder, std::function<int()> maxEntries);

    // Puts path first; when the list is full, the last entry goes (one only).
    void AddFile(const QString& path);
    // The entry as stored, and its file-name part. Raise std::out_of_range.
    QString GetFilePath(int index) const;
    QString GetFileName(int index) const;
    int Count() const { return static_cast<int>(entries_.size()); }

    // Why the list lives in memory only, in the system's words; empty when
    // it was read from its file (or the file created), which Save then updates.
    const QString& Unkept() const { return unkept_; }

    // Adds the paths added since the load, in their order, to the list as the
    // file holds it now, under the lock of its folder, so that the paths
    // another program added meanwhile stay. Lines end in CR LF; the file is
    // replaced through a temporary file. Writes nothing when nothing was added
    // or the list is unkept. Raises FileHistoryError, naming the file, when it
    // cannot read or write it.
    void Save();

    const std::filesystem::path& File() const { return file_; }

private:
    std::filesystem::path file_;
    std::function<int()> maxEntries_;
    QStringList entries_;
    QStringList added_; // oldest first
    QString unkept_;
};

} // namespace zor::app
