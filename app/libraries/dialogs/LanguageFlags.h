#pragma once

#include <QPixmap>

namespace zor::app {

// The flag of the language in row (0 Japanese to 9 Russian, as the language
// list orders them), drawn small for the list; a blank picture for any other row.
QPixmap LanguageFlag(int row);

} // namespace zor::app
