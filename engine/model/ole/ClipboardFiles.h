#pragma once

#include <string>
#include <vector>

namespace zor {

// The files on the clipboard, as a file manager puts them there when the user
// copies files.
class IClipboardFiles {
public:
    virtual ~IClipboardFiles() = default;

    // Paths of the local files the clipboard's URLs name, in their order; other
    // URLs are left out.
    virtual std::vector<std::string> LocalFiles() const = 0;
};

} // namespace zor
