/*
 * Builds workbook records on top of TByteWriter. Begin notes where the record starts and writes
 * its type and a zero length. End patches in the real length. Only one record is open at a time.
 */
#include "exchange/partslist/BiffStream.h"

#include <algorithm>
#include <stdexcept>

namespace zor {

void TBiffStream::Begin(std::uint16_t type) {
    recordStart_ = Size();
    U16(type);
    U16(0);
}

void TBiffStream::End() {
    // The length leaves out the 4-byte header.
    const std::size_t length = Size() - recordStart_ - 4;
    if (length > kMaxRecordData)
        throw std::logic_error("A workbook record grew past its limit");
    PatchU16(recordStart_ + 2, static_cast<std::uint16_t>(length));
}

void TBiffStream::Chars(std::u16string_view text, bool compressed) {
    for (char16_t c : text) {
        if (compressed)
            U8(static_cast<std::uint8_t>(c));
        else
            U16(static_cast<std::uint16_t>(c));
    }
}

void TBiffStream::ShortString(std::u16string_view text) {
    // Cut to 255 units first so the length fits its byte.
    text = text.substr(0, 255);
    const bool compressed = Compressible(text);
    U8(static_cast<std::uint8_t>(text.size()));
    U8(compressed ? 0 : 1);
    Chars(text, compressed);
}

bool TBiffStream::Compressible(std::u16string_view text) {
    // An empty text counts as compressible.
    return std::all_of(text.begin(), text.end(), [](char16_t c) { return c <= 0xFF; });
}

} // namespace zor
