#pragma once

#include "model/styles/Style.h"

#include <memory>

namespace zor {

// Creates, reads and writes styles by their kind byte: 1 line, 2 area,
// 3 complex, 4 text. Style record: the kind byte, the line properties record,
// then the kind's own property records.
class TStyleFactory {
public:
    // A new default style, or none for a byte outside 1..4.
    std::unique_ptr<TStyle> CreateStyle(std::uint8_t kind) const;
    void WriteStyle(const TStyle& style, io::Stream& stream) const;
    // Throws io::DamagedRecordError for an unknown kind byte and the
    // io::StreamError family for a short record.
    std::unique_ptr<TStyle> ReadStyle(io::Stream& stream) const;
};

// The engine's one factory.
const TStyleFactory& StyleFactory();

} // namespace zor
