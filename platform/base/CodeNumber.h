#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace zor {

// An element code read as its first character and the whole number after it
// ("B12": "B" and 12). The control's index of the codes in use and the
// programs that hand out new ones split codes the same way.
struct TCodeNumber {
    std::u16string_view letter;
    // None when the rest is empty, holds anything but digits, or does not
    // fit in 64 bits.
    std::optional<std::int64_t> number;
};

inline TCodeNumber SplitCode(std::u16string_view code) {
    // The first character, whole even when it takes two UTF-16 units.
    const bool pair = code.size() > 1 && code[0] >= 0xD800 && code[0] <= 0xDBFF && code[1] >= 0xDC00 &&
                      code[1] <= 0xDFFF;
    TCodeNumber parts{code.substr(0, pair ? 2 : 1), std::nullopt};
    const std::u16string_view digits = code.substr(parts.letter.size());
    if (digits.empty())
        return parts;
    std::int64_t number = 0;
    for (const char16_t c : digits) {
        if (c < u'0' || c > u'9')
            return parts;
        const int digit = c - u'0';
        if (number > (std::numeric_limits<std::int64_t>::max() - digit) / 10)
            return parts;
        number = number * 10 + digit;
    }
    parts.number = number;
    return parts;
}

// The number a code in use holds back from the next one: none for a code
// without a number, and for the largest number, after which none can follow.
inline std::optional<std::int64_t> CountedNumber(const TCodeNumber& parts) {
    if (parts.letter.empty() || !parts.number || *parts.number == std::numeric_limits<std::int64_t>::max())
        return std::nullopt;
    return parts.number;
}

} // namespace zor
