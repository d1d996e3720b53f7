/*
 * Converts variants between scalar types and to and from locale-independent text, and compares
 * variant values. VariantChangeType follows references, rejects arrays and dispatches on the
 * target. Numeric sources first become a Number through NumberOf, which parses text with
 * TrimmedAscii and ParseNumber. IntegerIn, UInt64Of or CurrencyOf then round the Number and check
 * its range, and ScalarVariant or a Variant factory builds the result. Text, Booleans and dates
 * take their own paths through TextOf, BoolOf and DateOf. Every failure is thrown as a
 * VariantConversionError with a mismatch or overflow reason.
 */
#include "com/VariantConvert.h"

#include "com/OleDate.h"
#include "com/WideString.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace zor::com {

namespace {

// Powers of two are exact doubles, unlike INT64_MAX, so range checks use an exclusive upper bound
// of 2^63 (or 2^64 for unsigned); the lower bound -2^63 is itself representable and is included.
constexpr double kTwoTo63 = 9223372036854775808.0;
constexpr double kTwoTo64 = 18446744073709551616.0;
// Currency is an int64 count of ten-thousandths: 1.5 is stored as 15000, so every scaled value
// carries four decimal places.
constexpr std::int64_t kCurrencyScale = 10000;

// Mismatch and Overflow build the error that each failing path throws; the two VARTYPEs go into
// its message and its accessors.
VariantConversionError Mismatch(VARTYPE from, VARTYPE to) {
    return VariantConversionError(from, to, VariantConversionError::Reason::TypeMismatch);
}

VariantConversionError Overflow(VARTYPE from, VARTYPE to) {
    return VariantConversionError(from, to, VariantConversionError::Reason::Overflow);
}

// A numeric source value, kept exact until the target is known.
struct Number {
    // Signed holds integer sources up to 32 bits wide, VT_I8, Booleans and integer text up to
    // INT64_MAX. Unsigned holds VT_UI8 and integer text above INT64_MAX. Real holds floats,
    // doubles and dates, and Currency holds VT_CY.
    enum class Kind {
        Signed,
        Unsigned,
        Real,
        Currency
    };
    Kind kind = Kind::Signed;
    std::int64_t i = 0; // Signed, and Currency as its scaled integer
    // u is set only for Unsigned and d only for Real; the factories leave the other fields zero,
    // which IsZero relies on.
    std::uint64_t u = 0;
    double d = 0;

    static Number Signed(std::int64_t v) { return {Kind::Signed, v, 0, 0}; }
    static Number Unsigned(std::uint64_t v) { return {Kind::Unsigned, 0, v, 0}; }
    static Number Real(double v) { return {Kind::Real, 0, 0, v}; }
    static Number Currency(std::int64_t scaled) { return {Kind::Currency, scaled, 0, 0}; }

