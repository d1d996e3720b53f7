#pragma once

#include <QString>

class QAction;

namespace zor::app {

// A tool button's tip: its caption as the language gave it (or its hint),
// and the key of the command it runs, when that has one.
QString ButtonTip(const QAction& button);

} // namespace zor::app
