#pragma once

#include "com/HResult.h"

#include <stdexcept>
#include <string>

namespace zor::com {

// A failure with a result code, reported across the component interfaces as
// that code and the message.
class OleSysError : public std::runtime_error {
public:
    explicit OleSysError(const std::string& message, HRESULT code = E_FAIL)
        : std::runtime_error(message), code_(code) {}

    HRESULT Code() const { return code_; }

private:
    HRESULT code_;
};

} // namespace zor::com
