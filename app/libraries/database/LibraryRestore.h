#pragma once

#include "database/LibrarySchema.h"

#include <QString>

#include <filesystem>

namespace zor::app {

// What taking a starter library file back did.
struct TLibraryRestore {
    bool restored = false;
    std::filesystem::path setAside; // where the entry in its place went; empty when there was none
    QString error;                  // why nothing changed
};

// Copies the file of pristineFolder (which holds Data/ as the build wrote it)
// beside the library file of dataFolder, puts whatever is in the file's place
// aside under a free name ending in ".set-aside", and moves the copy in. A
// file, folder or link is put aside as it is, never followed or deleted; when
// a step fails, everything is left as it was.
TLibraryRestore RestoreStarterLibrary(const std::filesystem::path& dataFolder,
                                      const std::filesystem::path& pristineFolder, TLibraryFile file);

} // namespace zor::app
