#pragma once

#include "language/LanguageKeys.h"

#include <QString>

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace zor::app {

// One language file read and parsed once, so that translating a form costs one
// read however many keys it looks up. Sections and keys compare without
// regard to ASCII case and the first occurrence wins; a value is the text
// after the first '=', trimmed, with one pair of matching quotes removed, as
// the settings files read. A missing or unreadable file answers every default.
// Damage never stops the reading: lines that are not keys are skipped and NUL
// bytes dropped; only the first kMaxBytes of a file are read.
class TLanguageFile {
public:
    static constexpr std::size_t kMaxBytes = 16u << 20;

    TLanguageFile() = default;
    // The file of one of the ten languages in the language folder. Any other
    // name (empty, a path, a name outside the ten) opens nothing.
    static TLanguageFile Open(const QString& languageName);
    static TLanguageFile FromFile(const std::filesystem::path& file);
    static TLanguageFile FromText(std::string_view text);

    bool IsEmpty() const { return values_.empty(); }
    std::size_t Size() const { return values_.size(); }

    bool Has(std::string_view section, std::string_view key) const;
    // Whether the file has a key in section.
    bool HasSection(std::string_view section) const;
    QString Read(std::string_view section, std::string_view key, const QString& defaultValue) const;
    // The key's value, or its built-in text when the file has none or a blank one.
    QString Read(const TLanguageKey& key) const;
    int ReadInteger(std::string_view section, std::string_view key, int defaultValue) const;

private:
    const std::string* Find(std::string_view section, std::string_view key) const;

    std::unordered_map<std::string, std::string> values_; // "section\nkey" in lower case
    std::unordered_set<std::string> sections_;             // in lower case
};

// The folder of the language files: Language/ in the data folder, unless a
// test points elsewhere for the scope of a TLanguageFolderScope.
std::filesystem::path LanguageFolder();
// The file of a language's name, spelt as shipped; empty for a name outside the ten.
std::filesystem::path LanguageFilePath(const QString& languageName);

class TLanguageFolderScope {
public:
    explicit TLanguageFolderScope(std::filesystem::path folder);
    ~TLanguageFolderScope();
    TLanguageFolderScope(const TLanguageFolderScope&) = delete;
    TLanguageFolderScope& operator=(const TLanguageFolderScope&) = delete;

private:
    std::filesystem::path previous_;
};

} // namespace zor::app
