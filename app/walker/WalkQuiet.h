#pragma once

#include <QString>

namespace zor::app {
class TCommand;
class TFrmMain;
} // namespace zor::app

namespace zor::app::walk {

struct TWalkStep;

// The item a step clicks, when it is a command's: a menu item, a tool bar
// button or a context menu item, by name; empty otherwise.
QString StepItem(const TWalkStep& step);
// The command the item runs; null for an item linked to none.
TCommand* CommandOfItem(TFrmMain& main, const QString& item);

// The axis the item mirrors the selection about: 1 up and down (left and
// right change places), 2 across (it turns upside down); 0 for another item.
int MirrorAxis(const QString& item);

// Why the item may have done nothing without saying so, as the programs are
// specified; empty when it must do something or say why not. Asked after a
// step that changed nothing the walk sees, so the program is as it was.
QString WhyQuietIsRight(TFrmMain& main, const QString& item);

} // namespace zor::app::walk
