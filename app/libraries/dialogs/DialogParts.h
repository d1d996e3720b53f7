#pragma once

#include <QString>

class QComboBox;
class QBoxLayout;
class QPushButton;
class QWidget;

namespace zor::app {

class TColorCombo;

// Refills a colour combo in the current language, keeping the caller's choice:
// the chosen item, and the layer-colour texts when the caller filled it so.
void RefillColorCombo(TColorCombo& combo);
// The line-type names, in the engine's order.
void FillLineTypes(QComboBox& combo);

// A push button with its component name and design caption.
QPushButton* NamedButton(QWidget* parent, const char* name, const QString& caption);

// Appends to column a row of the OK and Cancel buttons, right-aligned, with their component names.
void AddOkCancelRow(QBoxLayout* column, QWidget* parent, const char* okName, QPushButton*& ok,
                    const char* cancelName, QPushButton*& cancel);

// Gives widget its component name and answers it, so a form's construction reads as its design.
template <class Widget>
Widget* Named(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace zor::app
