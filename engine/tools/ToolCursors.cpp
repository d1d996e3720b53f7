/*
 * Turns a cursor number into a cursor: positive numbers from the view's table, others as a
 * standard shape from CursorShapeFor.
 */
#include "tools/ToolCursors.h"

#include "editing/capture/ResizeCursor.h"
#include "view/CADView.h"
#include "view/ViewCursors.h"

namespace zor {

QCursor ToolCursor(std::int16_t number) {
    if (number > 0)
        return ViewCursor(number);
    return QCursor(CursorShapeFor(number));
}

void ShowToolCursor(TCADView& view, std::int16_t number) {
    view.setCursor(ToolCursor(number));
}

} // namespace zor
