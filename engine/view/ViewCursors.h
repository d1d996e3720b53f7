#pragma once

#include <QCursor>

namespace zor {

// Numbers of the view's own cursors; the zoom, move and connection-point
// tools take them by number. They are numbers in the view's own table: a
// program that hosts the view keeps its own cursors under its own numbers, so
// the same number in both never replaces one with the other.
inline constexpr int crZoomIn = 1;
inline constexpr int crZoomOut = 2;
inline constexpr int crMoveAll = 3;
inline constexpr int crConPoint = 4;

// One of the view's cursors; a number without one gives the arrow. Needs the
// GUI application.
QCursor ViewCursor(int number);

// Puts the four view cursors into the view's table (once; later calls do nothing).
void LoadViewCursors();

} // namespace zor
