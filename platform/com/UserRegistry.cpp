/*
 * Keeps a per-user registry of keys and values in a line-based text file. Every public call loads
 * the whole file into a Tree; writers then edit the Tree and save it back. Write and DeleteKeys
 * hold a WriteLock across that load and save. Key paths and value names are stored under
 * lower-cased map keys, while each entry keeps the spelling it was first given for output. Quote,
 * Unquote, ParseData and FormatData turn values to text and back, and Load must accept every line
 * that Save writes.
 */
#include "com/UserRegistry.h"

#include "com/UserFolders.h"

#include "io/FileReplace.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>

namespace zor::com {

namespace {

// First line of every file; Load refuses any file whose first line differs.
constexpr std::string_view kHeader = "ZORDraw Registry 1";
// Far beyond what registrations write; a larger file is not ours.
constexpr std::uintmax_t kMaxFileSize = 16u << 20;

// Folds only ASCII letters, so other bytes compare exactly; "CLSID" and "clsid" match, but
// accented letters keep their case.
std::string Lower(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return result;
}

// Trims outer backslashes; an empty path or an empty step is refused.
std::string CheckedKey(std::string_view key) {
    // "\\Software\\Foo\\" becomes "Software\\Foo", so a path written with outer backslashes finds
    // the same entry as one written without.
    while (!key.empty() && key.front() == '\\')
        key.remove_prefix(1);
    while (!key.empty() && key.back() == '\\')
        key.remove_suffix(1);
    // A doubled backslash would be an empty step such as "A\\\\B".
    if (key.empty() || key.find("\\\\") != std::string_view::npos)
        throw RegistryError("Invalid registry key: \"" + std::string(key) + "\"");
    // Each key is written on its own line as "[name]", so line breaks or brackets inside it would
    // break the file's layout on the next Load.
    if (key.find_first_of("\n\r[]") != std::string_view::npos)
        throw RegistryError("Invalid character in registry key: \"" + std::string(key) + "\"");
    return std::string(key);
}

// Escapes backslash, quote, CR and LF, so a value always stays on one line and Unquote can find
// its closing quote.
std::string Quote(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out + '"';
}

// Reads a quoted string at `pos`; leaves `pos` after the closing quote.
std::string Unquote(std::string_view line, std::size_t& pos) {
    // On success pos moves past the closing quote, so the caller can check what follows, such as
    // the '=' after a value name.
    if (pos >= line.size() || line[pos] != '"')
        throw RegistryError("quoted text expected");
    std::string out;
    for (++pos; pos < line.size(); ++pos) {
        const char c = line[pos];
        if (c == '"') {
            ++pos;
            return out;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        // A backslash as the last character leaves the loop and is reported as unterminated text.
        if (++pos == line.size())
            break;
        switch (line[pos]) {
        case '\\': out += '\\'; break;
        case '"': out += '"'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        default: throw RegistryError("unknown escape");
        }
    }
    throw RegistryError("unterminated text");
}

// Numbers are written as "dword:" plus hexadecimal, so "dword:0000001a" gives 26. Anything else
// must be exactly one quoted string.
RegistryData ParseData(std::string_view text) {
    constexpr std::string_view dword = "dword:";
    if (text.starts_with(dword)) {
        text.remove_prefix(dword.size());
        std::uint32_t number = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number, 16);
        // Also refuses trailing characters ("dword:1Ag") and a bare "dword:" with no digits.
        if (ec != std::errc() || end != text.data() + text.size() || text.empty())
            throw RegistryError("bad number");
        return number;
    }
    std::size_t pos = 0;
    std::string value = Unquote(text, pos);
    if (pos != text.size())
        throw RegistryError("text after the value");
    return value;
}

std::string FormatData(const RegistryData& data) {
    // A 32-bit number needs at most 8 hex digits, so to_chars always fits. The result is
    // zero-padded, and 26 becomes "dword:0000001a".
    if (const auto* number = std::get_if<std::uint32_t>(&data)) {
        char digits[9];
        const auto [end, ec] = std::to_chars(digits, digits + 8, *number, 16);
        (void)ec;
        const std::string hex(digits, end);
        return "dword:" + std::string(8 - hex.size(), '0') + hex;
    }
    return Quote(std::get<std::string>(data));
}

// The key itself or one below it.
bool IsAtOrBelow(const std::string& candidate, const std::string& key) {
    // The backslash check stops "a\\bc" from counting as below "a\\b", while "a\\b\\c" does.
    return candidate.starts_with(key) && (candidate.size() == key.size() || candidate[key.size()] == '\\');
}

std::filesystem::path ConfigFolder() {
    // Unlike the data folder, there is no program-specific override here besides ZORDRAW_REGISTRY
    // in DefaultPath.
    std::filesystem::path folder = UserBaseFolder("XDG_CONFIG_HOME", ".config");
    if (folder.empty())
        throw RegistryError("No configuration folder: neither XDG_CONFIG_HOME nor HOME is set");
    return folder;
}

// Holds the registry's lock file for one read-modify-write, so programs that
// register at the same time do not lose each other's values.
class WriteLock {
public:
    // The lock is a separate ".lock" file beside the registry. The file itself is replaced by
    // ReplaceFile, so a lock taken on the old file would not cover the new one.
    explicit WriteLock(const std::filesystem::path& file) {
        std::error_code ec;
        if (file.has_parent_path())
            std::filesystem::create_directories(file.parent_path(), ec);
        std::filesystem::path lock = file;
        lock += ".lock";
        // A link at its name is refused: it would create or lock a file elsewhere.
        fd_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        // flock blocks until no other holder remains. The lock lasts until the descriptor is
        // closed in the destructor, so it must outlive both Load and Save.
        if (fd_ < 0 || ::flock(fd_, LOCK_EX) != 0)
            throw RegistryError("Cannot lock the registry file " + file.string());
    }
    ~WriteLock() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

private:
    int fd_ = -1;
};

} // namespace

std::filesystem::path UserRegistry::DefaultPath() {
    if (const char* file = std::getenv("ZORDRAW_REGISTRY"); file && *file)
        return file;
    return ConfigFolder() / "ZORDraw" / "registry.reg";
}

UserRegistry::UserRegistry(std::filesystem::path file) : file_(std::move(file)) {}

// A missing file gives an empty Tree, so a first Write creates the file. A bad header or bad line
// throws, and because Write and DeleteKeys call Load before Save, a damaged file is never
// overwritten.
UserRegistry::Tree UserRegistry::Load() const {
    Tree tree;
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec))
        return tree;
    const std::uintmax_t size = std::filesystem::file_size(file_, ec);
    // Also covers a failed size query, so a path that exists but cannot be sized is reported, not
    // read.
    if (ec || size > kMaxFileSize)
        throw RegistryError("Cannot read the registry file " + file_.string());
    std::ifstream in(file_, std::ios::binary);
    if (!in)
        throw RegistryError("Cannot open the registry file " + file_.string());
    std::string line;
    Key* current = nullptr;
    for (int number = 1; std::getline(in, line); ++number) {
        try {
            // Accepts files with CRLF line ends.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (number == 1) {
                if (line != kHeader)
                    throw RegistryError("not a registry file");
                continue;
            }
            if (line.empty())
                continue;
            if (line.front() == '[') {
                if (line.back() != ']')
                    throw RegistryError("unterminated key");
                const std::string name = CheckedKey(std::string_view(line).substr(1, line.size() - 2));
                // A key that appears twice in the file merges into one entry, and the name of the
                // later heading wins.
                current = &tree[Lower(name)];
                current->name = name;
                continue;
            }
            if (!current)
                throw RegistryError("value outside a key");
            std::string name;
            std::size_t pos = 0;
            // "@" stands for the key's default value, kept under the empty name.
            if (line.front() == '@')
                pos = 1;
            else
                name = Unquote(line, pos);
            if (pos >= line.size() || line[pos] != '=')
                throw RegistryError("'=' expected");
            RegistryData data = ParseData(std::string_view(line).substr(pos + 1));
            // A repeated value name replaces the earlier one, so the last line wins.
            current->values[Lower(name)] = Value{name, std::move(data)};
        } catch (const RegistryError& e) {
            throw RegistryError("Damaged registry file " + file_.string() + ", line " + std::to_string(number) + ": " +
                                e.what());
        }
    }
    if (in.bad())
        throw RegistryError("Cannot read the registry file " + file_.string());
    return tree;
}

