#pragma once

namespace zor {

class IClipboardFiles;
class IDesktopLauncher;
class IFileChooser;

// What embedding and opening objects needs of the desktop. Not owned; any may
// be missing, and what needs it then fails with a message.
struct TOleServices {
    IFileChooser* FileChooser = nullptr;
    IClipboardFiles* Clipboard = nullptr;
    IDesktopLauncher* Launcher = nullptr;
};

} // namespace zor
