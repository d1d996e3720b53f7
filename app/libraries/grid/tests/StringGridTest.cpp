/*
 * Drives TStringGrid directly and through key and mouse events to check title rows and the
 * select-cell hook.
 */
#include "grid/StringGrid.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace zor::app {
namespace {

TEST(StringGridTest, TheTitleRowIsARowThatIsNeverSelectedOrEdited) {
    TStringGrid grid;
    grid.SetColCount(3);
    grid.SetRowCount(4);
    grid.SetCell(0, 0, "Name");
    grid.SetCell(2, 3, "x");
    // Column 5 is outside the three columns, so nothing is written and the cell reads empty.
    grid.SetCell(5, 1, "outside");
    EXPECT_EQ(grid.RowCount(), 4);
    EXPECT_EQ(grid.Cell(0, 0), "Name");
    EXPECT_EQ(grid.Cell(2, 3), "x");
    EXPECT_EQ(grid.Cell(5, 1), "");
    EXPECT_FALSE(grid.SelectCell(0, 0));
    EXPECT_TRUE(grid.SelectCell(1, 2));
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.Row(), 2);
}

TEST(StringGridTest, TheHookRefusesCellsAndDecidesEditing) {
    TStringGrid grid;
    grid.SetColCount(2);
    grid.SetRowCount(4);
    std::vector<QPoint> asked;
    // Asked on every cell change: refuses row 3 and turns editing on only in column 1.
    grid.SetSelectCellHook([&](int col, int row, bool& canSelect) {
        asked.emplace_back(col, row);
        canSelect = row != 3;
        grid.SetEditing(col == 1);
    });
    // Shown so key and mouse events reach the viewport.
    grid.show();
    ASSERT_TRUE(grid.SelectCell(1, 1));
    EXPECT_FALSE(grid.SelectCell(1, 3));
    EXPECT_EQ(grid.Row(), 1) << "a refused cell keeps the current one";

    // Keys and clicks go through the hook too.
    QTest::keyClick(grid.viewport(), Qt::Key_Down);
    EXPECT_EQ(grid.Row(), 2);
    // Row 3 is refused, so Down leaves the current row at 2.
    QTest::keyClick(grid.viewport(), Qt::Key_Down);
    EXPECT_EQ(grid.Row(), 2);
    const QRect cell = grid.visualRect(grid.model()->index(1, 0));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 0);
    EXPECT_EQ(asked.back(), QPoint(0, 1));

    // The click asked about (0, 1), which set Editing off, so F2 opens no editor.
    QTest::keyClick(grid.viewport(), Qt::Key_F2);
    EXPECT_EQ(grid.findChild<QLineEdit*>(), nullptr) << "column 0 has no editor";
    grid.SelectCell(1, 1);
    QTest::keyClick(grid.viewport(), Qt::Key_F2);
    EXPECT_NE(grid.findChild<QLineEdit*>(), nullptr);
}

} // namespace
} // namespace zor::app
