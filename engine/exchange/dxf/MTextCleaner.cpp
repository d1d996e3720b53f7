/*
 * Strips MTEXT formatting in one pass: plain characters are copied, braces are skipped, and each
 * backslash code is handled by its letter.
 */
#include "exchange/dxf/MTextCleaner.h"

namespace zor {

namespace {

// Codes whose argument runs to the next ';'.
bool TakesArgument(char code) {
    switch (code) {
    case 'f':
    case 'F':
    case 'H':
    case 'W':
    case 'C':
    case 'c':
    case 'T':
    case 'Q':
    case 'A':
    case 'p': return true;
    default: return false;
    }
}

// Codes that switch a style on or off, or break a column.
bool IsSwitch(char code) {
    switch (code) {
    case 'L':
    case 'l':
    case 'O':
    case 'o':
    case 'K':
    case 'k':
    case 'N': return true;
    default: return false;
    }
}

} // namespace

std::string CleanMText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '{' || c == '}') {
            ++i;
            continue;
        }
        // A backslash as the text's last character is kept as it is.
        if (c != '\\' || i + 1 == text.size()) {
            out += c;
            ++i;
            continue;
        }
        const char code = text[i + 1];
        i += 2;
        if (code == 'P') {
            out += "\r\n";
        } else if (code == '~') {
            out += ' ';
        } else if (code == '\\' || code == '{' || code == '}') {
            out += code;
        } else if (TakesArgument(code) || code == 'S') {
            const std::size_t semicolon = text.find(';', i);
            const std::size_t stop = semicolon == std::string_view::npos ? text.size() : semicolon;
            if (code == 'S') {
                // Inside a stacked fraction '^' and '#' become '/', so "\S1#2;" gives "1/2"; the
                // ';' itself is dropped.
                for (char part : text.substr(i, stop - i))
                    out += part == '^' || part == '#' ? '/' : part;
            }
            // A code without its ';' consumes the rest of the text.
            i = semicolon == std::string_view::npos ? text.size() : semicolon + 1;
        } else if (!IsSwitch(code)) {
            // Unknown codes are kept with their backslash, while switches such as \L are dropped.
            out += '\\';
            out += code;
        }
    }
    return out;
}

} // namespace zor
