/*
 * Gives each update test its own temporary data and code folders, plus a helper that writes bytes
 * to a file and creates its parent folders first.
 */
#pragma once

#include "FileText.h"

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <string>

namespace zor::test {

// A data folder and a code folder under one temporary folder.
struct UpdateFolders {
    // temp is declared first, so its path exists before root, data and code are built from it.
    QTemporaryDir temp;
    std::filesystem::path root{temp.path().toStdString()};
    std::filesystem::path data{root / "data"};
    std::filesystem::path code{root / "code"};

    UpdateFolders() {
        std::filesystem::create_directories(data / "Data");
        std::filesystem::create_directories(code);
    }
};

inline void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    // Binary mode with truncation keeps the bytes exactly as given, for example the CRLF line ends
    // in INI text.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

} // namespace zor::test
