#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zor::ini {

// A write that cannot reach the disk, or a section, key or value that cannot
// be stored on one line.
class IniError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An integer as settings files hold it: an optional sign, then decimal
// digits, or hexadecimal ones after '$' or "0x" (taken as 32 bits). Nothing
// else may follow; blanks around it are ignored.
std::optional<std::int32_t> ParseInteger(std::string_view text);

// One INI file with the profile functions' semantics. Sections and keys
// compare without regard to ASCII case and the first occurrence wins; a value
// is the text after the first '=', trimmed, with one pair of matching quotes
// removed. Lines starting with ';' are comments. A missing file or key gives
// the caller's default, and every read sees the file as it is on disk.
//
// A write replaces the key's line, or adds the key at the end of its section,
// or adds the section at the end, and keeps every other byte of the file.
// Lines written end in CR LF. Each write is read-modify-write under a lock on
// the file's folder and goes through a temporary file renamed over the file,
// so programs sharing the file never lose each other's keys and a failed
// write leaves the previous file. No link is followed on the way (one at the
// file's name is replaced by the file), and a write removes the temporary
// files that killed writers left beside the file. Texts are bytes (UTF-8 by
// convention).
class IniFile {
public:
    explicit IniFile(std::filesystem::path file);

    const std::filesystem::path& FileName() const { return file_; }

    std::string ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const;
    std::int32_t ReadInteger(std::string_view section, std::string_view key, std::int32_t defaultValue) const;
    // Any integer but 0 is true; booleans are stored as 1 and 0.
    bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;

    // Raise IniError when the file cannot be written or the text cannot be stored.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
    void WriteBool(std::string_view section, std::string_view key, bool value);

private:
    std::filesystem::path file_;
};

} // namespace zor::ini
