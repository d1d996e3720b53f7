/*
 * Parses the server's update list into a TUpdateList, decides which listed files are out of date
 * against the local folders, and writes kept Version.ini entries back. ReadUpdateList splits the
 * text once into a ListSections map. ReadSection then fills files and webFiles side by side from
 * [FileInfo] and [AddFile], and [VersionInfo] supplies the section/key pairs to keep.
 * CheckFilesToUpdate sets each entry's skip flag by comparing modification times to the minute, or
 * Version.ini's IniFileVersion, and fills the kept values; FetchEveryFile can clear the flags
 * afterwards. Any bad line rejects the whole list with a reason.
 */
#include "update/UpdateList.h"

#include "ini/IniFile.h"
#include "update/UpdateFiles.h"

#include <QDateTime>
#include <QFileInfo>

#include <charconv>
#include <map>
#include <system_error>

namespace zor::app {

namespace fs = std::filesystem;

namespace {

// Strips spaces, tabs and carriage returns from both ends, so CRLF lines and padded "key = value"
// pairs read the same; an all-blank view comes back empty.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// The list read once into sections and keys (without regard to case, the
// first occurrence wins, as the settings files read), so that a long list
// costs one pass.
class ListSections {
public:
    // Each pass takes one line: blank and ';' lines are skipped, "[name]" switches the current
    // section (created on sight, so an empty section still exists), and lines before any section
    // or without '=' are dropped.
    explicit ListSections(std::string_view text) {
        std::map<std::string, std::string>* section = nullptr;
        while (!text.empty()) {
            const std::size_t end = text.find('\n');
            std::string_view line = Trim(text.substr(0, end));
            // The last line may lack '\n'; npos then consumes the rest, so the loop ends.
            text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
            if (line.empty() || line.front() == ';')
                continue;
            if (line.front() == '[') {
                const std::size_t close = line.find(']');
                // A header without ']' takes the rest of the line as its name; for "[FileInfo]"
                // close is 9, so substr(1, 8) gives "FileInfo", stored lowered as "fileinfo".
                section = &sections_[AsciiLower(Trim(line.substr(1, close == std::string_view::npos ? line.size() : close - 1)))];
                continue;
            }
            const std::size_t equals = line.find('=');
            if (!section || equals == std::string_view::npos)
                continue;
            // Only the first '=' splits, so a value may itself contain '='.
            std::string_view value = Trim(line.substr(equals + 1));
            // One matching pair of quotes is removed, so a quoted "a;b" becomes a;b; a lone or
            // mismatched quote stays part of the value.
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
                value = value.substr(1, value.size() - 2);
            // try_emplace keeps the earlier value when a key repeats.
            section->try_emplace(AsciiLower(Trim(line.substr(0, equals))), value);
        }
    }

    // Both names are lowered, so lookups ignore case; null when the section or key is absent,
    // which callers treat as the default.
    const std::string* Find(std::string_view section, std::string_view key) const {
        const auto s = sections_.find(AsciiLower(section));
        if (s == sections_.end())
            return nullptr;
        const auto k = s->second.find(AsciiLower(key));
        return k == s->second.end() ? nullptr : &k->second;
    }

private:
    std::map<std::string, std::map<std::string, std::string>> sections_;
};

// Splits at every ';' and trims each part, keeping empty ones: "a;b;" gives "a", "b" and "", and
// an empty line gives one empty field.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    while (true) {
        const std::size_t semicolon = line.find(';');
        fields.push_back(Trim(line.substr(0, semicolon)));
        if (semicolon == std::string_view::npos)
            return fields;
        line.remove_prefix(semicolon + 1);
    }
}

