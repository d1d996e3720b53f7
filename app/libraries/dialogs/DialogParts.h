#pragma once

#include <QString>

class QAbstractButton;
class QPushButton;
class QWidget;

namespace zor::app {

// A push button with its component name and design caption.
QPushButton* NamedButton(QWidget* parent, const char* name, const QString& caption);

// Gives widget its component name and answers it, so a form's construction reads as its design.
template <class Widget>
Widget* Named(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace zor::app
