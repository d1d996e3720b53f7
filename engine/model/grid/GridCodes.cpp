/*
 * Recognises element codes in property values and shortens lists of them. CompressCodes takes the
 * first character as the prefix, splits the rest at commas and parses each trimmed piece as an
 * integer. It then writes runs of three or more consecutive numbers as ranges.
 */
#include "model/grid/GridCodes.h"

#include "model/grid/GridValues.h"
#include "model/records/CustomProperties.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace zor {

namespace {

constexpr std::string_view kCodeLetters = "AVFLSZPTGWBC";

// Trims characters up to the space, as the class library's Trim does.
std::string_view Trimmed(std::string_view text) {
    // Bytes are compared as unsigned, so UTF-8 bytes above 0x7F stay and only control characters
    // and spaces are removed.
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ')
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.remove_suffix(1);
    return text;
}

// A piece that is wholly a decimal integer (an optional sign, then digits).
std::optional<std::int64_t> Integer(std::string_view piece) {
    // from_chars accepts a minus but not a plus, so the plus is dropped here; an empty piece, an
    // overflow or trailing text gives no number.
    if (!piece.empty() && piece.front() == '+')
        piece.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    if (piece.empty() || error != std::errc() || end != piece.data() + piece.size())
        return std::nullopt;
    return value;
}

bool Follows(const std::optional<std::int64_t>& previous, const std::optional<std::int64_t>& next) {
    // The largest value has no successor, so it never starts a pair, and the addition cannot
    // overflow.
    return previous && next && *previous != std::numeric_limits<std::int64_t>::max() && *next == *previous + 1;
}

} // namespace

bool IsElementCode(std::string_view text) {
    return text.size() >= 2 && kCodeLetters.find(text[0]) != std::string_view::npos && text[1] >= '0' && text[1] <= '9';
}

std::string ElementCode(const TCustomProperties& properties) {
    for (int i = 0; i < properties.GetCount(); ++i) {
        // Hidden values are skipped, and the properties are checked in their list order.
        if (!properties.GetValueShow(i))
            continue;
        std::string text = GridValueText(GridValue(properties, properties.GetName(i)));
        if (IsElementCode(text))
            return text;
    }
    return {};
}

std::string CompressCodes(std::string_view codes) {
    const std::string_view prefix = Trimmed(codes.substr(0, 1));
    const std::string_view rest = Trimmed(codes.size() > 1 ? codes.substr(1) : std::string_view());

    std::vector<std::string_view> pieces;
    for (std::size_t start = 0;;) {
        const std::size_t comma = rest.find(',', start);
        pieces.push_back(Trimmed(rest.substr(start, comma == std::string_view::npos ? comma : comma - start)));
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    std::vector<std::optional<std::int64_t>> numbers;
    numbers.reserve(pieces.size());
    for (const std::string_view piece : pieces)
        numbers.push_back(Integer(piece));

    std::string out(prefix);
    std::size_t i = 0;
    while (i + 2 < pieces.size()) {
        // With "V1,2,3,5", the numbers 1, 2 and 3 follow each other; last stops at index 2 because
        // 5 does not follow 3, which gives "1-3,". The 5 is left for the tail loop.
        if (Follows(numbers[i], numbers[i + 1]) && Follows(numbers[i + 1], numbers[i + 2])) {
            std::size_t last = i + 2;
            while (last + 1 < pieces.size() && Follows(numbers[last], numbers[last + 1]))
                ++last;
            out.append(pieces[i]).append("-").append(pieces[last]).append(",");
            i = last + 1;
        } else {
            out.append(pieces[i]).append(",");
            ++i;
        }
    }
    for (; i < pieces.size(); ++i)
        out.append(pieces[i]).append(",");
    // There is always at least one piece, even for an empty text, so there is always a trailing
    // comma to drop: "V" gives "V" and "" gives "".
    out.pop_back();
    return out;
}

} // namespace zor
