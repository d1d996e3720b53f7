#pragma once

#include "io/Stream.h"

#include <string>

namespace zor {

// Record strings: int32 byte count, then the bytes verbatim (UTF-8 here), no terminator.
void WriteStreamString(const std::string& text, io::Stream& stream);
// A negative or zero count gives the empty text; a count beyond the stream's
// remaining bytes is a damaged record.
void ReadStreamString(std::string& text, io::Stream& stream);
std::string ReadStreamString(io::Stream& stream);

} // namespace zor
