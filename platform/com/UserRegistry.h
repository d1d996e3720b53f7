#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zor::com {

class RegistryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A value is text or a 32-bit number, as the registry keeps them.
using RegistryData = std::variant<std::string, std::uint32_t>;

// One value; an empty name is the key's default value. Keys are paths with
// backslashes ("CLSID\{...}\InprocServer32").
struct RegistryValue {
    std::string key;
    std::string name;
    RegistryData data;
};

// The per-user registry: a text file under the user's configuration folder.
// Keys and value names compare without regard to ASCII case. Every change is
// read-modify-write of the whole file under a lock file, replaced by rename,
// so a failed write leaves the previous file and concurrent writers lose
// nothing; a damaged file is reported and never overwritten.
class UserRegistry {
public:
    // ZORDRAW_REGISTRY when set; else registry.reg in ZORDraw under
    // XDG_CONFIG_HOME, or under ~/.config.
    static std::filesystem::path DefaultPath();

    explicit UserRegistry(std::filesystem::path file = DefaultPath());

    const std::filesystem::path& File() const { return file_; }

    // Throws RegistryError when the file cannot be read or is damaged; a
    // missing file is an empty registry.
    std::optional<RegistryData> Read(std::string_view key, std::string_view name = {}) const;
    std::optional<std::string> ReadString(std::string_view key, std::string_view name = {}) const;
    bool KeyExists(std::string_view key) const;

    // Writes all values in one replacement of the file, creating keys as needed.
    void Write(const std::vector<RegistryValue>& values);
    // Removes each key with everything below it; keys that are not there are skipped.
    void DeleteKeys(const std::vector<std::string>& keys);

private:
    struct Value {
        std::string name;
        RegistryData data;
    };
    struct Key {
        std::string name;
        std::map<std::string, Value> values; // by lower-case name
    };
    using Tree = std::map<std::string, Key>; // by lower-case path

    Tree Load() const;
    void Save(const Tree& tree) const;

    std::filesystem::path file_;
};

} // namespace zor::com
