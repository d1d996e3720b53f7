/*
 * Parses language file text once into a map keyed by lower-case "section\nkey", which Find, Has,
 * Read and ReadInteger look up. FromFile reads at most kMaxBytes and hands the text to FromText;
 * Open goes through LanguageFilePath, whose folder a TLanguageFolderScope may replace for as long
 * as it lives.
 */
#include "language/LanguageFile.h"

#include "com/CreateInstance.h"
#include "ini/IniFile.h"
#include "ini/IniText.h"

#include <algorithm>
#include <fstream>

namespace zor::app {

namespace fs = std::filesystem;

namespace {

// Lowers only ASCII A to Z, so the bytes of UTF-8 letters pass unchanged.
void AppendLower(std::string& out, std::string_view text) {
    const std::size_t at = out.size();
    out.resize(at + text.size());
    std::transform(text.begin(), text.end(), out.begin() + static_cast<std::ptrdiff_t>(at),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
}

// For " Main " and "Title" gives "main\ntitle"; a parsed section or key cannot contain a newline,
// so no two pairs can collide.
std::string MapKey(std::string_view section, std::string_view key) {
    std::string result;
    result.reserve(section.size() + key.size() + 1);
    AppendLower(result, ini::TrimBlanks(section));
    result.push_back('\n');
    AppendLower(result, ini::TrimBlanks(key));
    return result;
}

fs::path& FolderOverride() {
    static fs::path folder;
    return folder;
}

} // namespace

TLanguageFile TLanguageFile::FromText(std::string_view text) {
    TLanguageFile file;
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    // At most one entry per line.
    file.values_.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    std::string section;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t newline = text.find('\n', pos);
        if (newline == std::string_view::npos)
            newline = text.size();
        std::string_view line = text.substr(pos, newline - pos);
        pos = newline + 1;
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        line = ini::TrimBlanks(line);
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            section.clear();
            // Without a closing ']' the count is huge and substr keeps the rest of the line, so
            // "[Menu" names section "menu".
            AppendLower(section, ini::TrimBlanks(line.substr(1, line.find(']') - 1)));
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            continue;
        std::string_view value = ini::TrimBlanks(line.substr(equals + 1));
        // One pair of matching quotes comes off: a value 'Hi' gives Hi, while a value with unlike
        // quotes at its ends stays whole.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        // Keys before any section header fall under the empty section.
        std::string key = section;
        key.push_back('\n');
        AppendLower(key, ini::TrimBlanks(line.substr(0, equals)));
        std::string stored;
        stored.reserve(value.size());
        for (char c : value)
            if (c != '\0')
                stored.push_back(c);
        // A section is recorded only when a key is stored under it, so a header with no keys
        // counts for nothing in HasSection.
        file.sections_.insert(section);
        // try_emplace keeps an existing value, so the first occurrence of a key wins.
        file.values_.try_emplace(std::move(key), std::move(stored));
    }
    return file;
}

TLanguageFile TLanguageFile::FromFile(const fs::path& path) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    std::ifstream in(path, std::ios::binary);
    // A size error or a file that does not open answers an empty file, whose reads all give
    // defaults.
    if (ec || !in)
        return {};
    std::string text(static_cast<std::size_t>(std::min<std::uintmax_t>(size, kMaxBytes)), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Cut to what was read, in case the file yields fewer bytes than its size said.
    text.resize(static_cast<std::size_t>(in.gcount()));
    return FromText(text);
}

TLanguageFile TLanguageFile::Open(const QString& languageName) {
    const fs::path path = LanguageFilePath(languageName);
    return path.empty() ? TLanguageFile{} : FromFile(path);
}

const std::string* TLanguageFile::Find(std::string_view section, std::string_view key) const {
    const auto found = values_.find(MapKey(section, key));
    return found == values_.end() ? nullptr : &found->second;
}

bool TLanguageFile::HasSection(std::string_view section) const {
    std::string lowered;
    AppendLower(lowered, ini::TrimBlanks(section));
    return sections_.contains(lowered);
}

bool TLanguageFile::Has(std::string_view section, std::string_view key) const {
    return Find(section, key) != nullptr;
}

QString TLanguageFile::Read(std::string_view section, std::string_view key, const QString& defaultValue) const {
    const std::string* value = Find(section, key);
    return value ? QString::fromUtf8(*value) : defaultValue;
}

QString TLanguageFile::Read(const TLanguageKey& key) const {
    // A blank value is a damaged one: the key's own text serves instead.
    const QString fallback = QString::fromUtf8(key.fallback.data(), static_cast<qsizetype>(key.fallback.size()));
    const QString value = Read(key.section, key.key, fallback);
    // For a value of only blanks, trimmed() is empty and the fallback is returned.
    return value.trimmed().isEmpty() ? fallback : value;
}

int TLanguageFile::ReadInteger(std::string_view section, std::string_view key, int defaultValue) const {
    const std::string* value = Find(section, key);
    if (!value)
        return defaultValue;
    // A value that does not parse gives the default too.
    return ini::ParseInteger(*value).value_or(defaultValue);
}

fs::path LanguageFolder() {
    const fs::path& folder = FolderOverride();
    return folder.empty() ? com::DataFolder() / "Language" : folder;
}

fs::path LanguageFilePath(const QString& languageName) {
    // Only the ten names, in any case: the name comes from a settings file
    // and must not steer the path elsewhere.
    for (std::string_view name : kLanguageNames)
        if (languageName.compare(QLatin1StringView(name.data(), static_cast<qsizetype>(name.size())),
                                 Qt::CaseInsensitive) == 0)
            return LanguageFolder() / (std::string(name) + ".ini");
    return {};
}

// Saves the current override and restores it on destruction, so scopes nest when destroyed in
// reverse order.
TLanguageFolderScope::TLanguageFolderScope(fs::path folder) : previous_(std::move(FolderOverride())) {
    FolderOverride() = std::move(folder);
}

TLanguageFolderScope::~TLanguageFolderScope() {
    FolderOverride() = std::move(previous_);
}

} // namespace zor::app
