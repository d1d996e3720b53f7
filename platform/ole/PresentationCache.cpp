/*
 * Finds the picture size cached with an object for one draw aspect. CachedExtent walks the root's
 * children, keeps streams whose name is the presentation prefix plus exactly three characters, and
 * hands each to ReadExtent, which parses the stream header up to the extent. The first stream in
 * child order that yields a size wins; an OleError from one stream is swallowed, so later streams
 * still get their turn.
 */
#include "ole/PresentationCache.h"

#include "ole/ByteCursor.h"
#include "ole/CompoundFileReader.h"

#include <string_view>

namespace zor::ole {

namespace {

constexpr std::u16string_view kPresentationPrefix = u"\x02"
                                                    u"OlePres"; // then three digits

std::optional<HimetricSize> ReadExtent(const std::vector<std::uint8_t>& bytes, std::uint32_t aspect) {
    ByteCursor in(bytes, "presentation stream");
    const std::uint32_t format = in.U32();
    // These two marker values are followed by a 32-bit clipboard format; any other value is the
    // byte length of a format name to skip, so 0 skips nothing.
    if (format == 0xFFFFFFFF || format == 0xFFFFFFFE)
        in.U32(); // a standard clipboard format
    else
        in.Skip(format);                       // a format name
    // The device block's size includes its own four bytes, so 4 means an empty block and anything
    // smaller cannot be parsed.
    const std::uint32_t deviceSize = in.U32(); // counts itself
    if (deviceSize < 4)
        return std::nullopt;
    in.Skip(deviceSize - 4);
    if (in.U32() != aspect)
        return std::nullopt;
    in.Skip(12); // index, advise flags, reserved
    HimetricSize size;
    size.cx = in.I32();
    size.cy = in.I32();
    return size;
}

} // namespace

std::optional<HimetricSize> CachedExtent(const CompoundFileReader& file, std::uint32_t aspect) {
    for (const std::uint32_t id : file.Root().children) {
        const DirectoryEntry& entry = file.Entry(id);
        // Only the name's length and prefix are checked; the last three characters may be
        // anything.
        if (entry.type != EntryType::Stream || entry.name.size() != kPresentationPrefix.size() + 3 ||
            !entry.name.starts_with(kPresentationPrefix))
            continue;
        try {
            if (auto size = ReadExtent(file.ReadStream(id), aspect))
                return size;
        } catch (const OleError&) {
            // A damaged cache entry only loses its picture size.
        }
    }
    return std::nullopt;
}

} // namespace zor::ole
