#pragma once

#include <QStringList>

class QAbstractButton;
class QDialog;
class QWidget;

namespace zor::app::walk {

class TWalkRandom;

// A form's own fields and buttons as a user meets them: values are typed,
// chosen with the keys and clicked, never set behind the form's back.
namespace forms {

// Changes of a few of the form's fields the seed picks, each as
// "field=value": the field's name (or class#index) and what was done to it.
QStringList PickChanges(QWidget& form, TWalkRandom& random);
// Makes the changes; one whose field is not there is left out.
void MakeChanges(QWidget& form, const QStringList& changes);

// The button that confirms the form, the one that cancels it, and its
// caption bar's close button; null when the form has none.
QAbstractButton* OkButton(QWidget& form);
QAbstractButton* CancelButton(QWidget& form);
QAbstractButton* CloseButton(QWidget& form);
// A click of the button with the mouse; false when it was not there to click.
bool Click(QAbstractButton* button);

} // namespace forms
} // namespace zor::app::walk
