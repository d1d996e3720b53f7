#pragma once

#include "skin/Seam.h"

#include <QString>
#include <QStringList>

#include <filesystem>

namespace zor::app {

// What the programs ask of the desktop. Programs are started by path with
// their arguments, never through a command interpreter.
class IShell {
public:
    virtual ~IShell() = default;
    // Opens a document with the desktop's default application.
    virtual bool OpenDocument(const QString& path) = 0;
    virtual bool StartProgram(const std::filesystem::path& program, const QStringList& arguments) = 0;
    virtual bool MoveToTrash(const QString& path) = 0;
    // Renames a file or folder within its folder, never over an existing one.
    virtual bool RenameFile(const QString& oldPath, const QString& newPath);
    // Starts this program again by its own path in the code folder.
    virtual bool RestartThis() = 0;
};

// The real one is defined with the seam.
template <>
IShell*& TSeamScope<IShell>::Slot();

inline IShell& Shell() {
    return TSeamScope<IShell>::Current();
}

// Sets the shell for as long as the scope lives.
using TShellScope = TSeamScope<IShell>;

} // namespace zor::app