// Tree is ordered by lower-cased path, so keys are written sorted, each after a blank line, with
// its values sorted by lower-cased name.
void UserRegistry::Save(const Tree& tree) const {
    std::ostringstream text;
    text << kHeader << '\n';
    for (const auto& [lower, key] : tree) {
        text << '\n' << '[' << key.name << "]\n";
        for (const auto& [lowerName, value] : key.values)
            text << (value.name.empty() ? std::string("@") : Quote(value.name)) << '=' << FormatData(value.data)
                 << '\n';
    }
    std::error_code ec;
    // Creates the folder for a first save. A failure is left for ReplaceFile to report.
    if (file_.has_parent_path())
        std::filesystem::create_directories(file_.parent_path(), ec);
    if (const std::optional<io::ReplaceFailure> failure = io::ReplaceFile(file_, text.str()))
        throw RegistryError("Cannot write the registry file " + file_.string() + ": " + failure->step + ": " +
                            std::strerror(failure->error));
}

// Reads the file again on every call, so it sees changes made by other processes. A missing key or
// value gives nullopt. An invalid key throws RegistryError.
std::optional<RegistryData> UserRegistry::Read(std::string_view key, std::string_view name) const {
    const Tree tree = Load();
    const auto k = tree.find(Lower(CheckedKey(key)));
    if (k == tree.end())
        return std::nullopt;
    const auto v = k->second.values.find(Lower(name));
    if (v == k->second.values.end())
        return std::nullopt;
    return v->second.data;
}

