#pragma once

#include <string>
#include <string_view>

namespace zor::com {

// BSTR-like strings are UTF-16 (wchar_t is 32-bit on this platform).
using BString = std::u16string;

// Ill-formed input (stray bytes, lone surrogates) becomes U+FFFD; nothing throws.
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

// ASCII letters compare without case, every other byte exactly.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

} // namespace zor::com
