#pragma once

#include "com/Variant.h"
#include "io/Stream.h"

namespace zor::com {

// The whole stream, read from its start whatever its position, as a
// one-dimensional byte array with bounds 0..size-1: the form in which element
// data crosses the component boundary. An empty stream gives Null. Raises
// std::length_error for a stream larger than an array can hold.
Variant StreamToVariant(io::Stream& stream);

} // namespace zor::com