    // Currency divides its scaled integer by 10000, so 12345 yields 1.2345; integers beyond 2^53
    // come out rounded to the nearest double.
    double AsDouble() const {
        switch (kind) {
        case Kind::Signed: return static_cast<double>(i);
        case Kind::Unsigned: return static_cast<double>(u);
        case Kind::Real: return d;
        case Kind::Currency: return static_cast<double>(i) / kCurrencyScale;
        }
        return 0;
    }
    // For a Real, NaN does not compare equal to zero, so BoolOf turns a NaN into true.
    bool IsZero() const { return kind == Kind::Real ? d == 0 : (i == 0 && u == 0); }
};

// Only space, tab, CR and LF count as blanks. Any other character stays in the text, where a
// non-ASCII one makes TrimmedAscii fail and an ASCII one makes the parse reject it.
bool IsAsciiSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// The text without surrounding blanks, when it is plain ASCII.
std::optional<std::string> TrimmedAscii(std::u16string_view text) {
    while (!text.empty() && IsAsciiSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsAsciiSpace(text.back()))
        text.remove_suffix(1);
    std::string out;
    out.reserve(text.size());
    for (char16_t c : text) {
        // A single code unit above 0x7F rejects the whole text, which callers report as a type
        // mismatch rather than an overflow.
        if (c > 0x7F)
            return std::nullopt;
        out += static_cast<char>(c);
    }
    return out;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

enum class Parsed {
    Ok,
    NotANumber,
    OutOfRange
};

// Locale-independent: optional sign, digits with an optional '.', optional exponent.
Parsed ParseNumber(std::string_view text, Number& out) {
    bool negative = false;
    std::string_view body = text;
    // The sign is removed here and applied at the end, so both from_chars calls see only an
    // unsigned body; a second sign, as in "--1", then fails the digit check below.
    if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    // Requiring a digit or '.' first rejects spellings such as "inf" and "nan" that the
    // floating-point from_chars would otherwise accept.
    if (body.empty() || !(IsDigit(body.front()) || body.front() == '.'))
        return Parsed::NotANumber;
    const char* end = body.data() + body.size();
    std::uint64_t whole = 0;
    // The integer path runs first so that values beyond 2^53 stay exact. It applies only when the
    // digits fill the whole body, so "1.5", "1e3" or a 21-digit number falls through to the double
    // parse.
    const auto [intEnd, intError] = std::from_chars(body.data(), end, whole);
    if (intError == std::errc() && intEnd == end) {
        if (!negative && whole <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            out = Number::Signed(static_cast<std::int64_t>(whole));
            return Parsed::Ok;
        }
        if (!negative) {
            out = Number::Unsigned(whole);
            return Parsed::Ok;
        }
        // Negative magnitudes up to 2^63 fit. For "-9223372036854775808", whole is 2^63, 0 - whole
        // wraps to 2^63 as unsigned, and the cast yields INT64_MIN. Larger magnitudes go on to the
        // double parse.
        if (whole <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1) {
            out = Number::Signed(static_cast<std::int64_t>(0 - whole));
            return Parsed::Ok;
        }
    }
    double value = 0;
    // An exponent too large for a double, as in "1e400", reports OutOfRange, which NumberOf turns
    // into an overflow rather than a mismatch.
    const auto [realEnd, realError] = std::from_chars(body.data(), end, value, std::chars_format::general);
    if (realError == std::errc::result_out_of_range)
        return Parsed::OutOfRange;
    // Trailing characters, as in "12abc" or "1.5.2", leave realEnd short of the end, so the text
    // counts as no number.
    if (realError != std::errc() || realEnd != end)
        return Parsed::NotANumber;
    out = Number::Real(negative ? -value : value);
    return Parsed::Ok;
}

// The target is used only to name the destination in a thrown error. Unsigned types up to 32 bits
// widen into Signed, a true VT_BOOL becomes -1, and VT_DATE is read as its double. VT_NULL, like
// every other unlisted type, falls to the mismatch default.
Number NumberOf(const Variant& v, VARTYPE target) {
    switch (v.Type()) {
    case VT_EMPTY: return Number::Signed(0);
    case VT_I1: return Number::Signed(v.ValueAs<std::int8_t>());
    case VT_UI1: return Number::Signed(v.ValueAs<std::uint8_t>());
    case VT_I2: return Number::Signed(v.ValueAs<std::int16_t>());
    case VT_UI2: return Number::Signed(v.ValueAs<std::uint16_t>());
    case VT_I4:
    case VT_INT: return Number::Signed(v.ValueAs<std::int32_t>());
    case VT_UI4:
    case VT_UINT: return Number::Signed(v.ValueAs<std::uint32_t>());
    case VT_I8: return Number::Signed(v.ValueAs<std::int64_t>());
    case VT_UI8: return Number::Unsigned(v.ValueAs<std::uint64_t>());
    case VT_BOOL: return Number::Signed(v.ValueAs<VARIANT_BOOL>() != 0 ? -1 : 0);
    case VT_R4: return Number::Real(v.ValueAs<float>());
    case VT_R8:
    case VT_DATE: return Number::Real(v.ValueAs<double>());
    case VT_CY: return Number::Currency(v.ValueAs<std::int64_t>());
    case VT_BSTR: {
        Number n;
        const auto text = TrimmedAscii(v.String());
        // Text that is not plain ASCII is handled like text that does not parse.
        const Parsed result = text ? ParseNumber(*text, n) : Parsed::NotANumber;
        if (result == Parsed::OutOfRange)
            throw Overflow(v.Type(), target);
        if (result != Parsed::Ok)
            throw Mismatch(v.Type(), target);
        return n;
    }
    default: throw Mismatch(v.Type(), target);
    }
}

// Whole units of a currency value, halves to even.
std::int64_t RoundCurrency(std::int64_t scaled) {
    // Integer division truncates toward zero, so rest has the sign of scaled. For 35000, units is
    // 3 and rest is 5000, and 3 is odd, so the result is 4. For 25000 the result stays 2. For
    // -35000, units is -3 and rest is -5000, so the result is -4.
    std::int64_t units = scaled / kCurrencyScale;
    const std::int64_t rest = scaled % kCurrencyScale;
    const std::int64_t half = kCurrencyScale / 2;
    if (rest > half || (rest == half && units % 2 != 0))
        ++units;
    else if (rest < -half || (rest == -half && units % 2 != 0))
        --units;
    return units;
}

// The number rounded to an integer (halves to even) within [low, high].
std::int64_t IntegerIn(const Number& n, std::int64_t low, std::int64_t high, VARTYPE from, VARTYPE to) {
    std::int64_t value = 0;
    switch (n.kind) {
    case Number::Kind::Signed: value = n.i; break;
    case Number::Kind::Unsigned:
        // Unsigned values are compared with high in unsigned arithmetic, so values above INT64_MAX
        // cannot wrap to negative and slip past the check. No caller passes a low above zero, so
        // low needs no test here.
        if (n.u > static_cast<std::uint64_t>(high))
            throw Overflow(from, to);
        return static_cast<std::int64_t>(n.u);
    case Number::Kind::Real: {
        // nearbyint rounds in the current floating-point mode, which is round-to-nearest-even by
        // default, so 2.5 gives 2 and 3.5 gives 4. A NaN fails both comparisons below and so
        // counts as an overflow.
        const double r = std::nearbyint(n.d);
        if (!(r >= -kTwoTo63 && r < kTwoTo63))
            throw Overflow(from, to);
        value = static_cast<std::int64_t>(r);
        break;
    }
    case Number::Kind::Currency: value = RoundCurrency(n.i); break;
    }
    if (value < low || value > high)
        throw Overflow(from, to);
    return value;
}

// Unsigned values pass through whole, and reals must round into [0, 2^64). Signed and Currency
// values go through IntegerIn with low 0, so -1 overflows, while -0.4 rounds to -0 and gives 0.
std::uint64_t UInt64Of(const Number& n, VARTYPE from) {
    if (n.kind == Number::Kind::Unsigned)
        return n.u;
    if (n.kind == Number::Kind::Real) {
        const double r = std::nearbyint(n.d);
        if (!(r >= 0 && r < kTwoTo64))
            throw Overflow(from, VT_UI8);
        return static_cast<std::uint64_t>(r);
    }
    return static_cast<std::uint64_t>(IntegerIn(n, 0, std::numeric_limits<std::int64_t>::max(), from, VT_UI8));
}

std::int64_t CurrencyOf(const Number& n, VARTYPE from) {
    // INT64_MAX / 10000 is 922337203685477 whole units, the most that can be multiplied by the
    // scale without overflowing int64.
    constexpr std::int64_t kMaxUnits = std::numeric_limits<std::int64_t>::max() / kCurrencyScale;
    switch (n.kind) {
    case Number::Kind::Currency: return n.i;
    case Number::Kind::Real: {
        // Multiplying before rounding keeps four decimals: 1.23456 becomes 12345.6 and then 12346,
        // that is 1.2346.
        const double r = std::nearbyint(n.d * kCurrencyScale);
        if (!(r >= -kTwoTo63 && r < kTwoTo63))
            throw Overflow(from, VT_CY);
        return static_cast<std::int64_t>(r);
    }
    default: return IntegerIn(n, -kMaxUnits, kMaxUnits, from, VT_CY) * kCurrencyScale;
    }
}

// Shortest text of at most `precision` significant digits; exponents as "1E20", "1E-5".
template <class Float>
std::string FormatFloat(Float value, int precision) {
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value > 0 ? "INF" : "-INF";
    // Comparing with 0 also catches -0, which therefore prints as "0" without a sign.
    if (value == 0)
        return "0";
    char buffer[64];
    // The general format with a precision drops trailing zeros and switches to exponent form for
    // very large or very small magnitudes, for example "1e+20".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
    std::string text(buffer, result.ptr);
    const auto e = text.find('e');
    if (e == std::string::npos)
        return text;
    std::string exponent = text.substr(e + 1);
    const bool negative = exponent.front() == '-';
    // The exponent loses its sign and leading zeros, and only a minus sign is put back: "e+20"
    // becomes "E20" and "e-05" becomes "E-5".
    exponent.erase(0, exponent.find_first_not_of("+-0"));
    return text.substr(0, e) + "E" + (negative ? "-" : "") + exponent;
}

std::string FormatCurrency(std::int64_t scaled) {
    const bool negative = scaled < 0;
    // Negating in unsigned arithmetic gives the magnitude even for INT64_MIN, whose negation does
    // not fit in int64.
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(scaled) : static_cast<std::uint64_t>(scaled);
    std::string text = negative ? "-" : "";
    text += std::to_string(magnitude / kCurrencyScale);
    if (const auto fraction = magnitude % kCurrencyScale; fraction != 0) {
        // Adding 10000 and dropping the leading '1' pads the fraction to four digits before
        // trailing zeros are cut. Scaled 10050 has fraction 50, so "10050" gives "0050" and then
        // "005", and the text is "1.005".
        std::string digits = std::to_string(fraction + kCurrencyScale).substr(1);
        digits.erase(digits.find_last_not_of('0') + 1);
        text += "." + digits;
    }
    return text;
}

// Integer types up to 32 bits and VT_I8 reuse NumberOf to widen into its int64 field. VT_UI8 is
// printed directly, so values above INT64_MAX keep their digits. Floats print with 7 significant
// digits and doubles with 15, and a date that fails IsValidOleDate is an overflow.
std::string TextOf(const Variant& v) {
    switch (v.Type()) {
    case VT_EMPTY:
    case VT_NULL: return {};
    case VT_I1:
    case VT_UI1:
    case VT_I2:
    case VT_UI2:
    case VT_I4:
    case VT_INT:
    case VT_UI4:
    case VT_UINT:
    case VT_I8: return std::to_string(NumberOf(v, VT_BSTR).i);
    case VT_UI8: return std::to_string(v.ValueAs<std::uint64_t>());
    case VT_R4: return FormatFloat(v.ValueAs<float>(), 7);
    case VT_R8: return FormatDouble(v.ValueAs<double>());
    case VT_CY: return FormatCurrency(v.ValueAs<std::int64_t>());
    case VT_DATE:
        if (!IsValidOleDate(v.ValueAs<double>()))
            throw Overflow(VT_DATE, VT_BSTR);
        return FormatOleDate(v.ValueAs<double>());
    case VT_BOOL: return v.ValueAs<VARIANT_BOOL>() != 0 ? "True" : "False";
    case VT_BSTR: return Utf16ToUtf8(v.String());
    default: throw Mismatch(v.Type(), VT_BSTR);
    }
}

// After trimming, "true" or "false" in any ASCII case decide the result directly. Any other text
// must parse as a number, so "0" is false, "2" is true and "yes" is a mismatch.
bool BoolOf(const Variant& v) {
    if (v.Type() == VT_BSTR) {
        if (const auto text = TrimmedAscii(v.String())) {
            if (EqualsIgnoringAsciiCase(*text, "true"))
                return true;
            if (EqualsIgnoringAsciiCase(*text, "false"))
                return false;
        }
    }
    return !NumberOf(v, VT_BOOL).IsZero();
}

// Text is read only as a date through ParseOleDate, with no numeric fallback. Other sources give
// their numeric value as the date serial, which must pass IsValidOleDate or the conversion
// overflows.
double DateOf(const Variant& v) {
    if (v.Type() == VT_BSTR) {
        const auto text = TrimmedAscii(v.String());
        const auto date = text ? ParseOleDate(*text) : std::nullopt;
        if (!date)
            throw Mismatch(VT_BSTR, VT_DATE);
        return *date;
    }
    const double date = NumberOf(v, VT_DATE).AsDouble();
    if (!IsValidOleDate(date))
        throw Overflow(v.Type(), VT_DATE);
    return date;
}

template <class T>
Variant ScalarVariant(VARTYPE type, T value) {
    // The value's bytes are copied into a buffer for Variant::FromValueBytes; VariantChangeType
    // picks T per target tag, for example std::int16_t for VT_I2.
    std::uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    return Variant::FromValueBytes(type, bytes);
}

template <class T>
Variant IntegerVariant(const Variant& v, VARTYPE target) {
    // The range comes from T, so 300 into VT_UI1 overflows and 2.5 becomes 2. VT_UI8 does not use
    // this path because its maximum does not fit in int64.
    const auto value =
        IntegerIn(NumberOf(v, target), std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), v.Type(), target);
    return ScalarVariant(target, static_cast<T>(value));
}

} // namespace

