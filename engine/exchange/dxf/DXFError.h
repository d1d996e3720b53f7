#pragma once

#include <stdexcept>
#include <string>

namespace zor {

inline constexpr const char* kInvalidDXFFile = "Invalid DXF file.";

// A DXF file that cannot be read or written as asked; the message is the
// one the user sees.
class TDXFError : public std::runtime_error {
public:
    explicit TDXFError(const std::string& message = kInvalidDXFFile) : std::runtime_error(message) {}
};

} // namespace zor
