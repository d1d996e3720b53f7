#pragma once

#include "dialogs/DialogParts.h"

#include <QString>

class QWidget;

namespace zor::app {

class TSkinButton;

// A skinned text button of the update dialogs.
TSkinButton* UpdateTextButton(QWidget* parent, const char* name, const QString& text, int width);

// F1 on the dialog runs the main window's help command (UpdateHelpHook).
void AddUpdateHelpAction(QWidget* dialog);

} // namespace zor::app