// The message names both types through VarTypeName and reads as an overflow or a failed conversion
// according to reason.
VariantConversionError::VariantConversionError(VARTYPE from, VARTYPE to, Reason reason)
    : std::runtime_error((reason == Reason::Overflow ? "Overflow while converting variant of type ("
                                                     : "Could not convert variant of type (") +
                         VarTypeName(from) + ") into type (" + VarTypeName(to) + ")"),
      from_(from),
      to_(to),
      reason_(reason) {}

std::string FormatDouble(double value) {
    return FormatFloat(value, 15);
}

// VT_VARIANT returns the value itself without following references; every other target works on
// the dereferenced value. A value already of the target type comes back unchanged, and arrays
// never convert.
Variant VariantChangeType(const Variant& value, VARTYPE target) {
    if (target == VT_VARIANT)
        return value;
    const Variant& v = value.Deref();
    if (v.IsArray())
        throw Mismatch(v.Type(), target);
    if (v.Type() == target)
        return v;
    switch (target) {
    case VT_I1: return IntegerVariant<std::int8_t>(v, target);
    case VT_UI1: return IntegerVariant<std::uint8_t>(v, target);
    case VT_I2: return IntegerVariant<std::int16_t>(v, target);
    case VT_UI2: return IntegerVariant<std::uint16_t>(v, target);
    case VT_I4:
    case VT_INT: return IntegerVariant<std::int32_t>(v, target);
    case VT_UI4:
    case VT_UINT: return IntegerVariant<std::uint32_t>(v, target);
    case VT_I8: return IntegerVariant<std::int64_t>(v, target);
    case VT_UI8: return ScalarVariant(target, UInt64Of(NumberOf(v, target), v.Type()));
    case VT_R4: {
        const double d = NumberOf(v, target).AsDouble();
        // Only finite values beyond float's range overflow, so 1e39 throws, while infinities and
        // NaN convert as they are.
        if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max())
            throw Overflow(v.Type(), target);
        return Variant::FromSingle(static_cast<float>(d));
    }
    // Doubles accept any numeric source without a range check, and currency arrives divided by
    // 10000.
    case VT_R8: return Variant::FromDouble(NumberOf(v, target).AsDouble());
    case VT_CY: return Variant::FromCurrency(CurrencyOf(NumberOf(v, target), v.Type()));
    case VT_DATE: return Variant::FromDate(DateOf(v));
    case VT_BOOL: return Variant::FromBool(BoolOf(v));
    case VT_BSTR: return Variant::FromUtf8(TextOf(v));
    default: throw Mismatch(v.Type(), target);
    }
}

