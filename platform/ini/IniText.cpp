/*
 * Turns a settings file's bytes into searchable text and back, finds a key in that text, and
 * builds the text with a key set. DecodeIni records the file's encoding and line ends in an
 * IniForm and gives UTF-8 text with LF or CR LF lines. FindKey and SetKey work only on that text,
 * and EncodeIni turns SetKey's result back into the recorded form. Section and key names are
 * trimmed of blanks and tabs and compared with ASCII case folded, so "Version" and "VERSION" match
 * while bytes above 0x7F compare exactly.
 */
#include "ini/IniText.h"

#include "com/WideString.h"

#include <algorithm>

namespace zor::ini {

namespace {

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kLineEnd = "\r\n";

// Either quote character counts, but both ends must be the same one: 'x' reads as x, while "x'
// stays as it is. At least two characters are needed, so a lone quote is never stripped.
bool IsQuoted(std::string_view text) {
    return text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front();
}

// Folds only A to Z; every other byte, including the bytes of multibyte UTF-8 sequences, comes
// back unchanged.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

constexpr std::string_view kUtf16Le = "\xFF\xFE";
constexpr std::string_view kUtf16Be = "\xFE\xFF";
// UTF-16 code units from bytes in the byte order; an odd last byte reads as U+FFFD.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    std::u16string units;
    units.reserve(bytes.size() / 2 + 1);
    // The loop stops one byte short of an odd size; that trailing byte becomes the replacement
    // character below instead of being dropped.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]), second = static_cast<unsigned char>(bytes[i + 1]);
        units += static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first);
    }
    if (bytes.size() % 2 != 0)
        units += u'\uFFFD';
    return com::Utf16ToUtf8(units);
}

// The text as UTF-16 bytes in the byte order, after its byte-order mark.
std::string Utf8ToUtf16(std::string_view text, bool bigEndian) {
    // The output starts with the mark for the chosen byte order, so a file written back is still
    // recognised as UTF-16 by DecodeIni.
    std::string out(bigEndian ? kUtf16Be : kUtf16Le);
    for (const char16_t u : com::Utf8ToUtf16(text)) {
        const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
        out += bigEndian ? high : low;
        out += bigEndian ? low : high;
    }
    return out;
}

} // namespace

// form is reset first, so a reused IniForm never keeps an earlier file's encoding. Only the two
// UTF-16 marks switch decoding; all other bytes, invalid UTF-8 and NUL bytes included, pass
// through as they are.
std::string DecodeIni(std::string_view bytes, IniForm& form) {
    form = {};
    std::string text;
    if (bytes.starts_with(kUtf16Le) || bytes.starts_with(kUtf16Be)) {
        const bool bigEndian = bytes.starts_with(kUtf16Be);
        form.encoding = bigEndian ? IniForm::Encoding::Utf16Be : IniForm::Encoding::Utf16Le;
        text = Utf16ToUtf8(bytes.substr(2), bigEndian);
    } else {
        text.assign(bytes);
    }
    // Lines that end in a lone CR throughout read as lines, not as one.
    if (text.find('\n') == std::string::npos && text.find('\r') != std::string::npos) {
        // Only a text with no LF at all counts as CR-only: "A=1\rB=2\r" becomes "A=1\nB=2\n". A
        // text mixing LF and CR keeps its CRs, and FindKey drops them before an LF or at the very
        // end.
        form.crOnly = true;
        std::replace(text.begin(), text.end(), '\r', '\n');
    }
    return text;
}

std::string EncodeIni(std::string_view text, const IniForm& form) {
    std::string lines;
    // In the CR-only form the text holds LF ends from DecodeIni plus CR LF ends that SetKey added,
    // and both become one CR: "A=3\nB=2\r\n" is stored as "A=3\rB=2\r".
    if (form.crOnly) {
        lines.reserve(text.size());
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                continue; // a line added with CR LF ends in the file's CR
            lines += text[i] == '\n' ? '\r' : text[i];
        }
        text = lines;
    }
    switch (form.encoding) {
    case IniForm::Encoding::Utf16Le: return Utf8ToUtf16(text, false);
    case IniForm::Encoding::Utf16Be: return Utf8ToUtf16(text, true);
    case IniForm::Encoding::Bytes: break;
    }
    return std::string(text);
}

