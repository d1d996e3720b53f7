/*
 * Tests the shape, text and symbol property dialogs mostly through their value grids. The helper
 * Editable probes which grid cells open an editor, so each grid's layout compares as one short
 * string per row. In the symbol dialog, ChkName and ChkModel lock rows 2 and 3, copy the comment
 * and model edits into them and draw them grey. Deleting a row appends its name to DeletedNames.
 * Further tests cover the shape panel's effect on height, the narrowing of an over-wide column,
 * the layer spin box, fill-colour enabling and a font colour kept across show.
 */
#include "dialogs/ShapeProperty.h"
#include "dialogs/SymbolProperty.h"
#include "dialogs/TextProperty.h"
#include "grid/StringGrid.h"
#include "language/ColorCombo.h"
#include "language/LanguageStrings.h"

#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace zor::app {
namespace {

// Which cells of rows 1 to 6, columns 0 and 1, get an editor: one string per row, '1' for editable.
QStringList Editable(TStringGrid& grid) {
    QStringList rows;
    // Seven rows make rows 1 to 6 exist whatever the dialog set up before; row 0 is never probed.
    grid.SetRowCount(7);
    for (int row = 1; row <= 6; ++row) {
        QString cells;
        for (int col = 0; col <= 1; ++col) {
            // SelectCell takes the column first, then the row; Editing() read straight after tells
            // whether that selection opened an editor.
            grid.SelectCell(col, row);
            // For example "01" means column 0 stays read-only and column 1 edits.
            cells += grid.Editing() ? '1' : '0';
        }
        rows << cells;
    }
    return rows;
}

TEST(PropertyDialogsTest, WhichCellsEachGridEdits) {
    const std::unique_ptr<TFrmShapeProperty> shape(CreateForm<TFrmShapeProperty>());
    const std::unique_ptr<TFrmTextProperty> text(CreateForm<TFrmTextProperty>());
    // No change-model dialog is handed in; these tests never press the change button.
    const std::unique_ptr<TFrmSymbolProperty> symbol(CreateForm<TFrmSymbolProperty>(nullptr));
    // Shape grid: row 1 edits nothing, rows 2 to 4 only the value column, rows 5 and 6 both
    // columns.
    EXPECT_EQ(Editable(*shape->SgValue), (QStringList{"00", "01", "01", "01", "11", "11"}));
    EXPECT_EQ(Editable(*text->SgValue), (QStringList{"01", "01", "11", "11", "11", "11"}));
    // Checking ChkName locks row 2 and checking ChkModel locks row 3, on their own or together;
    // the other rows keep the unchecked layout.
    const struct {
        bool name, model;
        QStringList rows;
    } symbolCases[] = {{false, false, {"01", "01", "01", "01", "11", "11"}},
                       {true, false, {"01", "00", "01", "01", "11", "11"}},
                       {false, true, {"01", "01", "00", "01", "11", "11"}},
                       {true, true, {"01", "00", "00", "01", "11", "11"}}};
    for (const auto& c : symbolCases) {
        symbol->ChkName->setChecked(c.name);
        symbol->ChkModel->setChecked(c.model);
        // The two flags are streamed so a failure names its combination.
        EXPECT_EQ(Editable(*symbol->SgValue), c.rows) << c.name << c.model;
    }
}

TEST(PropertyDialogsTest, TheLibraryTextsGreyTheirRowsAndMoveTheSelection) {
    const std::unique_ptr<TFrmSymbolProperty> dialog(CreateForm<TFrmSymbolProperty>(nullptr));
    dialog->SgValue->SetRowCount(6);
    dialog->EdtSymbolComment->setText("Valve");
    dialog->EdtSymbolModel->setText("A-1");
    // The selection sits on row 2, the row ChkName is about to lock.
    dialog->SgValue->SelectCell(1, 2);
    dialog->ChkName->click();
    EXPECT_EQ(dialog->SgValue->Cell(1, 2), "Valve");
    // The selection leaves the locked row for row 1.
    EXPECT_EQ(dialog->SgValue->Row(), 1);
    dialog->SgValue->SelectCell(1, 3);
    dialog->ChkModel->click();
    EXPECT_EQ(dialog->SgValue->Cell(1, 3), "A-1");
    EXPECT_EQ(dialog->SgValue->Row(), 1);
    dialog->ChkModel->click();
    // ChkModel has now been clicked three times, so it is checked again, and ChkName is still
    // checked.
    EXPECT_EQ(dialog->SgValue->Cell(1, 3), "A-1") << "unchecking keeps the text";

    // Rows 2 and 3 drawn greyed while their box is checked.
    dialog->ChkModel->click();
    // The size is chosen so that rows 2 to 4 lie inside the viewport that is grabbed.
    dialog->resize(520, 560);
    dialog->show();
    const QImage image = dialog->SgValue->viewport()->grab().toImage();
    // The pixel is taken two pixels in from the cell's bottom-right corner, which keeps it off the
    // grid lines. model()->index takes the row first, unlike SelectCell.
    const auto at = [&](int col, int row) {
        return image.pixelColor(dialog->SgValue->visualRect(dialog->SgValue->model()->index(row, col)).bottomRight() -
                                QPoint(2, 2));
    };
    EXPECT_EQ(at(0, 2), QColor(0xD4, 0xD0, 0xC8));
    EXPECT_EQ(at(1, 3), QColor(0xD4, 0xD0, 0xC8));
    // Row 4 is under neither box, so it is not drawn in that grey.
    EXPECT_NE(at(1, 4), QColor(0xD4, 0xD0, 0xC8));
}

TEST(PropertyDialogsTest, DeletingRowsRecordsTheirNamesOnce) {
    const std::unique_ptr<TFrmSymbolProperty> dialog(CreateForm<TFrmSymbolProperty>(nullptr));
    TStringGrid& grid = *dialog->SgValue;
    // Column 2 is set to "1" on every row. Row 6 gets "N5" again below, so two rows share a name.
    grid.SetRowCount(8);
    for (int row = 1; row < 8; ++row) {
        grid.SetCell(0, row, QStringLiteral("N%1").arg(row));
        grid.SetCell(1, row, QStringLiteral("V%1").arg(row));
        grid.SetCell(2, row, "1");
    }
    grid.SetCell(0, 6, "N5");
    grid.SelectCell(1, 3);
    dialog->BtnDelClick();
    // Row 3 survives the delete and the row count stays at 8.
    EXPECT_EQ(grid.RowCount(), 8) << "rows 1 to 3 stay";
    grid.SelectCell(1, 5);
    // The first delete removes row 5 ("N5"). The old row 6, also "N5", moves up to row 5 and is
    // removed by the second delete. So the count goes from 8 to 6, and row 7 ends at row 5.
    dialog->BtnDelClick();
    grid.SelectCell(1, 5);
    dialog->BtnDelClick();
    // The name is recorded once although two rows carrying it were deleted.
    EXPECT_EQ(dialog->DeletedNames, QStringList{"N5"});
    EXPECT_EQ(grid.RowCount(), 6);
    EXPECT_EQ(grid.Cell(0, 5), "N7");
    EXPECT_EQ(grid.Cell(1, 5), "V7");
    EXPECT_TRUE(dialog->BtnAdd->isHidden());
    EXPECT_TRUE(dialog->BtnDel->isHidden());
    // A direct call still adds a row while the buttons are hidden; the new last row, 6, becomes
    // selected.
    dialog->BtnAddClick();
    EXPECT_EQ(grid.RowCount(), 7);
    EXPECT_EQ(grid.Row(), 6);
}

TEST(PropertyDialogsTest, TheSymbolDialogShowsOnePanelAndNarrowsWideColumns) {
    const std::unique_ptr<TFrmSymbolProperty> dialog(CreateForm<TFrmSymbolProperty>(nullptr));
    const int height = dialog->height();
    dialog->ShowShapePanel(true);
    EXPECT_EQ(dialog->height(), height);
    EXPECT_FALSE(dialog->pnlShapeProperty->isHidden());
    EXPECT_TRUE(dialog->pnlSymbolImage->isHidden());
    dialog->ShowShapePanel(false);
    // Hiding the shape panel takes exactly that panel's height off the dialog.
    EXPECT_EQ(dialog->height(), height - dialog->pnlShapeProperty->height());
    EXPECT_TRUE(dialog->pnlShapeProperty->isHidden());

    dialog->show();
    TStringGrid& grid = *dialog->SgValue;
    grid.SetColWidth(0, 5000);
    // A click in the grid pulls the too-wide first column back to the viewport width less 5; with
    // a 400-pixel viewport it becomes 395.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(grid.ColWidth(0), grid.viewport()->width() - 5);
}

TEST(PropertyDialogsTest, TheSymbolLayerIgnoresTypedKeys) {
    const std::unique_ptr<TFrmSymbolProperty> dialog(CreateForm<TFrmSymbolProperty>(nullptr));
    dialog->SpLayer->setValue(2);
    QTest::keyClicks(dialog->SpLayer, "5");
    QTest::keyClick(dialog->SpLayer, Qt::Key_Backspace);
    // Neither the typed digit nor the backspace changes the value, even after the text is
    // interpreted.
    dialog->SpLayer->interpretText();
    EXPECT_EQ(dialog->SpLayer->value(), 2);
    QTest::keyClick(dialog->SpLayer, Qt::Key_Up);
    EXPECT_EQ(dialog->SpLayer->value(), 3) << "the spin keys still step";
    EXPECT_EQ(dialog->SpLayer->maximum(), 7);
}

TEST(PropertyDialogsTest, TheFillColourFollowsItsBoxOnlyWhileTheLineColourIsTheElementsOwn) {
    const std::unique_ptr<TFrmShapeProperty> dialog(CreateForm<TFrmShapeProperty>());
    const struct {
        bool lineEnabled, fill, fillEnabled;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
    for (const auto& c : cases) {
        dialog->CbLineColor->setEnabled(c.lineEnabled);
        // The box is first set to the opposite state so that click() lands on c.fill. Only a click
        // emits clicked, which the enabling reacts to; setChecked alone does not.
        dialog->ChbFillColor->setChecked(!c.fill);
        dialog->ChbFillColor->click();
        // The fill combo is enabled only when the line colour combo is enabled and the fill box is
        // checked.
        EXPECT_EQ(dialog->CbFillColor->isEnabled(), c.fillEnabled) << c.lineEnabled << c.fill;
    }
    EXPECT_EQ(dialog->CmbArrowSize->count(), 10);
    EXPECT_EQ(dialog->CbLineColor->count(), 7);
}

TEST(PropertyDialogsTest, TheCallersFontColourSurvivesShow) {
    const auto names = GColorNames;
    const QString layerColour = GLayerColorFirst;
    // The global colour texts are replaced for this test and put back below.
    GColorNames = {"Black", "Red", "Lime", "Yellow", "Blue", "Fuchsia", "Aqua"};
    GLayerColorFirst = "Layer color";
    const std::unique_ptr<TFrmTextProperty> dialog(CreateForm<TFrmTextProperty>());
    // With true, the layer-colour text becomes item 0 ahead of the seven names.
    FillColorCombo(*dialog->CbFontColor, true);
    dialog->CbFontColor->setCurrentIndex(4);
    dialog->show();
    // show() keeps the index the caller chose.
    EXPECT_EQ(dialog->CbFontColor->currentIndex(), 4);
    EXPECT_EQ(dialog->CbFontColor->itemText(0), "Layer color") << "the layer-colour texts stay";
    dialog->hide();
    FillColorCombo(*dialog->CbFontColor, false);
    dialog->CbFontColor->setCurrentIndex(2);
    dialog->show();
    EXPECT_EQ(dialog->CbFontColor->currentIndex(), 2);
    // Without the layer entry, index 2 is the third name.
    EXPECT_EQ(dialog->CbFontColor->itemText(2), "Lime");
    // The globals are restored here, before the font checks; no check above ends the test early.
    GColorNames = names;
    GLayerColorFirst = layerColour;

    dialog->FillFontStyles();
    ASSERT_EQ(dialog->ClbFontStyle->count(), 4);
    // Filling the styles leaves the font size at 9.
    EXPECT_EQ(dialog->EdtFontSize->value(), 9);
}

} // namespace
} // namespace zor::app