// These wrappers go through VariantChangeType and read the payload of its result, so they share
// its rounding, ranges and errors.
std::int32_t VariantToInt32(const Variant& value) {
    return VariantChangeType(value, VT_I4).ValueAs<std::int32_t>();
}

std::int64_t VariantToInt64(const Variant& value) {
    return VariantChangeType(value, VT_I8).ValueAs<std::int64_t>();
}

double VariantToDouble(const Variant& value) {
    return VariantChangeType(value, VT_R8).ValueAs<double>();
}

bool VariantToBool(const Variant& value) {
    return VariantChangeType(value, VT_BOOL).ValueAs<VARIANT_BOOL>() != 0;
}

double VariantToDate(const Variant& value) {
    return VariantChangeType(value, VT_DATE).ValueAs<double>();
}

std::u16string VariantToString(const Variant& value) {
    // Text is returned as stored, without a round trip through UTF-8 that would turn lone
    // surrogates into U+FFFD; other types print through TextOf and are then widened to UTF-16.
    const Variant& v = value.Deref();
    if (v.Type() == VT_BSTR)
        return v.String();
    return Utf8ToUtf16(TextOf(v));
}

std::string VariantToUtf8(const Variant& value) {
    return TextOf(value.Deref());
}

namespace {

// Booleans, dates and currency count as numbers, while empty, null and text do not, so "1" never
// equals 1 and Empty is compared by operator== alone.
bool IsNumberType(VARTYPE type) {
    switch (type) {
    case VT_I1:
    case VT_UI1:
    case VT_I2:
    case VT_UI2:
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_I8:
    case VT_UI8:
    case VT_BOOL:
    case VT_R4:
    case VT_R8:
    case VT_DATE:
    case VT_CY: return true;
    default: return false;
    }
}

// Long double holds every 64-bit integer exactly; currency stays scaled
// until it meets a value that is not currency.
bool SameNumber(const Number& a, const Number& b) {
    using Kind = Number::Kind;
    const auto exact = [](const Number& n) -> long double {
        switch (n.kind) {
        case Kind::Signed: return static_cast<long double>(n.i);
        case Kind::Unsigned: return static_cast<long double>(n.u);
        case Kind::Real: return static_cast<long double>(n.d);
        case Kind::Currency: return static_cast<long double>(n.i) / kCurrencyScale;
        }
        return 0;
    };
    // Two currency values compare their scaled integers directly. For mixed kinds, such as a true
    // VT_BOOL against VT_I4 -1 or currency 15000 against the double 1.5, both sides become long
    // double and match.
    if (a.kind == Kind::Currency && b.kind == Kind::Currency)
        return a.i == b.i;
    return exact(a) == exact(b);
}

} // namespace

bool VariantValuesEqual(const Variant& a, const Variant& b) {
    const Variant& x = a.Deref();
    const Variant& y = b.Deref();
    // Both types are numeric, so NumberOf cannot throw here; VT_R8 only names a target for an
    // error.
    if (IsNumberType(x.Type()) && IsNumberType(y.Type()))
        return SameNumber(NumberOf(x, VT_R8), NumberOf(y, VT_R8));
    return x == y;
}

} // namespace zor::com
