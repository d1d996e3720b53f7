#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace zor::test {

// A file's bytes; empty when it cannot be read.
inline std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace zor::test
