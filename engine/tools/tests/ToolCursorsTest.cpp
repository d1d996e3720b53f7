// The cursors tools show, by the class library's numbers.

#include "tools/ToolCursors.h"
#include "editing/capture/CapturedElement.h"
#include "view/ViewCursors.h"

#include <gtest/gtest.h>

using namespace zor;

TEST(ToolCursors, ViewNumbersGiveTheViewsCursorsAndNegativeOnesTheStandardShapes) {
    // Loads the view's cursor bitmaps, which ViewCursor then returns for comparison.
    LoadViewCursors();
    const struct {
        std::int16_t number;
        Qt::CursorShape shape;
        QPoint hotSpot;
    } cases[] = {
        {crZoomIn, Qt::BitmapCursor, {7, 7}},  {crZoomOut, Qt::BitmapCursor, {7, 7}},
        {crMoveAll, Qt::BitmapCursor, {9, 9}}, {crConPoint, Qt::BitmapCursor, {7, 4}},
        {crCross, Qt::CrossCursor, {}},        {crSizeAll, Qt::SizeAllCursor, {}},
        {crDefault, Qt::ArrowCursor, {}},      {99, Qt::ArrowCursor, {}},
    };
    // Bitmap cursors must match the view's hot spot and image; the other numbers give a standard
    // shape, and the unknown 99 falls back to the arrow.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        const QCursor cursor = ToolCursor(c.number);
        EXPECT_EQ(cursor.shape(), c.shape);
        if (c.shape == Qt::BitmapCursor) {
            EXPECT_EQ(cursor.hotSpot(), c.hotSpot);
            EXPECT_EQ(cursor.bitmap().toImage(), ViewCursor(c.number).bitmap().toImage());
        }
    }
}
