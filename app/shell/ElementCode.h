#pragma once

#include "DrawingHost.h"

#include <QString>

namespace zor::app {

// The next free code with code's first letter: one more than the highest
// number in use among the drawing's top-level elements' codes (read from the
// property codeProperty) with that letter, when that is not below code's own
// number; else code itself. Codes whose rest is not a whole number that fits
// in 64 bits, or whose next number would not, are passed over. An empty
// (blank) code gives an empty result.
QString NextElementCode(vecdraft::IVecdraft& control, const QString& codeProperty, const QString& code);

} // namespace zor::app
