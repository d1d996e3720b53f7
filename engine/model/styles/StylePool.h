#pragma once

#include "base/FlatMap.h"
#include "io/Stream.h"
#include "model/styles/Style.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace zor {

// The styles read while one drawing is read. Most elements of a drawing
// carry one of a few styles: records of the same bytes give one style
// object, shared by the elements that read it, which copy it before they
// change it. A record seen before is recognised from its bytes, before any
// object is made.
class TStylePool {
public:
    // Reads one style record (the kind byte first). Damage raises the
    // io::StreamError family, as StyleFactory().ReadStyle does.
    std::shared_ptr<const TStyle> Read(io::Stream& stream);

private:
    struct Entry {
        std::vector<std::uint8_t> bytes;
        std::shared_ptr<const TStyle> style;
        // The next entry of the same hash, plus one; 0 ends the chain.
        std::uint32_t next = 0;
    };

    std::shared_ptr<const TStyle> Find(io::Stream& stream) const;
    void Keep(io::Stream& stream, std::int64_t start, const std::shared_ptr<const TStyle>& style);

    std::vector<Entry> entries_;
    // Hash of a record's bytes to its first entry, plus one.
    TFlatMap<std::uint64_t, std::uint32_t> byHash_;
    // The record lengths the entries have.
    std::vector<std::size_t> lengths_;
    // Makes the entry (plus one) the first of the recent ones.
    void Recent(std::uint32_t entry) const;

    // The entries found last, plus one, the latest first; 0 ends the list.
    // Tried before any hashing: neighbours mostly share a few styles (a
    // symbol's members one, the symbol another).
    mutable std::array<std::uint32_t, 4> recent_{};
};

} // namespace zor
