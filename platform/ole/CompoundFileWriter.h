#pragma once

#include "ole/CompoundFile.h"

#include <cstdint>
#include <vector>

namespace zor::ole {

// Builds a compound file (version 3, 512-byte sectors) from a tree of storages and
// streams. Streams under 4096 bytes go to the mini stream. The root's name is
// ignored (the format fixes it); every other name must be 1 to 31 UTF-16 units
// without '/', '\\', ':' or '!', and unique within its storage. Bad input throws
// std::invalid_argument.
std::vector<std::uint8_t> WriteCompoundFile(const StorageNode& root);

} // namespace zor::ole
