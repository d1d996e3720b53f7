#pragma once

#include <QString>

#include <filesystem>

namespace zor::app {

// Qt's own texts (the standard buttons, the file and print dialogs) follow
// the program's language: Qt's translation of that language replaces the one
// installed before. English, or a language whose translation is not
// installed, leaves Qt's built-in English. Answers whether a translation is
// in use now.
bool InstallQtTranslation(const QString& languageName);

// The file of Qt's translation for one of the ten languages; empty for
// English and for a name outside the ten.
std::filesystem::path QtTranslationFile(const QString& languageName);

} // namespace zor::app
