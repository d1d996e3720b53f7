#pragma once

#include <QDateTime>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zor::app {

// Set when a downloaded program, library or database waits in the staging
// folder; the main window asks to restart then.
extern bool GUpdatePending;

// A verified download that waits for the next start.
struct TStagedFile {
    std::string target; // as the list names it, '/' separated
    std::uint64_t size = 0;
    std::string sha256;
    QDateTime time; // the listed date, or invalid
};

// The folder under the data folder that holds staged files and their list.
// Nothing is ever loaded or run from it.
std::filesystem::path StagingFolder(const std::filesystem::path& dataFolder);

// Moves a verified download into the staging folder and adds it to the list
// (a later download of the same target replaces the earlier one). Answers
// false, with the reason, when the target is no code or database file or the
// file cannot be kept.
bool StageFile(const std::filesystem::path& dataFolder, const std::filesystem::path& download,
               const TStagedFile& file, std::string* why = nullptr);

// The staged files in list order; empty when nothing is staged.
std::vector<TStagedFile> StagedFiles(const std::filesystem::path& dataFolder);

struct TApplyResult {
    std::vector<std::string> applied; // targets now in place
    std::vector<std::string> failed;  // target and reason, left as they were
};

// Puts every staged file in place, to be called at start before the control
// loads and the databases open, and at shutdown: each file is checked against
// its size and SHA-256 again and renamed into place, code only into
// com::CodeFolder() and databases into the data folder. A file that fails is
// dropped, never retried from the same bytes. The staging folder is removed.
TApplyResult ApplyStagedUpdates(const std::filesystem::path& dataFolder);
// The same with the code folder given, for tests.
TApplyResult ApplyStagedUpdates(const std::filesystem::path& dataFolder, const std::filesystem::path& codeFolder);

} // namespace zor::app
