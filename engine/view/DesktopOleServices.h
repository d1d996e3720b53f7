#pragma once

#include "model/ole/ClipboardFiles.h"
#include "model/ole/DesktopLauncher.h"
#include "model/ole/FileChooser.h"
#include "model/ole/OleServices.h"

namespace zor {

// The desktop as embedded objects use it: a file dialog, the system
// clipboard and the desktop's default applications.
class TDesktopOleServices final : public IFileChooser, public IClipboardFiles, public IDesktopLauncher {
public:
    TOleServices Services() { return {this, this, this}; }

    // A file dialog without owner window.
    std::optional<std::string> ChooseFileToOpen(const std::string& title) override;
    std::vector<std::string> LocalFiles() const override;
    bool OpenWithDefaultApplication(const std::string& path) override;
};

} // namespace zor
