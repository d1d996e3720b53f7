#pragma once

#include "update/UpdateList.h"

#include <QDateTime>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zor::app {

// Set when a downloaded program, library or database waits in a staging
// folder; the main window asks to restart then.
extern bool GUpdatePending;

// A verified download that waits for the next start.
struct TStagedFile {
    std::string target; // as the list names it, '/' separated
    std::uint64_t size = 0;
    std::string sha256;
    QDateTime time; // the listed date, or invalid
};

// The staging folder inside root: code waits in the code folder's, databases
// in the data folder's, so that who can write only the data folder cannot
// stage code. Nothing is ever loaded or run from either.
std::filesystem::path StagingFolder(const std::filesystem::path& root);

// The staging folder inside root, made when missing; nothing (and why) when
// it cannot be made or is not a folder of its own (a link is refused).
std::optional<std::filesystem::path> MakeStagingFolder(const std::filesystem::path& root,
                                                       std::string* why = nullptr);

// Moves a verified download into the staging folder of its kind (code into
// folders.code's, databases into folders.install's) and adds it to that
// folder's list (a later download of the same target replaces the earlier
// one). Answers false, with the reason, when the target is no code or
// database file or the file cannot be kept.
bool StageFile(const TUpdateFolders& folders, const std::filesystem::path& download, const TStagedFile& file,
               std::string* why = nullptr);

// The files staged in root's staging folder, in list order; empty when
// nothing is staged or the list is damaged (a list is read only up to a
// bound, so a huge one costs nothing).
std::vector<TStagedFile> StagedFiles(const std::filesystem::path& root);

struct TApplyResult {
    std::vector<std::string> applied; // targets now in place
    std::vector<std::string> failed;  // target and reason, left as they were
};

// Puts every staged file in place, to be called at start before the control
// loads and the databases open, and at shutdown: each file is checked against
// its size and SHA-256 again and renamed into place, code only from and into
// com::CodeFolder(), databases only from and into the data folder. A file
// that fails is dropped, never retried from the same bytes. The staging
// folders are removed.
TApplyResult ApplyStagedUpdates(const std::filesystem::path& dataFolder);
// The same with the code folder given, for tests.
TApplyResult ApplyStagedUpdates(const std::filesystem::path& dataFolder, const std::filesystem::path& codeFolder);

} // namespace zor::app
