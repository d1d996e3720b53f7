#pragma once

#include <optional>
#include <string>

namespace zor {

// Asks the user for a file. The programs show a file dialog; tests answer
// themselves.
class IFileChooser {
public:
    virtual ~IFileChooser() = default;

    // The chosen file's path, or none when the user cancelled.
    virtual std::optional<std::string> ChooseFileToOpen(const std::string& title) = 0;
};

} // namespace zor
