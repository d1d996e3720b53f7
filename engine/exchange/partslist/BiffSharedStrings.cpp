/*
 * Keeps each distinct UTF-16 text once, numbered in the order first added. Write emits the SST
 * record, going on in CONTINUE records at the 8224-byte limit, and then EXTSST. The EXTSST entries
 * point at the first string of each bucket. strings_ holds pointers to the map's keys; these stay
 * valid when an unordered_map rehashes.
 */
#include "exchange/partslist/BiffSharedStrings.h"

#include "exchange/partslist/BiffStream.h"

#include <algorithm>
#include <utility>

namespace zor {

namespace {

// At most 128 buckets, each of at least 8 strings.
std::size_t StringsPerBucket(std::size_t count) {
    // 1000 strings give 8 per bucket, 2000 give 16; dividing by count/128 + 1 keeps the bucket
    // count below 128.
    return std::max<std::size_t>(8, count / 128 + 1);
}

} // namespace

std::uint32_t TBiffSharedStrings::Add(const std::u16string& text) {
    ++references_;
    // A repeated text finds its existing entry and keeps its first index.
    const auto [found, isNew] = indices_.try_emplace(text, static_cast<std::uint32_t>(strings_.size()));
    if (isNew)
        strings_.push_back(&found->first);
    return found->second;
}

void TBiffSharedStrings::Write(TBiffStream& stream) const {
    const std::size_t perBucket = StringsPerBucket(strings_.size());
    std::vector<std::pair<std::uint32_t, std::uint16_t>> buckets;
    stream.Begin(brSst);
    stream.U32(references_);
    stream.U32(static_cast<std::uint32_t>(strings_.size()));
    for (std::size_t i = 0; i < strings_.size(); ++i) {
        std::u16string_view text = *strings_[i];
        const bool compressed = TBiffStream::Compressible(text);
        const std::size_t unit = compressed ? 1 : 2;
        // The length, the flags and the first character stay together.
        if (stream.Room() < 3 + (text.empty() ? 0 : unit)) {
            stream.End();
            stream.Begin(brContinue);
        }
        // Taken after any new record so it points at the string's head; the offset includes the
        // 4-byte header.
        if (i % perBucket == 0)
            buckets.emplace_back(static_cast<std::uint32_t>(stream.Position()),
                                 static_cast<std::uint16_t>(stream.RecordOffset()));
        stream.U16(static_cast<std::uint16_t>(text.size()));
        stream.U8(compressed ? 0 : 1);
        for (;;) {
            // Only whole units fit: with 5 bytes of room, an uncompressed string takes 2
            // characters.
            const std::size_t fit = std::min(text.size(), stream.Room() / unit);
            stream.Chars(text.substr(0, fit), compressed);
            text.remove_prefix(fit);
            if (text.empty())
                break;
            stream.End();
            stream.Begin(brContinue);
            // Each piece repeats the flags byte; the whole string keeps one compression.
            stream.U8(compressed ? 0 : 1);
        }
    }
    stream.End();

    stream.Begin(brExtSst);
    // Each bucket takes 8 bytes: its stream position, its offset in the record and a zero.
    stream.U16(static_cast<std::uint16_t>(perBucket));
    for (const auto& [position, offset] : buckets) {
        stream.U32(position);
        stream.U16(offset);
        stream.U16(0);
    }
    stream.End();
}

} // namespace zor
