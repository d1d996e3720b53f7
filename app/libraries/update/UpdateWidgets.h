#pragma once

#include <QString>

class QWidget;

namespace zor::app {

class TSkinButton;

// Gives a widget the name the language file knows it by.
template <class W>
W* Named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A skinned text button of the update dialogs.
TSkinButton* UpdateTextButton(QWidget* parent, const char* name, const QString& text, int width);

// F1 on the dialog runs the main window's help command (UpdateHelpHook).
void AddUpdateHelpAction(QWidget* dialog);

} // namespace zor::app
