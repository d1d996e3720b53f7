#pragma once

#include <QCursor>

namespace zor {

// Numbers of the view's own cursors in the screen cursor table; the zoom,
// move and connection-point tools take them by number.
inline constexpr int crZoomIn = 1;
inline constexpr int crZoomOut = 2;
inline constexpr int crMoveAll = 3;
inline constexpr int crConPoint = 4;

// The process's table of numbered cursors. A number without a cursor gives
// the arrow. Needs the GUI application.
QCursor ScreenCursor(int number);
void SetScreenCursor(int number, const QCursor& cursor);

// Puts the four view cursors into the table (once; later calls do nothing).
void LoadViewCursors();

} // namespace zor
