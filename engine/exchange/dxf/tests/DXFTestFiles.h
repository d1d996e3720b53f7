#pragma once

#include "support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace zor::test {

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