template <class T>
bool ParseNumber(std::string_view text, T& value) {
    // from_chars takes no leading space or '+', and no sign for unsigned types, so " 5" and "+5"
    // fail; the end check rejects "12x" and the empty check rejects "".
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// Exactly 64 hex digits in either case; the caller lowers them.
bool IsSha256(std::string_view text) {
    if (text.size() != 64)
        return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    return true;
}

// Qt format, MM month and mm minute; the same text validates listed dates and formats local file
// times, so both read like "2024-01-02 03:04".
constexpr const char* kDateFormat = "yyyy-MM-dd HH:mm";

// Reads one section's "FileName[i]" lines into the list.
bool ReadSection(const ListSections& sections, std::string_view section, bool addFile, TUpdateList& list,
                 std::string* why) {
    // Every reason starts with the section, e.g. "[AddFile] FileName[2] is missing".
    auto fail = [&](const std::string& reason) {
        *why = "[" + std::string(section) + "] " + reason;
        return false;
    };
    // An absent FileCount leaves count at 0, so the section adds nothing; FileName keys beyond the
    // count are ignored.
    int count = 0;
    if (const std::string* text = sections.Find(section, "FileCount"))
        if (!ParseNumber(std::string_view(*text), count) || count < 0 || count > kMaxListCount)
            return fail("FileCount \"" + *text + "\" is not a count from 0 to 10000");
    for (int i = 1; i <= count; ++i) {
        const std::string key = "FileName[" + std::to_string(i) + "]";
        const std::string* line = sections.Find(section, key);
        if (!line)
            return fail(key + " is missing");
        const std::vector<std::string_view> fields = Fields(*line);
        if (fields.size() < 3)
            return fail(key + " has fewer than three fields");
        std::string reason;
        const std::optional<fs::path> path = SafeRelativePath(fields[0], &reason);
        if (!path)
            return fail(key + ": " + reason);
        if (!QDateTime::fromString(QString::fromUtf8(fields[1].data(), static_cast<qsizetype>(fields[1].size())),
                                   kDateFormat)
                 .isValid())
            return fail(key + ": the date is not yyyy-mm-dd hh:nn");
        // An AddFile entry starts with skip true; CheckFilesToUpdate clears it only when the file
        // is missing locally.
        TWebFileInfo file{.folder = path->parent_path().generic_string(),
                          .fileName = path->filename().string(),
                          .date = std::string(fields[1]),
                          .third = std::string(fields[2]),
                          .skip = addFile,
                          .addFile = addFile,
                          .size = std::nullopt,
                          .sha256 = {}};
        // Older lists end after the third field; such a file is never fetched.
        if (fields.size() >= 5 && !(fields[3].empty() && fields[4].empty())) {
            std::uint64_t size = 0;
            // The limit is inclusive: exactly 4 GiB is accepted. Size and SHA-256 both empty reads
            // as an older line; one without the other fails here.
            if (!ParseNumber(fields[3], size) || size > kMaxFileSize)
                return fail(key + ": the size is not a number of bytes up to 4 GB");
            if (!IsSha256(fields[4]))
                return fail(key + ": the SHA-256 is not 64 hex digits");
            file.size = size;
            file.sha256 = AsciiLower(fields[4]);
        }
        // files and webFiles grow together, so index i names the same entry in both; [FileInfo] is
        // read before [AddFile], so its entries come first.
        list.files.push_back({.fileName = file.fileName, .folder = file.folder});
        list.webFiles.push_back(std::move(file));
    }
    return true;
}

// Exact, case-sensitive match on the '/'-joined path.
bool IsSymbolDatabase(const TWebFileInfo& file) { return file.RelativePath() == "Data/SymbolDB.sqlite"; }

} // namespace

