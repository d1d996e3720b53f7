#pragma once

#include <QString>
#include <QStringList>

namespace zor::app {

// Fills a text from a language file with arguments without ever using it as a
// printf format: "%s" and "%d" take the next argument, "%N:s" and "%N:d" take
// argument N and continue after it, "%f" and "%.Nf" take an argument that
// reads as a number and write it with 2 (or N) decimals, "%%" is one '%'.
// Anything else stays as it is written, as does a placeholder with no
// argument left for it or a number placeholder whose argument is no number.
QString FormatLanguageText(const QString& text, const QStringList& arguments);

} // namespace zor::app
