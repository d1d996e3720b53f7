#pragma once

#include <Qt>

class QMdiArea;

namespace zor::app {

// Lays the drawing area's windows out as strips that fill it: one above the
// other (Qt::Horizontal) or side by side (Qt::Vertical). Minimised windows
// stay where they are.
void TileDrawingWindows(QMdiArea& area, Qt::Orientation orientation);

} // namespace zor::app