std::optional<TUpdateList> ReadUpdateList(std::string_view text, std::string* why) {
    std::string reason;
    // Checked before parsing, so an oversized list is never split; exactly 1 MiB is accepted.
    if (text.size() > kMaxListBytes) {
        if (why)
            *why = "the list is larger than 1 MB";
        return std::nullopt;
    }
    const ListSections sections(text);
    TUpdateList list;
    // ReadSection always writes reason, so why can stay optional here; when [FileInfo] fails,
    // [AddFile] is not read.
    if (!ReadSection(sections, "FileInfo", false, list, &reason) ||
        !ReadSection(sections, "AddFile", true, list, &reason)) {
        if (why)
            *why = reason;
        return std::nullopt;
    }
    // Left empty when the list has none.
    if (const std::string* version = sections.Find("FileVersion", "IniFileVersion"))
        list.iniFileVersion = *version;
    int count = 0;
    if (const std::string* countText = sections.Find("VersionInfo", "InfoCount"))
        if (!ParseNumber(std::string_view(*countText), count) || count < 0 || count > kMaxListCount) {
            if (why)
                *why = "[VersionInfo] InfoCount \"" + *countText + "\" is not a count from 0 to 10000";
            return std::nullopt;
        }
    // Each InfoString must exist and name a non-empty section and key: "System;Key" passes,
    // "System;" fails. Values stay empty until CheckFilesToUpdate.
    for (int i = 1; i <= count; ++i) {
        const std::string* entry = sections.Find("VersionInfo", "InfoString[" + std::to_string(i) + "]");
        const std::vector<std::string_view> fields = entry ? Fields(*entry) : std::vector<std::string_view>();
        if (fields.size() < 2 || fields[0].empty() || fields[1].empty()) {
            if (why)
                *why = "[VersionInfo] InfoString[" + std::to_string(i) + "] is not section;key";
            return std::nullopt;
        }
        list.keep.push_back({.section = std::string(fields[0]), .key = std::string(fields[1]), .value = {}});
    }
    return list;
}

fs::path TUpdateFolders::LocalFile(const TWebFileInfo& file) const {
    const fs::path relative = fs::path(file.RelativePath());
    // KindOfListedFile picks the base folder; the same relative path is appended to either one.
    return (KindOfListedFile(file.RelativePath()) == TUpdateKind::Code ? code : install) / relative;
}

int CheckFilesToUpdate(const TUpdateFolders& folders, TUpdateList& list, bool databaseMode, int databaseUpdates) {
    bool missing = false;
    bool toUpdate = false;
    for (TWebFileInfo& file : list.webFiles) {
        const fs::path local = folders.LocalFile(file);
        std::error_code error;
        // The error_code overload answers false on error, so an unreadable path counts as absent.
        if (!fs::exists(local, error)) {
            if (file.addFile)
                file.skip = false;
            else
                missing = true;
            continue;
        }
        if (file.addFile)
            continue; // present: never fetched
        if (databaseMode && IsSymbolDatabase(file)) {
            // The symbol database counts neither as current nor as to update; it is fetched only
            // when databaseUpdates is non-zero.
            file.skip = databaseUpdates == 0;
            continue;
        }
        bool current = false;
        if (file.RelativePath() == "Version.ini") {
            const ini::IniFile local_ini(local);
            // Version.ini is judged by its [System] IniFileVersion against the list's; both empty
            // also counts as current.
            current = local_ini.ReadString("System", "IniFileVersion", "") == list.iniFileVersion;
            // Kept values are read only when the local file is to be replaced, while it still
            // holds the old entries.
            if (!current)
                for (TVersionInfo& entry : list.keep)
                    entry.value = local_ini.ReadString(entry.section, entry.key, "");
        } else {
            const QDateTime written = QFileInfo(QString::fromStdString(local.string())).lastModified();
            // Times compare to the minute: a file written at 03:04:59 matches a listed "2024-01-02
            // 03:04".
            current = written.toString(kDateFormat).toStdString() == Trim(file.date);
        }
        file.skip = current;
        toUpdate = toUpdate || !current;
    }
    // A missing file outranks any update found.
    if (missing)
        return -1;
    return toUpdate ? 1 : 0;
}

void FetchEveryFile(TUpdateList& list, bool databaseMode) {
    // This also clears skip on [AddFile] entries already present, so they are fetched too.
    for (TWebFileInfo& file : list.webFiles)
        if (!(databaseMode && IsSymbolDatabase(file)))
            file.skip = false;
}

void WriteKeptEntries(const fs::path& versionIni, const std::vector<TVersionInfo>& keep) {
    // Each value is written as keep holds it, which stays empty unless CheckFilesToUpdate read it.
    ini::IniFile file(versionIni);
    for (const TVersionInfo& entry : keep)
        file.WriteString(entry.section, entry.key, entry.value);
}

} // namespace zor::app
