#include "files/ShellFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace zor::app {

namespace fs = std::filesystem;

namespace {

// The path without trailing separators, so that "folder/" names the folder.
fs::path Named(const QString& text) {
    std::string path = text.toStdString();
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

bool IsPlainName(const fs::path& name) {
    return !name.empty() && name != "." && name != "..";
}

} // namespace

bool DeleteToRecycleBin(const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || (!info.exists() && !info.isSymLink()))
        return false;
    // Qt takes the working folder for a home trash it cannot make and moves the
    // item there, so the trash is made first and its absence answers false.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty())
        return false;
    const QString trash = data + QStringLiteral("/Trash");
    if (!QFileInfo(trash).isDir()) {
        if (!QDir().mkpath(trash))
            return false;
        QFile::setPermissions(trash, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Qt only renames into a trash, never copies and deletes.
    return QFile::moveToTrash(path);
}

bool ShellRenameFile(const QString& oldPath, const QString& newPath) {
    const fs::path from = Named(oldPath);
    const fs::path to = Named(newPath);
    if (!IsPlainName(from.filename()) || !IsPlainName(to.filename()) || from.parent_path() != to.parent_path())
        return false;
    const fs::path folder = from.parent_path().empty() ? fs::path(".") : from.parent_path();
    const int dir = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return false;
    // One call that refuses an existing target: no window between a check and the rename.
    const bool renamed = ::renameat2(dir, from.filename().c_str(), dir, to.filename().c_str(), RENAME_NOREPLACE) == 0;
    ::close(dir);
    return renamed;
}

QString RenameAside(const QString& path, const QString& stem, const QString& extension, int tries) {
    const QDir folder = QFileInfo(path).dir();
    for (int n = 1; n <= tries; ++n) {
        const QString target = folder.filePath(stem + (n == 1 ? QString() : QStringLiteral(" (%1)").arg(n)) + extension);
        if (ShellRenameFile(path, target))
            return target;
        // Any other failure than a taken name is not tried again.
        if (!QFileInfo::exists(target))
            return {};
    }
    return {};
}

} // namespace zor::app