// An empty or all-blank text gives an empty view rather than a view of blanks.
std::string_view TrimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// Trimming the requested names lets " Other " find [other]. insertAt starts at the end of the
// text, which is where SetKey adds a missing section.
IniLookup FindKey(std::string_view text, std::string_view section, std::string_view key) {
    section = TrimBlanks(section);
    key = TrimBlanks(key);
    IniLookup found;
    found.insertAt = text.size();
    // The UTF-8 mark is skipped only at the very start, so a first line "[S]" right after it is
    // still read as a section header.
    std::size_t pos = text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    while (pos < text.size()) {
        const std::size_t newline = text.find('\n', pos);
        const std::size_t next = newline == std::string_view::npos ? text.size() : newline + 1;
        std::size_t end = newline == std::string_view::npos ? text.size() : newline;
        // The CR of a CR LF ending, or a CR at the very end of the text, is left out of the line;
        // a CR in the middle of a line stays part of it.
        if (end > pos && text[end - 1] == '\r')
            --end;
        const std::string_view line = TrimBlanks(text.substr(pos, end - pos));
        if (line.starts_with('[')) {
            if (found.sectionFound)
                break; // only the first section of the name counts
            // Without a ']' the find gives npos and the name runs to the end of the line, so "[S"
            // still names section S.
            const std::string_view name = TrimBlanks(line.substr(1, line.find(']') - 1));
            if (SameName(name, section)) {
                found.sectionFound = true;
                found.insertAt = next;
            }
        } else if (found.sectionFound && !line.empty()) {
            // Every non-blank line of the section moves insertAt past itself, comment lines
            // included. A new key therefore lands after the last of these and before any blank
            // lines that separate the section from the next one.
            found.insertAt = next;
            const std::size_t equals = line.find('=');
            // A line starting with ';' never matches, so ";Commented" is neither read nor replaced
            // as a key.
            if (line.front() != ';' && equals != std::string_view::npos &&
                SameName(TrimBlanks(line.substr(0, equals)), key)) {
                std::string_view value = TrimBlanks(line.substr(equals + 1));
                if (IsQuoted(value))
                    value = value.substr(1, value.size() - 2);
                found.keyFound = true;
                found.value = value;
                found.keyText = TrimBlanks(line.substr(0, equals));
                // lineBegin to lineEnd spans the whole line with its leading blanks but without
                // its line end, so SetKey's replacement keeps whatever CR LF or LF followed it.
                found.lineBegin = pos;
                found.lineEnd = end;
                return found;
            }
        }
        pos = next;
    }
    return found;
}

std::string SetKey(std::string_view text, std::string_view section, std::string_view key, std::string_view value) {
    const IniLookup found = FindKey(text, section, key);
    std::string stored;
    // Quoting is used exactly when FindKey would read the value differently: "trail " would lose
    // its blank and 'x' its quotes, so both are stored inside double quotes. A lone '"' is stored
    // bare, because IsQuoted needs two characters.
    if (TrimBlanks(value) != value || IsQuoted(value))
        stored.append("\"").append(value).append("\"");
    else
        stored.assign(value);

    std::string result;
    result.reserve(text.size() + key.size() + stored.size() + section.size() + 8);
    if (found.keyFound) {
        // Only the key's line changes. The key keeps the file's spelling, while the blanks around
        // it and everything after '=' are replaced, a trailing "; ..." included.
        result.append(text.substr(0, found.lineBegin));
        result.append(found.keyText).append("=").append(stored);
        result.append(text.substr(found.lineEnd));
        return result;
    }
    // A last line without its line end gets one before anything follows it.
    // A lone CR there ends the line for the reader already: it only needs its LF.
    const auto endLine = [&](std::size_t at) {
        // This only fires when the insertion point is the end of a text whose last line has no LF:
        // "End=1" gets "\r\n", and "A=1\r" gets only "\n".
        if (at > 0 && text[at - 1] != '\n')
            result.append(text[at - 1] == '\r' ? kLineEnd.substr(1) : kLineEnd);
    };
    const std::string_view pair = TrimBlanks(key);
    if (found.sectionFound) {
        result.append(text.substr(0, found.insertAt));
        endLine(found.insertAt);
        result.append(pair).append("=").append(stored).append(kLineEnd);
        result.append(text.substr(found.insertAt));
        return result;
    }
    result.append(text);
    // A new section follows a blank line unless the text is empty or only the UTF-8 mark, where it
    // starts the file. For example, "[T]\r\nA=1\r\n" with section T2 becomes
    // "[T]\r\nA=1\r\n\r\n[T2]\r\nB=2\r\n".
    if (!text.empty() && text != kByteOrderMark) {
        endLine(text.size());
        result.append(kLineEnd);
    }
    result.append("[").append(TrimBlanks(section)).append("]").append(kLineEnd);
    result.append(pair).append("=").append(stored).append(kLineEnd);
    return result;
}

} // namespace zor::ini
