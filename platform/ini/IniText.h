#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zor::ini {

// Where a key stands in the text of an INI file, or where it would go.
struct IniLookup {
    bool sectionFound = false;
    bool keyFound = false;
    std::string_view value;    // trimmed, one pair of matching quotes removed
    std::string_view keyText;  // the key as the file spells it
    std::size_t lineBegin = 0; // the key's line, without its line end
    std::size_t lineEnd = 0;
    // After the last line of the section that is not blank; the end of the
    // text when the section is missing.
    std::size_t insertAt = 0;
};

// The text without the blanks and tabs around it, as INI files read names
// and values.
std::string_view TrimBlanks(std::string_view text);

// Looks a key up in the first section of that name. A leading UTF-8
// byte-order mark, CR before LF and NUL bytes are tolerated.
IniLookup FindKey(std::string_view text, std::string_view section, std::string_view key);

// The form a settings file is kept in, so that a write keeps it.
struct IniForm {
    enum class Encoding { Bytes, Utf16Le, Utf16Be }; // UTF-16 with its byte-order mark
    Encoding encoding = Encoding::Bytes;
    bool crOnly = false; // its lines end in a lone CR
};

// The text of the file's bytes to look keys up in and to set them in: UTF-8,
// lines ending in LF or CR LF. form says how to store it again.
std::string DecodeIni(std::string_view bytes, IniForm& form);
// The text stored in form: EncodeIni(DecodeIni(bytes, form), form) == bytes
// for every file a write made.
std::string EncodeIni(std::string_view text, const IniForm& form);

// The text with the key set to value: its line replaced, or the key added to
// its section, or the section added at the end. Every other byte stays. A
// value that reading would change (outer blanks or quotes) is stored quoted.
std::string SetKey(std::string_view text, std::string_view section, std::string_view key, std::string_view value);

} // namespace zor::ini
