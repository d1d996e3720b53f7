#pragma once

#include <QString>

#include <optional>

namespace zor::app {

// A number as a dialog shows it: the shortest decimal form that reads back as
// the same value, '.' as the decimal mark, no exponent.
QString FormatDialogNumber(double value);

// A number a user typed: blanks around it ignored, '.' or ',' taken as the
// decimal mark whatever the locale. Nothing for text that is not a finite number.
std::optional<double> ParseDialogNumber(const QString& text);

// value rounded half to even and clamped to the int range; NaN gives 0.
int RoundHalfEven(double value);

// value rounded to one decimal, halves to even.
double RoundToTenth(double value);

} // namespace zor::app
