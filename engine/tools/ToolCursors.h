#pragma once

#include <QCursor>

#include <cstdint>

namespace zor {

class TCADView;

// The cursor a tool shows, by the class library's number: the view's own
// cursors by their positive numbers (ViewCursors.h), the standard shapes by
// their negative ones (CapturedElement.h); 0 and a number without a cursor
// give the arrow. Positive numbers are looked up in the view's table only, so
// numbers a host gives its own cursors never reach a tool.
QCursor ToolCursor(std::int16_t number);
// The view shows it from now on.
void ShowToolCursor(TCADView& view, std::int16_t number);

} // namespace zor
