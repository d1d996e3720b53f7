/*
 * Puts a starter library back in three steps, each of which can be undone. First the pristine file
 * is copied into a temporary file in the target's own folder. Then whatever holds the target name
 * is renamed to a free set-aside name. Finally the copy is renamed onto the target. If that last
 * rename fails, the set-aside entry is renamed back and the QTemporaryFile removes the copy.
 */
#include "database/LibraryRestore.h"

#include "files/ShellFiles.h"

#include <QFile>
#include <QTemporaryFile>

namespace zor::app {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxAsideNames = 100;

TLibraryRestore Failed(QString error) {
    return {.restored = false, .setAside = {}, .error = std::move(error)};
}

QString Text(const fs::path& path) {
    return QString::fromStdString(path.string());
}

bool Exists(const fs::path& path) {
    std::error_code error;
    // Uses symlink_status, so a dangling link still counts as existing and is put aside rather
    // than overwritten.
    return fs::exists(fs::symlink_status(path, error));
}

// Copies source into the new temporary file; false, with error set, when it cannot.
bool CopyBeside(const QString& source, QTemporaryFile& copy, QString& error) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Cannot read %1: %2").arg(source, in.errorString());
        return false;
    }
    if (!copy.open()) {
        error = QStringLiteral("Cannot write beside %1: %2").arg(copy.fileTemplate(), copy.errorString());
        return false;
    }
    constexpr qint64 kChunk = 1 << 20;
    while (!in.atEnd()) {
        const QByteArray bytes = in.read(kChunk);
        if (bytes.isEmpty() && in.error() != QFileDevice::NoError) {
            error = QStringLiteral("Cannot read %1: %2").arg(source, in.errorString());
            return false;
        }
        if (copy.write(bytes) != bytes.size()) {
            error = QStringLiteral("Cannot write %1: %2").arg(copy.fileName(), copy.errorString());
            return false;
        }
    }
    if (!copy.flush()) {
        error = QStringLiteral("Cannot write %1: %2").arg(copy.fileName(), copy.errorString());
        return false;
    }
    // The copy takes the source's permissions; the result of setting them is not checked, so a
    // failure here does not fail the copy.
    copy.setPermissions(in.permissions());
    return true;
}

// Renames target to the first free "<name>.set-aside", "<name>.set-aside-2", ...
// A rename never replaces what is there, so a name taken meanwhile is passed over.
fs::path PutAside(const fs::path& target) {
    for (int n = 1; n <= kMaxAsideNames; ++n) {
        fs::path aside = target;
        aside += n == 1 ? std::string(".set-aside") : ".set-aside-" + std::to_string(n);
        if (ShellRenameFile(Text(target), Text(aside)))
            return aside;
        // A failed rename onto a name that is free means the target itself cannot be moved, and
        // further names would not help; only a taken name moves on to the next one.
        if (!Exists(aside))
            return {};
    }
    return {};
}

} // namespace

TLibraryRestore RestoreStarterLibrary(const fs::path& dataFolder, const fs::path& pristineFolder, TLibraryFile file) {
    const fs::path source = pristineFolder / LibraryFileName(file);
    const fs::path target = dataFolder / LibraryFileName(file);
    std::error_code error;
    if (!fs::is_regular_file(source, error))
        return Failed(QStringLiteral("The starter library %1 is missing too.").arg(Text(source)));
    // Data/ itself may be what went missing.
    fs::create_directories(target.parent_path(), error);
    if (error)
        return Failed(QStringLiteral("Cannot make the folder %1: %2")
                          .arg(Text(target.parent_path()), QString::fromStdString(error.message())));
    // QTemporaryFile replaces XXXXXX with a unique part, so the copy lands in the same folder as
    // the target under a name no other file uses.
    QTemporaryFile copy(Text(target) + QStringLiteral(".XXXXXX.tmp"));
    QString copyError;
    if (!CopyBeside(Text(source), copy, copyError))
        return Failed(copyError);
    fs::path aside;
    if (Exists(target)) {
        aside = PutAside(target);
        if (aside.empty())
            return Failed(QStringLiteral("Cannot put %1 aside.").arg(Text(target)));
    }
    if (!ShellRenameFile(copy.fileName(), Text(target))) {
        if (!aside.empty())
            ShellRenameFile(Text(aside), Text(target));
        return Failed(QStringLiteral("Cannot move the starter library into %1.").arg(Text(target)));
    }
    // The copy is now the target, so auto-removal must be turned off; otherwise the library itself
    // would be deleted when copy goes out of scope.
    copy.setAutoRemove(false);
    return {.restored = true, .setAside = aside, .error = {}};
}

} // namespace zor::app
