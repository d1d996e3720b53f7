#pragma once

#include <stdexcept>

namespace zor {

// A picture or parts-list file could not be written; the message says which
// file and why. Whatever stood under the name before is left as it was.
class TExportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace zor