// A number stored under the name also gives nullopt, so callers cannot tell it apart from a
// missing value here.
std::optional<std::string> UserRegistry::ReadString(std::string_view key, std::string_view name) const {
    const std::optional<RegistryData> data = Read(key, name);
    if (!data || !std::holds_alternative<std::string>(*data))
        return std::nullopt;
    return std::get<std::string>(*data);
}

// A key counts as existing when any stored key is it or below it. With only "a\\b\\c" stored,
// "a\\b" is true and "a" is true. The lower_bound scan passes over siblings such as "a\\bc", which
// IsAtOrBelow then rejects.
bool UserRegistry::KeyExists(std::string_view key) const {
    const Tree tree = Load();
    const std::string lower = Lower(CheckedKey(key));
    for (auto it = tree.lower_bound(lower); it != tree.end() && it->first.starts_with(lower); ++it)
        if (IsAtOrBelow(it->first, lower))
            return true;
    return false;
}

void UserRegistry::Write(const std::vector<RegistryValue>& values) {
    // Taken before Load, so no other writer can save between this read and the Save below.
    const WriteLock lock(file_);
    Tree tree = Load();
    for (const RegistryValue& value : values) {
        // All checks run before Save, so one invalid entry leaves the file unchanged, even for the
        // entries before it.
        if (value.name.find_first_of("\n\r") != std::string::npos)
            throw RegistryError("Invalid registry value name: \"" + value.name + "\"");
        const std::string name = CheckedKey(value.key);
        Key& key = tree[Lower(name)];
        // A key that already exists keeps its first spelling, and later writes in another case do
        // not rename it.
        if (key.name.empty())
            key.name = name;
        key.values[Lower(value.name)] = Value{value.name, value.data};
    }
    Save(tree);
}

void UserRegistry::DeleteKeys(const std::vector<std::string>& keys) {
    const WriteLock lock(file_);
    Tree tree = Load();
    for (const std::string& key : keys) {
        const std::string lower = Lower(CheckedKey(key));
        // erase returns the next iterator, so removing entries does not break the scan.
        for (auto it = tree.lower_bound(lower); it != tree.end() && it->first.starts_with(lower);)
            it = IsAtOrBelow(it->first, lower) ? tree.erase(it) : std::next(it);
    }
    Save(tree);
}

} // namespace zor::com
