#pragma once

#include <stdexcept>

namespace zor {

// A file could not be saved: a drawing, a picture or a parts list. The
// message says which file and why; whatever stood under the name before is
// left as it was.
class TSaveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace zor
