#pragma once

#include "language/LanguageKeys.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

namespace zor::app {

// The language of the running program, as Version.ini names it.
extern QString GLanguageName;

// The global texts, in the current language.
extern QString GPropertyCode;
extern QString GPropertySymbolID;
extern QString GPropertyModel;
extern QString GPropertyName;
extern QString GPropertyComment;
extern QString GPropertyConnectorName;
extern std::array<QString, 7> GColorNames;
extern QString GLayerColorFirst;
extern std::array<QString, 4> GFontStyleNames; // bold, italic, underline, strike-out
extern std::array<QString, 11> GLineTypeNames;
extern QString GMsgInformation;
extern QString GMsgRestart;
extern QString GMsgCheckWEBLink;
extern QString GMsg061, GMsg063, GMsg064, GMsg065, GMsg066, GMsg071, GMsg072, GMsg074, GMsg075, GMsg076;
extern QString GMsgFileSizeOverFlow;
extern QString GMainTitle;

// The property names of the language used before the last load, by which a
// language switch finds the old names in stored drawings.
extern QString GPrevPropertyCode;
extern QString GPrevPropertySymbolID;
extern QString GPrevPropertyModel;
extern QString GPrevPropertyName;
extern QString GPrevPropertyComment;

// Copies the property names to the GPrev* globals, then reads every global
// text from the language's file; a missing key gives its default. The
// section of the two property keys is propertySection ("Property").
void LoadLanguageStrings(const QString& languageName, const QString& propertySection);

// One text of a language's file; the key's built-in English text when the
// file, the key or its value is missing.
QString ReadLanguageString(const QString& languageName, const TLanguageKey& key);
// A message in the current language (GLanguageName), its placeholders filled
// with arguments; the key's own text when the file has none.
QString LanguageMessage(const TLanguageKey& key, const QStringList& arguments);

// The n-th field (from 1) of text split at delimiter, after the text's outer
// blanks are trimmed; empty fields count. Empty for n < 1 or past the last field.
QString GetDelimitedField(const QString& text, QChar delimiter, int n);

// The seven colours a dialog offers, as 0x00BBGGRR values; a choice is an index into it.
inline constexpr std::array<std::uint32_t, 7> GColorTable = {0x000000, 0x0000FF, 0x00FF00, 0x00FFFF,
                                                             0xFF0000, 0xFF00FF, 0xFFFF00};

// The index of the first table entry equal to colour; 0 (black) for any other colour.
int ColorToIndex(std::uint32_t colour);

} // namespace zor::app
