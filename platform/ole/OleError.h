#pragma once

#include "io/Stream.h"

namespace zor::ole {

// Failure of the object layer, damage in a compound file or an object's streams
// included. Part of the stream error family so record readers treat it as damage.
class OleError : public io::StreamError {
public:
    using io::StreamError::StreamError;
};

} // namespace zor::ole
