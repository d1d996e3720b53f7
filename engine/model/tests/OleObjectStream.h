#pragma once

#include "model/ole/OleContainer.h"

#include "io/MemoryStream.h"

#include <cstdint>
#include <vector>

namespace zor::test {

// Loads a compound file into the container the way a drawing stores it: in
// an object stream with the content aspect.
inline void LoadObject(TCADOleContainer& container, const std::vector<std::uint8_t>& storage) {
    io::MemoryStream stream;
    stream.WriteInt32(0x434F4442); // "BDOC"
    stream.WriteInt32(DVASPECT_CONTENT);
    stream.WriteInt32(static_cast<std::int32_t>(storage.size()));
    stream.Write(storage.data(), storage.size());
    stream.Seek(0);
    container.LoadFromStream(stream);
}

} // namespace zor::test
