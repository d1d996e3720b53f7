#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace zor {

// Texts of DXF files to and from the engine's UTF-8.

bool IsValidUTF8(std::string_view text);
bool IsASCII(std::string_view text);
std::string CP1252ToUTF8(std::string_view text);
// DXF names compare without regard to the case of ASCII letters.
std::string UpperASCII(std::string_view text);
// \U+XXXX escapes (four hex digits, a surrogate pair as two escapes) as the
// characters they stand for; anything else stays as it is, and a lone
// surrogate becomes U+FFFD.
std::string DecodeDXFUnicodeEscapes(std::string_view text);
// Every character beyond ASCII as \U+XXXX (beyond U+FFFF as a surrogate pair);
// bytes that are not UTF-8 are taken as U+FFFD.
std::string EncodeDXFUnicodeEscapes(std::string_view utf8);
// The first count characters (code points) of a UTF-8 text.
std::string FirstCharacters(std::string_view utf8, std::size_t count);

// Converts texts of the code page a file names in $DWGCODEPAGE ("ANSI_1252",
// "ANSI_936", ...) to UTF-8. A name the platform does not know converts nothing.
class TDXFCodePage {
public:
    explicit TDXFCodePage(std::string_view dwgCodePage);
    ~TDXFCodePage();
    TDXFCodePage(const TDXFCodePage&) = delete;
    TDXFCodePage& operator=(const TDXFCodePage&) = delete;

    bool IsKnown() const;
    // False when the text does not convert; out is then unspecified.
    bool Convert(std::string_view text, std::string& out) const;

private:
    struct TConverter;
    std::unique_ptr<TConverter> converter_;
};

// A value line of a file as UTF-8: through the code page when it converts,
// else the line itself when it is UTF-8, else as CP1252; then with its
// DXF names compare without regard to the case of ASCII letters.
std::string UpperASCII(std::string_view text);
// \U+XXXX escapes decoded.
void DecodeDXFText(std::string& line, const TDXFCodePage* codePage);

} // namespace zor
