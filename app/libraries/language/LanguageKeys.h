#pragma once

#include <array>
#include <string_view>

namespace zor::app {

// One key of the language files.
struct TLanguageKey {
    std::string_view section;
    std::string_view key;
    std::string_view fallback; // the text when the file has no such key
};

// The keys by name, so that a lookup cannot misspell one.
namespace LanguageKey {
#define ZOR_LANGUAGE_KEY(id, section, key, fallback) inline constexpr TLanguageKey id{section, key, fallback};
#include "language/LanguageKeys.def"
#undef ZOR_LANGUAGE_KEY
} // namespace LanguageKey

// Every key above, in declaration order: the global texts come first.
inline constexpr std::array kLanguageKeys = {
#define ZOR_LANGUAGE_KEY(id, section, key, fallback) LanguageKey::id,
#include "language/LanguageKeys.def"
#undef ZOR_LANGUAGE_KEY
};

// The ten languages, spelt as their files are named.
inline constexpr std::array<std::string_view, 10> kLanguageNames = {
    "Japanese", "Chinese", "Korean", "English", "Spanish", "French", "German", "Italian", "Portuguese", "Russian"};

} // namespace zor::app
