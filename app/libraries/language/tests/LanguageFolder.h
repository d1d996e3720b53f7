#pragma once

#include "language/LanguageFile.h"

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <string_view>

namespace zor::test {

// A temporary language folder in use for the scope; Write puts a file in it.
class TempLanguageFolder {
public:
    TempLanguageFolder() : scope_(std::filesystem::path(dir_.path().toStdString())) {}

    std::filesystem::path Folder() const { return dir_.path().toStdString(); }
    void Write(std::string_view language, std::string_view text) const {
        std::ofstream(Folder() / (std::string(language) + ".ini"), std::ios::binary) << text;
    }

private:
    QTemporaryDir dir_;
    app::TLanguageFolderScope scope_;
};

} // namespace zor::test
