/*
 * Converts DXF text values to UTF-8 and back. DecodeDXFText reads a non-ASCII line through the
 * file's code page when that converts, else keeps it when it is UTF-8, else reads it as CP1252,
 * and then turns \U+XXXX escapes into characters. The writer uses FirstCharacters and
 * EncodeDXFUnicodeEscapes. TDXFCodePage keeps one iconv handle in TConverter, which its
 * constructor opens and which closes with the object.
 */
#include "exchange/dxf/DXFText.h"

#include "com/WideString.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace zor {

namespace {

// The bytes 0x80..0x9F of CP1252; the five it leaves free map to themselves.
constexpr char16_t kCP1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

int HexValue(char16_t c) {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// The UTF-16 unit of the escape \U+XXXX at text[i], or -1.
long EscapeAt(std::u16string_view text, std::size_t i) {
    // An escape takes seven units: a backslash, U or u, '+', and four hex digits. Anything
    // shorter, or with a non-hex digit, is no escape.
    if (i + 7 > text.size() || text[i] != u'\\' || (text[i + 1] != u'U' && text[i + 1] != u'u') || text[i + 2] != u'+')
        return -1;
    long value = 0;
    for (std::size_t k = 3; k < 7; ++k) {
        const int digit = HexValue(text[i + k]);
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

} // namespace

std::string UpperASCII(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

bool IsASCII(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool IsValidUTF8(std::string_view text) {
    // A text counts as UTF-8 when a round trip through UTF-16 gives back the same bytes.
    return com::Utf16ToUtf8(com::Utf8ToUtf16(text)) == text;
}

std::string CP1252ToUTF8(std::string_view text) {
    std::u16string wide;
    wide.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes 0x80..0x9F go through the table; every other byte becomes the code point of its
        // own value, e.g. 0xE9 gives U+00E9.
        wide += byte >= 0x80 && byte < 0xA0 ? kCP1252High[byte - 0x80] : char16_t{byte};
    }
    return com::Utf16ToUtf8(wide);
}

// The escapes are UTF-16 units: a surrogate pair comes as two of them.
std::string DecodeDXFUnicodeEscapes(std::string_view text) {
    const std::u16string wide = com::Utf8ToUtf16(text);
    std::u16string out;
    out.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size();) {
        const long unit = EscapeAt(wide, i);
        if (unit < 0) {
            out += wide[i++];
        } else {
            out += static_cast<char16_t>(unit);
            // E.g. "\U+00E9x" gives é after skipping seven units; the x is then copied as a plain
            // unit.
            i += 7;
        }
    }
    return com::Utf16ToUtf8(out);
}

std::string EncodeDXFUnicodeEscapes(std::string_view utf8) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    if (IsASCII(utf8))
        return std::string(utf8);
    std::string out;
    out.reserve(utf8.size() * 2);
    for (const char16_t unit : com::Utf8ToUtf16(utf8)) {
        if (unit < 0x80) {
            out += static_cast<char>(unit);
            continue;
        }
        // Each unit of 0x80 or more gives four uppercase hex digits, so é (0xE9) becomes \U+00E9;
        // a character beyond U+FFFF gives one escape per surrogate.
        out += "\\U+";
        for (int shift = 12; shift >= 0; shift -= 4)
            out += kDigits[(unit >> shift) & 0xF];
    }
    return out;
}

std::string FirstCharacters(std::string_view utf8, std::size_t count) {
    const std::u16string wide = com::Utf8ToUtf16(utf8);
    std::size_t units = 0;
    for (std::size_t n = 0; n < count && units < wide.size(); ++n)
        units += wide[units] >= 0xD800 && wide[units] <= 0xDBFF && units + 1 < wide.size() ? 2 : 1;
    return units == wide.size() ? std::string(utf8) : com::Utf16ToUtf8(std::u16string_view(wide).substr(0, units));
}

struct TDXFCodePage::TConverter {
    iconv_t handle = reinterpret_cast<iconv_t>(-1);
    ~TConverter() {
        if (handle != reinterpret_cast<iconv_t>(-1))
            iconv_close(handle);
    }
};

TDXFCodePage::TDXFCodePage(std::string_view dwgCodePage) : converter_(std::make_unique<TConverter>()) {
    const std::string name = UpperASCII(dwgCodePage);
    std::string iconvName;
    // E.g. "ansi_1252" becomes CP1252, and "DOS850" and "DOS_850" both become CP850.
    if (name.rfind("ANSI_", 0) == 0 && name.size() > 5)
        iconvName = "CP" + name.substr(5);
    else if (name.rfind("DOS", 0) == 0 && name.size() > 3)
        iconvName = "CP" + name.substr(name[3] == '_' ? 4 : 3);
    else if (name == "UTF-8" || name == "UTF8")
        iconvName = "UTF-8";
    // Any other name, or one with other characters, leaves the handle closed, so IsKnown is false
    // and Convert returns false.
    if (iconvName.empty() || iconvName.find_first_not_of("CPUTF-0123456789") != std::string::npos)
        return;
    converter_->handle = iconv_open("UTF-8", iconvName.c_str());
}

TDXFCodePage::~TDXFCodePage() = default;

bool TDXFCodePage::IsKnown() const {
    return converter_->handle != reinterpret_cast<iconv_t>(-1);
}

bool TDXFCodePage::Convert(std::string_view text, std::string& out) const {
    if (!IsKnown())
        return false;
    // Resets the shift state, since one handle serves every line.
    iconv(converter_->handle, nullptr, nullptr, nullptr, nullptr);
    // Four output bytes per input byte is the first guess; on E2BIG the buffer doubles and
    // conversion goes on from where the output stopped.
    out.resize(text.size() * 4 + 4);
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    while (inLeft > 0) {
        if (iconv(converter_->handle, &in, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
            // An invalid or incomplete sequence fails the whole line, and DecodeDXFText then falls
            // back to UTF-8 or CP1252.
            if (errno != E2BIG)
                return false;
            const std::size_t used = static_cast<std::size_t>(outPtr - out.data());
            out.resize(out.size() * 2);
            outPtr = out.data() + used;
            outLeft = out.size() - used;
        }
    }
    out.resize(static_cast<std::size_t>(outPtr - out.data()));
    return true;
}

void DecodeDXFText(std::string& line, const TDXFCodePage* codePage) {
    if (!IsASCII(line)) {
        std::string converted;
        if (codePage && codePage->Convert(line, converted))
            line.swap(converted);
        else if (!IsValidUTF8(line))
            line = CP1252ToUTF8(line);
    }
    // Escapes are decoded after the code page conversion, so the characters they give are not
    // converted again.
    if (line.find("\\U+") != std::string::npos || line.find("\\u+") != std::string::npos)
        line = DecodeDXFUnicodeEscapes(line);
}

} // namespace zor
