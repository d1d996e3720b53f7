/*
 * Reads style records and hands out one shared style object for each distinct byte sequence. Read
 * first asks Find to match the coming bytes against kept records; on a hit the stream skips the
 * record, and on a miss nothing is consumed. On a miss the factory parses the record and Keep
 * copies the consumed bytes back out of the stream into a new entry. Find tries the recent list,
 * then hashes the coming bytes at each kept length and walks that hash's chain.
 */
#include "model/styles/StylePool.h"

#include "model/styles/StyleFactory.h"

#include <algorithm>
#include <cstring>

namespace zor {

namespace {

// A drawing whose styles differ more than this, or whose records are longer
// (long font names), reads the others as styles of their own.
constexpr std::size_t kMaxEntries = 4096;
// Every distinct length costs one hash in each lookup that misses the recent list, so the number
// of lengths is capped.
constexpr std::size_t kMaxLengths = 8;
constexpr std::size_t kMaxRecord = 512;

// Mixes 8 bytes at a time with a multiply and a shift, then the tail byte by byte; the length is
// folded into the seed.
std::uint64_t Hash(const std::uint8_t* bytes, std::size_t n) {
    std::uint64_t hash = 0xCBF29CE484222325ull ^ n;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        hash = (hash ^ word) * 0x100000001B3ull;
        hash ^= hash >> 29;
    }
    for (; i < n; ++i)
        hash = (hash ^ bytes[i]) * 0x100000001B3ull;
    return hash;
}

} // namespace

std::shared_ptr<const TStyle> TStylePool::Read(io::Stream& stream) {
    if (auto found = Find(stream))
        return found;
    const std::int64_t start = stream.Position();
    std::shared_ptr<const TStyle> style = StyleFactory().ReadStyle(stream);
    Keep(stream, start, style);
    return style;
}

std::shared_ptr<const TStyle> TStylePool::Find(io::Stream& stream) const {
    if (lengths_.empty())
        return nullptr;
    // The next bytes, as many as the longest record kept, serve every
    // candidate: where they lie when the stream lends them, else one copy;
    // near the stream's end, what is left.
    std::uint8_t buffer[kMaxRecord];
    std::size_t have = *std::max_element(lengths_.begin(), lengths_.end());
    const std::uint8_t* copy = stream.PeekInPlace(have);
    if (!copy) {
        copy = buffer;
        if (!stream.Peek(buffer, have)) {
            // Near the end fewer bytes remain: with a longest record of 40 and 25 bytes left, it
            // peeks 25, and only records of at most 25 bytes can match.
            have =
                static_cast<std::size_t>(std::min<std::int64_t>(stream.Remaining(), static_cast<std::int64_t>(have)));
            if (have == 0 || !stream.Peek(buffer, have))
                return nullptr;
        }
    }
    const auto take = [&](std::uint32_t i) {
        const Entry& entry = entries_[i - 1];
        stream.Skip(entry.bytes.size());
        Recent(i);
        return entry.style;
    };
    for (const std::uint32_t i : recent_) {
        if (i == 0)
            break;
        const Entry& entry = entries_[i - 1];
        if (entry.bytes.size() <= have && std::memcmp(entry.bytes.data(), copy, entry.bytes.size()) == 0)
            return take(i);
    }
    for (const std::size_t length : lengths_) {
        if (length > have)
            continue;
        for (std::uint32_t i = byHash_.Get(Hash(copy, length)); i != 0; i = entries_[i - 1].next) {
            const Entry& entry = entries_[i - 1];
            if (entry.bytes.size() == length && std::memcmp(entry.bytes.data(), copy, length) == 0)
                return take(i);
        }
    }
    return nullptr;
}

void TStylePool::Recent(std::uint32_t entry) const {
    // The search stops before the last slot, so an absent entry shifts out the oldest: [3,1,2,0]
    // with 2 gives [2,3,1,0], and with 5 gives [5,3,1,2].
    auto at = std::find(recent_.begin(), recent_.end() - 1, entry);
    std::move_backward(recent_.begin(), at, at + 1);
    recent_.front() = entry;
}

void TStylePool::Keep(io::Stream& stream, std::int64_t start, const std::shared_ptr<const TStyle>& style) {
    const std::int64_t end = stream.Position();
    const auto length = static_cast<std::size_t>(end - start);
    const bool knownLength = std::find(lengths_.begin(), lengths_.end(), length) != lengths_.end();
    // A record over a cap is still returned, only not remembered, so later copies of it are parsed
    // again.
    if (entries_.size() >= kMaxEntries || length > kMaxRecord || (!knownLength && lengths_.size() >= kMaxLengths))
        return;
    Entry entry;
    entry.bytes.resize(length);
    // The parse consumed the bytes; seek back to copy them, then return to the end so the caller's
    // position stays after the record.
    stream.Seek(start);
    const bool read = stream.Peek(entry.bytes.data(), length);
    stream.Seek(end);
    if (!read)
        return;
    entry.style = style;
    const std::uint64_t hash = Hash(entry.bytes.data(), length);
    // Prepends to the hash chain: the new entry links to the old head, and indices are stored plus
    // one so 0 can end the chain.
    entry.next = byHash_.Get(hash);
    entries_.push_back(std::move(entry));
    byHash_.Set(hash, static_cast<std::uint32_t>(entries_.size()));
    Recent(static_cast<std::uint32_t>(entries_.size()));
    if (!knownLength)
        lengths_.push_back(length);
}

} // namespace zor
