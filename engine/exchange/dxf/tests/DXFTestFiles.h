#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace zor::test {

// A folder of its own for one test, removed with everything in it.
class TTempFolder {
public:
    TTempFolder()
        : path_(std::filesystem::temp_directory_path() /
                ("zor_dxf_" + std::to_string(::getpid()) + "_" + std::to_string(next_++))) {
        std::filesystem::create_directories(path_);
    }
    ~TTempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;

    std::string File(const std::string& name) const { return (path_ / name).string(); }
    // Writes the bytes as they are and returns the file's path.
    std::string Write(const std::string& name, const std::string& bytes) const {
        std::ofstream out(File(name), std::ios::binary);
        out << bytes;
        return File(name);
    }

private:
    static inline int next_ = 0;
    std::filesystem::path path_;
};

inline std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Pairs as a DXF text: each item alternately a code line and a value line.
inline std::string DXFLines(std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

} // namespace zor::test
