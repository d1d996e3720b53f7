#pragma once

class QPainter;
class QRect;
class QString;
class QWidget;

namespace zor::app {

// The marks a grid keeps for a yes/no cell.
inline constexpr const char* kCheckMark = "check";
inline constexpr const char* kNoCheckMark = "nocheck";

// Whether text is one of the two marks.
bool IsCheckMark(const QString& text);

// Paints a cell of grid as a check box, centred, on the cell colour.
void PaintCheckCell(const QWidget& grid, QPainter& painter, const QRect& rect, bool checked);

} // namespace zor::app
