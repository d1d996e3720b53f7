#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zor::app {

// A listed file's place, relative to the install folder ('/' separated).
struct TFileInfo {
    std::string fileName;
    std::string folder; // without a trailing separator; empty at the top
};

// A listed file as the server describes it.
struct TWebFileInfo {
    std::string folder;
    std::string fileName;
    std::string date;  // "yyyy-mm-dd hh:nn"
    std::string third; // shown in the log
    bool skip = false;
    bool addFile = false; // from "AddFile": fetched only when missing
    // Both are needed before a file is fetched; nullopt/empty when the line has none.
    std::optional<std::uint64_t> size;
    std::string sha256;

    std::string RelativePath() const { return folder.empty() ? fileName : folder + '/' + fileName; }
};

// A Version.ini entry kept across its replacement.
struct TVersionInfo {
    std::string section;
    std::string key;
    std::string value;
};

// The server's file list (TmpVersion.ini) as read.
struct TUpdateList {
    std::vector<TFileInfo> files;       // one per listed file, in list order
    std::vector<TWebFileInfo> webFiles; // the same order
    std::string iniFileVersion;         // "FileVersion" / "IniFileVersion"
    std::vector<TVersionInfo> keep;     // "VersionInfo": section and key, no value yet
};

inline constexpr std::size_t kMaxListBytes = 1024 * 1024;
inline constexpr int kMaxListCount = 10000;
inline constexpr std::uint64_t kMaxFileSize = 4ull * 1024 * 1024 * 1024;

// Reads the list. A list over 1 MB, a count over 10,000 or below 0, a size
// over 4 GB or a line that is malformed, or whose path could leave the
// install folder, refuses the whole list: nothing is answered and why says
// which line and what is wrong.
std::optional<TUpdateList> ReadUpdateList(std::string_view text, std::string* why);

// Where the listed files live: data files under the install folder, programs
// and shared libraries in the code folder.
struct TUpdateFolders {
    std::filesystem::path install;
    std::filesystem::path code;

    std::filesystem::path LocalFile(const TWebFileInfo& file) const;
};

// Which listed files need an update. Sets each file's skip flag and, when
// Version.ini differs by "IniFileVersion", reads the current values of the
// kept entries from the local Version.ini. Answers -1 when a "FileInfo" file
// is missing, 1 when some present file is to be updated, else 0. In database
// mode the symbol database is left to the database update count.
int CheckFilesToUpdate(const TUpdateFolders& folders, TUpdateList& list, bool databaseMode, int databaseUpdates);

// "Yes" to the all-current question: every file (but the symbol database in
// database mode) is fetched.
void FetchEveryFile(TUpdateList& list, bool databaseMode);

// Writes the kept entries back into a replaced Version.ini.
void WriteKeptEntries(const std::filesystem::path& versionIni, const std::vector<TVersionInfo>& keep);

} // namespace zor::app
