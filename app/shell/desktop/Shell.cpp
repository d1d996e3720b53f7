/*
 * Backs IShell with the desktop: documents open through QDesktopServices, programs start detached
 * with QProcess, and deletion goes through DeleteToRecycleBin. Slot holds the pointer in use,
 * which starts at the one real shell; since it returns a reference, whoever holds the slot can
 * point it at another IShell.
 */
#include "Shell.h"

#include "files/ShellFiles.h"

#include "com/CreateInstance.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

#include <system_error>

namespace zor::app {

namespace {

class TDesktopShell final : public IShell {
public:
    bool OpenDocument(const QString& path) override { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }
    bool StartProgram(const std::filesystem::path& program, const QStringList& arguments) override {
        return QProcess::startDetached(QString::fromStdString(program.string()), arguments);
    }
    bool MoveToTrash(const QString& path) override { return DeleteToRecycleBin(path); }
    bool RestartThis() override {
        // The running image's own name, started from the code folder only.
        std::error_code error;
        // Only the file name of /proc/self/exe is kept, and it is looked for in the code folder;
        // if the link cannot be read, false is returned without starting anything.
        const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
        return !error && StartProgram(com::CodeFolder() / self.filename(), {});
    }
};

} // namespace

bool IShell::RenameFile(const QString& oldPath, const QString& newPath) {
    return ShellRenameFile(oldPath, newPath);
}

template <>
IShell*& TSeamScope<IShell>::Slot() {
    static TDesktopShell real;
    static IShell* current = &real;
    return current;
}

} // namespace zor::app
