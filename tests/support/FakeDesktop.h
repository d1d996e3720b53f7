#pragma once

// The desktop as embedded objects see it, answered by the test: a file
// chooser with a prepared answer, a clipboard with prepared files, and a
// launcher that records what it was asked to open, as it was at that moment.

#include "model/ole/ClipboardFiles.h"
#include "model/ole/DesktopLauncher.h"
#include "model/ole/FileChooser.h"
#include "model/ole/OleServices.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace zor::test {

class FakeDesktop final : public IFileChooser, public IClipboardFiles, public IDesktopLauncher {
public:
    struct Launch {
        std::string path;
        std::vector<std::uint8_t> content;
        mode_t fileMode = 0;
        mode_t folderMode = 0;
    };

    std::optional<std::string> chosenFile; // none: the user cancels
    std::vector<std::string> chooserTitles;
    std::vector<std::string> clipboardFiles;
    bool launchSucceeds = true;
    std::vector<Launch> launches;

    TOleServices Services() { return {this, this, this}; }

    std::optional<std::string> ChooseFileToOpen(const std::string& title) override {
        chooserTitles.push_back(title);
        return chosenFile;
    }
    std::vector<std::string> LocalFiles() const override { return clipboardFiles; }
    bool OpenWithDefaultApplication(const std::string& path) override {
        Launch launch;
        launch.path = path;
        std::ifstream in(path, std::ios::binary);
        launch.content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        struct stat info {};
        if (::lstat(path.c_str(), &info) == 0)
            launch.fileMode = info.st_mode;
        if (::lstat(std::filesystem::path(path).parent_path().c_str(), &info) == 0)
            launch.folderMode = info.st_mode;
        launches.push_back(std::move(launch));
        return launchSucceeds;
    }
};

} // namespace zor::test
