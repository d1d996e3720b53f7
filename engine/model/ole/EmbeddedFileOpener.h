#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zor {

class IDesktopLauncher;

// Opens embedded files for the user: each one as a copy in a new folder that
// only this user can enter, never executable, handed to the desktop's default
// application. Files of a type the desktop would run are refused: nothing
// embedded is ever run. The copies are removed with the opener.
class TEmbeddedFileOpener {
public:
    TEmbeddedFileOpener() = default;
    ~TEmbeddedFileOpener();
    TEmbeddedFileOpener(const TEmbeddedFileOpener&) = delete;
    TEmbeddedFileOpener& operator=(const TEmbeddedFileOpener&) = delete;

    // Throws OleError when the type is refused, the copy cannot be written or
    // the desktop cannot open it.
    void Open(IDesktopLauncher& launcher, const std::string& storedName, const std::vector<std::uint8_t>& data);

    // The folders made so far, oldest first.
    const std::vector<std::filesystem::path>& Folders() const { return folders_; }

    // A file name made from a name stored in an object: no folders, no
    // separators, no control characters, at most 255 bytes; "embedded file"
    // when nothing usable is left.
    static std::string SafeFileName(std::string_view storedName);
    // Whether the desktop would run a file of this name and content when asked
    // to open it: programs, scripts, libraries, desktop entries, installers.
    static bool RunsWhenOpened(const std::string& name, const std::vector<std::uint8_t>& data);
    // Whether the system's database of file types is there to tell; without
    // it nothing is opened.
    static bool FileTypesKnown();

private:
    std::vector<std::filesystem::path> folders_;
};

} // namespace zor
