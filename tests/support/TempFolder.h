#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zor::test {

// A new folder of the test's own under the temporary folder, under a name no
// other test or process can hold at the same time, removed with everything in
// it. The prefix only tells a person whose folder a leftover is.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "zor_test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    // The path of a file in the folder, which need not exist.
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    // Writes the bytes as they are; the file's path.
    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const;
    std::string Write(const std::string& name, const std::string& bytes) const;

private:
    std::filesystem::path path_;
};

inline std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

} // namespace zor::test
