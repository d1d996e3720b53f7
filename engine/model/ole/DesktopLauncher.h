#pragma once

#include <string>

namespace zor {

// Hands a file to the desktop, which opens it with the user's default
// application for its type.
class IDesktopLauncher {
public:
    virtual ~IDesktopLauncher() = default;

    // False when the desktop could not open it.
    virtual bool OpenWithDefaultApplication(const std::string& path) = 0;
};

} // namespace zor
