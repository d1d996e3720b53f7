// The grids and captions of the dialogs, shown in the shipped languages with
// their fonts: every title, name and caption shows whole, nothing ends in "...".

#include "CaptionFit.h"
#include "dialogs/ChangeModel.h"
#include "dialogs/CheckMessage.h"
#include "dialogs/GridAndSnap.h"
#include "dialogs/ImageProperty.h"
#include "dialogs/LanguageSet.h"
#include "dialogs/LayerAndBackground.h"
#include "dialogs/Option.h"
#include "dialogs/Origin.h"
#include "dialogs/PageSet.h"
#include "dialogs/PartList.h"
#include "dialogs/PrintDialog.h"
#include "dialogs/SeletElement.h"
#include "dialogs/SetDxfLineKind.h"
#include "dialogs/ShapInfo.h"
#include "dialogs/ShapeProperty.h"
#include "dialogs/SymbolProperty.h"
#include "dialogs/TextProperty.h"
#include "grid/StringGrid.h"
#include "language/LanguageFile.h"
#include "language/LanguageForm.h"
#include "language/LanguageStrings.h"
#include "settings/CADInfo.h"
#include "settings/Version.h"
#include "skin/FormShell.h"

#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace zor::app {
namespace {

using test::Cut;

// What the cell shows: its text as the item view elides it into the column.
QString Shown(const TStringGrid& grid, int col, int row) {
    // The room for text is the column width less one pixel for a shown grid line and a margin on
    // each side; elidedText returns the text unchanged only when it fits, so comparing the result
    // with the cell tells whether it shows whole. For example, width 100, margin 2 and the grid on
    // leave 95 pixels.
    const int margin = grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1;
    const int gridLine = grid.showGrid() ? 1 : 0;
    return grid.fontMetrics().elidedText(grid.Cell(col, row), Qt::ElideRight, grid.ColWidth(col) - gridLine - 2 * margin);
}

class ColumnWidthsTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        // Each parameter sets the language and loads its property strings before the test creates
        // any form.
        GLanguageName = QString::fromLatin1(GetParam());
        LoadLanguageStrings(GLanguageName, "Property");
    }
    // Cleared so the language does not leak into the next test.
    void TearDown() override { GLanguageName.clear(); }

    // Held for each test so forms read their language files from ZOR_LANGUAGE_DIR.
    const TLanguageFolderScope languages_{ZOR_LANGUAGE_DIR};
};

TEST_P(ColumnWidthsTest, TheSymbolGridShowsEveryNameAndValueWhole) {
    const std::unique_ptr<TFrmSymbolProperty> dialog(CreateForm<TFrmSymbolProperty>(nullptr));
    TStringGrid& grid = *dialog->SgValue;
    const QString names[] = {GPropertyCode, GPropertyName, GPropertyModel, GPropertyComment};
    // Row 0 holds titles; rows 1 to 4 take the four property names, row 1 a short code value and
    // row 2 the connector name as a long value.
    grid.SetRowCount(5);
    for (int row = 1; row <= 4; ++row)
        grid.SetCell(0, row, names[row - 1]);
    grid.SetCell(1, 1, QStringLiteral("1V1"));
    grid.SetCell(1, 2, GPropertyConnectorName);
    // Showing runs FormShow, which fits columns 0 and 1 before the check.
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    // Every cell of columns 0 and 1, titles included, must show whole.
    for (int col = 0; col <= 1; ++col)
        for (int row = 0; row < grid.RowCount(); ++row)
            EXPECT_EQ(Shown(grid, col, row), grid.Cell(col, row)) << col << "," << row;
    // Never narrower than characters times the font size.
    EXPECT_GE(grid.ColWidth(0), GPropertyComment.size() * grid.font().pointSize());
}

TEST_P(ColumnWidthsTest, TheLayerGridShowsEveryTitleWholeInsideTheWindow) {
    const std::unique_ptr<TfrmLayerAndBackground> dialog(CreateForm<TfrmLayerAndBackground>());
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    TStringGrid& grid = *dialog->SgLayer;
    // total adds up all column widths to check that they fit side by side in the viewport.
    int total = 0;
    for (int col = 0; col < grid.ColCount(); ++col) {
        EXPECT_FALSE(grid.Cell(col, 0).isEmpty()) << col;
        EXPECT_EQ(Shown(grid, col, 0), grid.Cell(col, 0)) << col;
        total += grid.ColWidth(col);
    }
    EXPECT_LE(total, grid.viewport()->width()) << "no column is pushed out of sight";
    EXPECT_GE(grid.ColWidth(5), 122) << "the colour boxes keep their room";
}

// Every caption fits the room its widget has, whatever length the translation has.
TEST_P(ColumnWidthsTest, EveryCaptionOfTheDialogsShowsWhole) {
    // The version and CAD settings live in a throwaway folder for the option and language dialogs.
    const QTemporaryDir settings;
    TVersion version(settings.path().toStdString());
    TCADInfo cad(settings.path().toStdString());
    std::unique_ptr<TFrmChangeModel> changeModel(CreateForm<TFrmChangeModel>(nullptr));
    // Order matters: the symbol dialog is made, checked and destroyed while changeModel still owns
    // the change-model dialog; the next entry releases that dialog to the loop, which destroys it
    // after its own check.
    const std::function<QWidget*()> forms[] = {
        [&] { return CreateForm<TFrmOption>(version, cad, nullptr); },
        [&] { return CreateForm<TFrmLanguageSet>(version, nullptr, nullptr); },
        [&] { return CreateForm<TFrmSymbolProperty>(changeModel.get()); },
        [&] { return changeModel.release(); },
        [] {
            // Created with new, with FormCreate called by hand, not through CreateForm.
            auto* print = new TFrmPrintDialog;
            print->FormCreate();
            return print;
        },
        [] { return CreateForm<TfrmLayerAndBackground>(); }, [] { return CreateForm<TFrmShapeProperty>(); },
        [] { return CreateForm<TFrmTextProperty>(); },       [] { return CreateForm<TFrmImageProperty>(); },
        [] { return CreateForm<TFrmSeletElement>(); },       [] { return CreateForm<TFrmCheckMessage>(); },
        [] { return CreateForm<TFrmPartList>(); },           [] { return CreateForm<TFrmGridAndSnap>(); },
        [] { return CreateForm<TFrmOrigin>(); },             [] { return CreateForm<TFrmPageSet>(); },
        [] { return CreateForm<TFrmSetDxfLineKind>(); },
        [] {
            // Created directly, so its language is loaded here with LoadFormLanguage.
            auto* info = new TFrmShapInfo;
            LoadFormLanguage(info, GLanguageName);
            return info;
        },
    };
    for (const auto& make : forms) {
        const std::unique_ptr<QWidget> form(make());
        SCOPED_TRACE(form->objectName().toStdString());
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        int checked = 0;
        // Cut returns the captions that do not fit and counts the captions it looked at in
        // checked; each form must have at least one checked caption and none cut.
        const QStringList cut = Cut(*form, checked);
        EXPECT_GE(checked, 1);
        EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral("\n")).toStdString();
    }
}

// Every test runs once in each of the ten languages.
INSTANTIATE_TEST_SUITE_P(Languages, ColumnWidthsTest,
                         ::testing::Values("English", "Chinese", "Japanese", "Korean", "German", "French", "Spanish",
                                           "Italian", "Portuguese", "Russian"));

} // namespace
} // namespace zor::app
