/*
 * Converts DXF number text to and from doubles and int32 without using the locale. ParseDXFReal
 * first tries TPlainDecimal. It reads the common [-]digits[.digits] form as one integer and a
 * count of decimals, then divides once by an exact power of ten when that single rounding matches
 * a full conversion. Any other form, or a quotient that could round differently, falls through to
 * std::from_chars. The formatters use std::to_chars, and ClampToInt32 rounds and saturates reals
 * for integer fields.
 */
#include "exchange/dxf/DXFNumbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

namespace zor {

namespace {

// Every entry up to 1e22 is an exact double (5^22 fits in 53 bits), so a division by one of them
// rounds only once.
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr long double kLongPowersOfTen[] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,
                                            1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L,
                                            1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};
// The x87 format: a 64-bit significand, and 10^27 the last power it holds.
constexpr bool kExtendedLongDouble = std::numeric_limits<long double>::digits == 64;

// Digits of a number written as [-]digits[.digits], as writers write nearly
// every coordinate; false for any other form or for more than 19 digits.
struct TPlainDecimal {
    // All digits, integer and fraction together, as one integer: "-12.50" gives 1250, Decimals 2
    // and Negative set.
    std::uint64_t Mantissa = 0;
    std::size_t Decimals = 0;
    bool Negative = false;

    bool Read(std::string_view text) {
        const char* p = text.data();
        const char* const end = p + text.size();
        Negative = p != end && *p == '-';
        p += Negative;
        const char* const digits = p;
        // The subtraction in unsigned char turns any non-digit byte into 10 or more ('.' becomes
        // 254), so one compare tests for '0' to '9'.
        while (p != end && static_cast<unsigned char>(*p - '0') < 10)
            Mantissa = Mantissa * 10 + static_cast<unsigned>(*p++ - '0');
        std::size_t count = static_cast<std::size_t>(p - digits);
        if (count == 0)
            return false;
        // After the integer digits only '.' plus at least one digit may follow: "1e5" fails at
        // 'e', and "5." fails with Decimals 0.
        if (p != end) {
            if (*p != '.')
                return false;
            const char* const fraction = ++p;
            while (p != end && static_cast<unsigned char>(*p - '0') < 10)
                Mantissa = Mantissa * 10 + static_cast<unsigned>(*p++ - '0');
            Decimals = static_cast<std::size_t>(p - fraction);
            count += Decimals;
            if (p != end || Decimals == 0)
                return false;
        }
        // Nineteen digits cannot overflow the integer.
        return count <= 19;
    }

    // The value rounded as a full conversion rounds it, where one division
    // gives that: false leaves it to the full conversion.
    bool Convert(double& value) const {
        double magnitude = 0;
        // A mantissa up to 2^53 converts exactly: "0.1" is 1 / 1e1, one correctly rounded
        // division, the same double from_chars would give.
        if (Mantissa <= (std::uint64_t{1} << 53) && Decimals < std::size(kPowersOfTen)) {
            // Both exact doubles: the quotient is rounded once.
            magnitude = static_cast<double>(Mantissa) / kPowersOfTen[Decimals];
        } else if (kExtendedLongDouble && Decimals < std::size(kLongPowersOfTen)) {
            // Both exact in 64 bits; the quotient rounded to 64 bits and then
            // to 53 rounds as once to 53 unless the first rounding landed on
            // a midpoint between two doubles (its lowest 11 bits 10000000000).
            const long double quotient = static_cast<long double>(Mantissa) / kLongPowersOfTen[Decimals];
            std::uint64_t significand = 0;
            // With the x87 format the 64-bit significand is the long double's low eight bytes; its
            // lowest 11 bits are the ones dropped in rounding to 53.
            std::memcpy(&significand, &quotient, sizeof significand);
            if ((significand & 0x7FF) == 0x400)
                return false;
            magnitude = static_cast<double>(quotient);
        } else {
            // A mantissa above 2^53 without the x87 format, or more decimals than either table
            // holds, is left to from_chars.
            return false;
        }
        // The sign is applied last, so "-0" gives negative zero.
        value = Negative ? -magnitude : magnitude;
        return true;
    }
};

} // namespace

std::optional<double> ParseDXFReal(std::string_view text) {
    bool comma = false;
    return ParseDXFReal(text, comma);
}

std::optional<double> ParseDXFReal(std::string_view text, bool& comma) {
    comma = false;
    // Only one '+' is dropped because from_chars accepts none, so "++1" and "" give no value.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty() || text.front() == '+')
        return std::nullopt;
    double value = 0;
    TPlainDecimal plain;
    const bool isPlain = plain.Read(text);
    if (isPlain && plain.Convert(value))
        return value;
    std::string commaCopy;
    // The comma is swapped only in text that is not the plain form and has no '.': "1,5" reads as
    // 1.5, while "1,5.0" is left as it is and fails in from_chars.
    if (!isPlain && text.find('.') == std::string_view::npos && text.find(',') != std::string_view::npos) {
        commaCopy.assign(text);
        std::replace(commaCopy.begin(), commaCopy.end(), ',', '.');
        text = commaCopy;
    }
    const char* stop = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), stop, value, std::chars_format::general);
    // The whole text must be consumed and the value finite: "1.5x" fails on ptr, "1e400" fails on
    // ec, and "inf" or "nan" fail the isfinite test.
    if (ec != std::errc() || ptr != stop || !std::isfinite(value))
        return std::nullopt;
    // Set only on success, and only when the swap happened.
    comma = !commaCopy.empty();
    return value;
}

std::optional<std::int32_t> ParseDXFInteger(std::string_view text) {
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty() || text.front() == '+')
        return std::nullopt;
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    // from_chars reports out of range past int32, so "2147483648" gives no value instead of
    // wrapping.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

std::string FormatDXFReal(double value, bool comma) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    // Every '.' becomes ',': 1.5 is written "1,5", while "1e+20" has no '.' to change.
    if (comma)
        std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

std::string FormatDXFFixed(double value) {
    if (!std::isfinite(value))
        value = 0;
    // 400 bytes hold the fixed form of the largest double: about 309 integer digits plus sign,
    // point and six decimals.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    return std::string(buffer, result.ptr);
}

std::int32_t ClampToInt32(double value) {
    if (std::isnan(value))
        return 0;
    // nearbyint in the default rounding mode rounds half to even (2.5 gives 2). The clamp then
    // saturates, so 3e9 and +infinity give INT32_MAX.
    const double rounded = std::nearbyint(value);
    return static_cast<std::int32_t>(std::clamp(rounded, double(std::numeric_limits<std::int32_t>::min()),
                                                double(std::numeric_limits<std::int32_t>::max())));
}

} // namespace zor
