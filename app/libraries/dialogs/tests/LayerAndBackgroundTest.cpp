/*
 * Drives the layer dialog's grid and colour boxes with Qt's test input, checking how its check
 * columns toggle and what showing the dialog does. The fixture builds a fresh dialog for each test
 * and fills every check cell with "nocheck". The first test toggles cells by mouse and by Space,
 * and shows that arrow keys leave them alone. The second test writes a German language file, shows
 * the dialog, and checks the titles, the colour boxes and the close and OK buttons.
 */
#include "LanguageFolder.h"

#include "dialogs/LayerAndBackground.h"
#include "grid/StringGrid.h"
#include "language/ColorCombo.h"
#include "language/LanguageStrings.h"
#include "skin/SkinButton.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace zor::app {
namespace {

class LayerAndBackgroundTest : public ::testing::Test {
protected:
    void SetUp() override {
        dialog_.reset(CreateForm<TfrmLayerAndBackground>());
        // Row 0 holds the titles, so rows 1 to 8 are the layers. Columns 2, 3, 4 and 6 are the
        // ones the second test finds titled Visible, Print, Edit and Use color.
        for (int row = 1; row <= 8; ++row)
            for (int col : {2, 3, 4, 6})
                dialog_->SgLayer->SetCell(col, row, "nocheck");
    }
    void Click(int col, int row) {
        TStringGrid* grid = dialog_->SgLayer;
        // The grid's SetCell and Cell take the column first, but the model index takes the row
        // first, so the arguments swap here.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, col)).center());
    }

    std::unique_ptr<TfrmLayerAndBackground> dialog_;
};

TEST_F(LayerAndBackgroundTest, ChecksToggleByClickAndSpaceButNotByMovingOntoThem) {
    dialog_->show();
    TStringGrid* grid = dialog_->SgLayer;
    grid->SetCell(3, 2, "anything");
    Click(3, 2);
    EXPECT_EQ(grid->Cell(3, 2), "check") << "any text but check becomes check";
    Click(3, 2);
    EXPECT_EQ(grid->Cell(3, 2), "nocheck") << "twice returns it";

    // Starting at column 2, row 1, four Downs and one Right land on row 5, column 3, passing over
    // check cells on the way.
    ASSERT_TRUE(grid->SelectCell(2, 1));
    grid->setFocus();
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Right);
    EXPECT_EQ(grid->Row(), 5);
    EXPECT_EQ(grid->Col(), 3);
    for (int row = 1; row <= 8; ++row)
        for (int col : {2, 3, 4, 6})
            EXPECT_EQ(grid->Cell(col, row), "nocheck") << "arrow keys flip nothing at " << col << "," << row;

    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_EQ(grid->Cell(3, 5), "check");
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_EQ(grid->Cell(3, 5), "nocheck");
    Click(1, 3);
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_EQ(grid->Cell(1, 3), "") << "the name column is not a check";
}

TEST_F(LayerAndBackgroundTest, ShowKeepsTheChosenColoursAndReadsTheTitles) {
    const test::TempLanguageFolder folder;
    folder.Write("German", "[Font]\nName=DejaVu Sans\n[frmLayerAndBackground]\nLayerTitleNo=Nr.\nLayerTitleColor=Farbe\n");
    GLanguageName = "German";
    EXPECT_EQ(dialog_->FindColorBox(0), nullptr);
    EXPECT_EQ(dialog_->FindColorBox(9), nullptr);
    for (int n = 1; n <= 8; ++n) {
        ASSERT_NE(dialog_->FindColorBox(n), nullptr);
        // Each layer's colour box is the cell widget in column 5 of its own row, and only layers 1
        // to 8 have one.
        EXPECT_EQ(dialog_->SgLayer->cellWidget(n, 5), dialog_->FindColorBox(n));
    }
    FillColorCombo(*dialog_->FindColorBox(3), false);
    dialog_->FindColorBox(3)->setCurrentIndex(4);
    dialog_->show();
    EXPECT_EQ(dialog_->FindColorBox(3)->currentIndex(), 4);
    EXPECT_EQ(dialog_->FindColorBox(1)->currentIndex(), 0);
    // A box the test did not fill still gets seven entries and its first index when the dialog is
    // shown.
    EXPECT_EQ(dialog_->FindColorBox(1)->count(), 7);
    // A title the file lacks is the English one.
    const QStringList titles = {"Nr.", "Name", "Visible", "Print", "Edit", "Farbe", "Use color"};
    for (int col = 0; col < 7; ++col)
        EXPECT_EQ(dialog_->SgLayer->Cell(col, 0), titles[col]) << col;
    EXPECT_EQ(dialog_->SgLayer->ColWidth(5), 122);
    // Resets the global language name so the tests that follow read no German.
    GLanguageName.clear();

    dialog_->CloseButton()->click();
    EXPECT_FALSE(dialog_->Accepted) << "the close button leaves it as set";
    dialog_->show();
    dialog_->btnOk->click();
    EXPECT_TRUE(dialog_->Accepted);
    EXPECT_FALSE(dialog_->isVisible());
}

} // namespace
} // namespace zor::app
