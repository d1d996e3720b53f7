#pragma once

#include <QString>

namespace zor::app {

// Moves a file or a folder with its contents to the desktop's trash, with its
// trash information, without asking. False when it cannot be trashed; then
// nothing is deleted.
bool DeleteToRecycleBin(const QString& path);

// Renames a file or a folder within its folder: newPath must name the same
// folder as oldPath, and no existing item is ever replaced. False, with
// nothing changed, otherwise or when the rename fails.
bool ShellRenameFile(const QString& oldPath, const QString& newPath);

// Puts a file aside within its folder, under stem + extension, or under
// stem + " (n)" + extension with the first n up to tries whose name is free;
// never replaces a file. The new path, or empty when it stays where it was.
QString RenameAside(const QString& path, const QString& stem, const QString& extension, int tries);

} // namespace zor::app
