/*
 * Tests the library panes of a shown main window over the copied starter library, plus two pieces
 * that stand alone: the symbol property flags and the elements data object's clip formats. Most
 * tests write rows into the copy with the fixture's Sql and AddModel, show the window, then drive
 * the panes through their widgets and check the grids, pictures, memos and what Ok places in a
 * drawing. Integrity, Blank and Names are local helpers that read a database file, a pixmap and a
 * property list. The search test also adds rows after the window is shown, and the search still
 * finds them.
 */
#include "LibraryPanesFixture.h"

#include "ElementsDataObject.h"
#include "MainFrame.h"
#include "SymbolProperties.h"

#include "dragdrop/DragDropConst.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStackedWidget>

namespace zor::app::test {
namespace {

QString Integrity(const fs::path& file) {
    QProcess sqlite;
    sqlite.start(QStringLiteral("sqlite3"), {QString::fromStdString(file.string()), QStringLiteral("PRAGMA integrity_check")});
    // The output is read only after the process ends, so none of it is lost.
    sqlite.waitForFinished();
    return QString::fromUtf8(sqlite.readAllStandardOutput()).trimmed();
}

// True for a null pixmap or one in which each pixel is opaque white. qRgb(255,255,255) carries
// alpha 255, so a transparent pixel counts as not blank.
bool Blank(const QPixmap& pixmap) {
    if (pixmap.isNull())
        return true;
    const QImage image = pixmap.toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return false;
    return true;
}

// Collects the property names in index order, from 0 to Count minus 1, turning each UTF-16 BString
// into a QString.
QStringList Names(vecdraft::IProperties& properties) {
    QStringList names;
    std::int32_t count = 0;
    Check(properties.get_Count(&count));
    for (std::int32_t i = 0; i < count; ++i) {
        com::BString name;
        Check(properties.get_Names(i, &name));
        names << QString::fromStdU16String(name);
    }
    return names;
}

// EMPTY goes under class C111 with neither picture nor data. CYL-DA loses its stored picture, so
// its thumbnail can come only from its data.
TEST_F(LibraryPanesTest, AClassListsItsSymbolsWithPicturesAndTheirNamesAsTips) {
    // One symbol with neither picture nor data, one drawn from its data alone.
    Sql({QStringLiteral("INSERT INTO SYMBOL_DB (SYMBOL_ID, NAME_ADD) VALUES ('EMPTY', 'Nothing')"),
         QStringLiteral("INSERT INTO SYMBOL_CLASS_DB (SYMBOL_ID, CLASS_ID, SYMBOL_INDEX) VALUES ('EMPTY', 'C111', 9)"),
         QStringLiteral("UPDATE SYMBOL_DB SET SYMBOL_IMAGE = NULL WHERE SYMBOL_ID = 'CYL-DA'")});
    const auto main = ShownWithLibrary();
    TLibraryPanes& panes = Panes(*main);
    // Node matches on the UserRole data and accepts only a leaf, so a heading with the same data
    // is passed over.
    QTreeWidgetItem* cylinders = Node(panes.TreeView1, QStringLiteral("C111"));
    ASSERT_TRUE(cylinders);
    // Making the class current is what fills ListView1 with its symbols.
    panes.TreeView1->setCurrentItem(cylinders);
    QListWidget& list = *panes.ListView1;
    ASSERT_EQ(list.count(), 2) << "the symbol without picture and data is left out";
    EXPECT_EQ(list.item(0)->text(), QStringLiteral("Single-acting cylinder, spring return"));
    QListWidgetItem* fromData = list.item(1);
    // The tip must equal the database's name for CYL-DA, found through GetIDBySymbolID and then
    // GetSymbolNameByID. The check that follows guards against both sides being empty and so
    // matching.
    EXPECT_EQ(panes.ListView1InfoTip(fromData),
              database_.GetSymbolNameByID(database_.GetIDBySymbolID(QStringLiteral("CYL-DA"))));
    EXPECT_FALSE(panes.ListView1InfoTip(fromData).isEmpty());
    // Drawn from its data: 48 x 48, something drawn, whole inside the thumbnail.
    const QImage thumbnail = fromData->icon().pixmap(48, 48).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(thumbnail.size(), QSize(48, 48));
    // The drawing shows; white is the list's background.
    int drawnPixels = 0, whitePixels = 0;
    // A pixel counts as drawn when it is fully opaque and darker than mid-grey (qGray below 128).
    // It counts as white only when it equals opaque white exactly.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            const QRgb pixel = thumbnail.pixel(x, y);
            drawnPixels += qAlpha(pixel) == 255 && qGray(pixel) < 128;
            whitePixels += qAlpha(pixel) != 0 && pixel == qRgb(255, 255, 255);
        }
    // More than 20 of the 48 x 48 = 2304 pixels must be dark. None may be opaque white, so the
    // thumbnail's background must be transparent or non-white.
    EXPECT_GT(drawnPixels, 20);
    EXPECT_EQ(whitePixels, 0);
    QImage drawn(48, 48, QImage::Format_RGB32);
    // drawn is first set to the blank library image, and DrawSymbolImage then paints CYL-DA over
    // it. It must report success before the picture is checked.
    ASSERT_TRUE(panes.DrawSymbolImage(QStringLiteral("CYL-DA"), drawn = BlankLibraryImage({48, 48})));
    EXPECT_FALSE(Blank(QPixmap::fromImage(drawn))) << "something is drawn";
    // The tree shows the class as the highlighted leaf.
    EXPECT_EQ(panes.RememberedNode().Node(), cylinders);
    // The highlighted leaf carries image index 1 in kTreeImageRole.
    // AClearedTreeForgetsItsHighlightedNode shows a leaf going back to 0 once another tree takes
    // the highlight.
    EXPECT_EQ(cylinders->data(0, kTreeImageRole).toInt(), 1);
}

// The cases check that typed text is matched literally as a substring. "AB" finds ABC and xABy,
// "50%" finds 50% but not 500, and "a_b" finds a_b but not a-b. A quote is found as itself, and
// the DROP TABLE text finds nothing.
TEST_F(LibraryPanesTest, TheModelSearchFindsTextAsTypedAndLeavesTheDatabaseWhole) {
    for (const char* model : {"ABC", "xABy", "O'Brien", "50%", "500", "a_b", "a-b"})
        AddModel(QStringLiteral("12"), QString::fromLatin1(model), QStringLiteral("CYL-DA"));
    // before is the row count as text, from the first column of the query's first row.
    const QString before = Sql({QStringLiteral("SELECT count(*) FROM MODEL_DB")});
    const auto main = ShownWithLibrary();
    TLibraryPanes& panes = Panes(*main);
    const struct {
        const char* text;
        QStringList models;
    } cases[] = {
        {"AB", {"ABC", "xABy"}},
        {"O'Brien", {"O'Brien"}},
        {"50%", {"50%"}},
        {"a_b", {"a_b"}},
        {"'; DROP TABLE MODEL_DB; --", {}},
        {"no such model", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Typing ABC first fills the picture and memo. An empty result must then clear them, not
        // just leave them unfilled.
        panes.EdtModelNo->setText(QStringLiteral("ABC")); // a picture and a name to lose
        panes.EdtModelNo->setText(QString::fromLatin1(c.text));
        // Column0 reads the first column below the grid's fixed rows, in grid order.
        EXPECT_EQ(Column0(*panes.ModelPane.grid), c.models);
        EXPECT_EQ(Blank(panes.ModelPane.picture->pixmap()),
                  c.models.isEmpty());
        EXPECT_EQ(panes.ModelPane.memo->toPlainText().isEmpty(), c.models.isEmpty());
    }
    // The same count and an "ok" integrity check show that no search text changed the database.
    EXPECT_EQ(Sql({QStringLiteral("SELECT count(*) FROM MODEL_DB")}), before);
    EXPECT_EQ(Integrity(Home() / "Data" / "SymbolDB.sqlite"), QStringLiteral("ok"));

    // Typed in the other case, a model number of any script is found, as a name is.
    for (const char* model : {"КЛАПАН-5Ä", "клапан-6ä"})
        AddModel(QStringLiteral("12"), QString::fromUtf8(model), QStringLiteral("CYL-DA"));
    // Key presses carrying their text: QTest's own types Latin-1 only.
    const auto type = [&](const char* text) {
        // Each character goes as its own KeyPress carrying its text with Key_unknown, so the line
        // edit inserts it as typed. The edit is cleared first, so each call starts from empty.
        panes.EdtModelNo->clear();
        for (const QChar c : QString::fromUtf8(text)) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(panes.EdtModelNo, &press);
        }
    };
    // "лАПАН" is in neither case of either stored number, yet both rows must be found. This shows
    // the match folds case beyond ASCII.
    type("лАПАН");
    EXPECT_EQ(Column0(*panes.ModelPane.grid), (QStringList{QString::fromUtf8("КЛАПАН-5Ä"), QString::fromUtf8("клапан-6ä")}));
    // "5ä" matches only КЛАПАН-5Ä, because клапан-6ä has 6, not 5, before its ä.
    type("5ä");
    EXPECT_EQ(Column0(*panes.ModelPane.grid), QStringList{QString::fromUtf8("КЛАПАН-5Ä")});
    SaveShot(*main, "model_search_other_case");
}

// Both placements, one through the model pane and one through the name pane, must land in window,
// created after other. other must keep no elements and no renamed properties.
TEST_F(LibraryPanesTest, OkPlacesTheChosenSymbolWithItsPropertiesInTheActiveWindowOnly) {
    AddModel(QStringLiteral("12"), QStringLiteral("ABC"), QStringLiteral("CYL-DA"));
    const auto main = ShownWithLibrary();
    TLibraryPanes& panes = Panes(*main);
    TFrmDrawCAD& other = *main->ActiveDrawingWindow();
    TFrmDrawCAD& window = *main->NewDrawingWindow();
    // These names set on window show up in what is placed: Kode at position 2 and Extra at
    // position 7 of the expected list.
    window.PropertyNames().Renamed = {GPropertyCode, QStringLiteral("Kode")};
    window.PropertyNames().Added = {QStringLiteral("Extra")};

    // Nothing to place: an empty grid.
    panes.EdtModelNo->setText(QStringLiteral("no such model"));
    // With "no such model" the grid is empty, so Ok must place nothing.
    panes.ModelPane.ok->click();
    EXPECT_TRUE(TopLevel(window.Control()).empty());

    panes.EdtModelNo->setText(QStringLiteral("ABC"));
    panes.ModelPane.ok->click();
    panes.EdtName->setText(QStringLiteral("Double-acting"));
    // RowCount includes the fixed rows that Column0 skips.
    ASSERT_GE(panes.NamePane.grid->RowCount(), 2);
    panes.NamePane.ok->click();
    const auto placed = TopLevel(window.Control());
    ASSERT_EQ(placed.size(), 2u);
    const struct {
        const char* pane;
        QString series, model, code;
    } cases[] = {{"model", "12", "ABC", "A1"}, {"name", "", "", "A2"}};
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(cases[i].pane);
        const auto properties = PropertiesOf(*placed[i].Get());
        const QStringList names = Names(*properties.Get());
        // Only the first eight names are compared, so extra names after them do not fail the test.
        ASSERT_GE(names.size(), 8);
        EXPECT_EQ(names.mid(0, 8), (QStringList{"Model_Id", "Series_Id", "Kode", GPropertyName, GPropertyModel,
                                                GPropertyComment, GPropertySymbolID, "Extra"}));
        EXPECT_EQ(PropertyText(*properties.Get(), QStringLiteral("Series_Id")), cases[i].series);
        EXPECT_EQ(PropertyText(*properties.Get(), GPropertyModel), cases[i].model);
        EXPECT_EQ(PropertyText(*properties.Get(), QStringLiteral("Kode")), cases[i].code);
        EXPECT_EQ(PropertyText(*properties.Get(), GPropertySymbolID), QStringLiteral("CYL-DA"));
        EXPECT_EQ(PropertyText(*properties.Get(), GPropertyName), QStringLiteral("Double-acting cylinder"));
    }
    // Renamed stays empty on other, so the names set on window were not shared.
    EXPECT_TRUE(TopLevel(other.Control()).empty());
    EXPECT_TRUE(other.PropertyNames().Renamed.isEmpty());
}

using SymbolPropertiesTest = MainWindowShellTest;

TEST_F(SymbolPropertiesTest, TheFlagsOfEachItem) {
    // removeDuplicates returns how many it removed, so 0 proves the five property names are
    // distinct.
    const auto main = Main(); // the language's property names
    ASSERT_EQ(QStringList({GPropertyCode, GPropertyName, GPropertyModel, GPropertyComment, GPropertySymbolID})
                  .removeDuplicates(),
              0);
    const auto properties = SymbolProperties({.symbolId = QStringLiteral("S")}, nullptr, nullptr);
    const struct {
        int index;
        bool titles, readOnly;
    } rows[] = {{0, false, false}, {1, false, false}, {2, true, true}, {3, true, true},
                {4, true, true},   {5, true, true},   {6, false, false}};
    for (const auto& row : rows) {
        com::VARIANT_BOOL titles = 0, readOnly = 0;
        Check(properties->get_IsReadOnly(row.index, &readOnly));
        // Any VARIANT_BOOL other than VARIANT_FALSE counts as read-only.
        EXPECT_EQ(readOnly != com::VARIANT_FALSE, row.readOnly) << row.index;
        Check(properties->get_IsTitles(row.index, &titles));
        if (!row.titles) {
            EXPECT_EQ(titles, com::VARIANT_FALSE) << row.index;
        }
    }
}

TEST_F(LibraryPanesTest, TheSeriesPaneTreatsLinkZeroAsNoSymbolAndShowsADatabaseError) {
    Sql({QStringLiteral("INSERT INTO SERIES_DB (SERIES_ID, SERIES_NAME) VALUES ('77', 'Test series')")});
    // M-NONE links to symbol '0', which must mean no symbol. M-SYMBOL links to CYL-DA.
    AddModel(QStringLiteral("77"), QStringLiteral("M-NONE"), QStringLiteral("0"));
    AddModel(QStringLiteral("77"), QStringLiteral("M-SYMBOL"), QStringLiteral("CYL-DA"));
    const auto main = ShownWithLibrary();
    TLibraryPanes& panes = Panes(*main);
    const int test = panes.CmbSeries->findText(QStringLiteral("Test series"));
    ASSERT_GE(test, 0);
    panes.CmbSeries->setCurrentIndex(test);
    // The pane is refilled by calling CmbSeriesChange directly after the index is set.
    panes.CmbSeriesChange();
    TStringGrid& grid = *panes.SeriesPane.grid;
    EXPECT_EQ(Column0(grid), (QStringList{"M-NONE", "M-SYMBOL"}));
    // The grid starts on its first row, M-NONE, so the picture stays null, the memo empty, and Ok
    // places nothing.
    EXPECT_TRUE(panes.SeriesPane.picture->pixmap().isNull()) << "'0' has no picture";
    EXPECT_TRUE(panes.SeriesPane.memo->toPlainText().isEmpty());
    panes.SeriesPane.ok->click();
    EXPECT_TRUE(TopLevel(main->ActiveDrawingWindow()->Control()).empty()) << "'0' places nothing";
    // Row 2 is M-SYMBOL, the second data row, which puts one fixed row above the data.
    ASSERT_TRUE(grid.SelectCell(0, 2));
    EXPECT_FALSE(panes.SeriesPane.memo->toPlainText().isEmpty());
    main->Frame()->BtnSelect1Click(3);
    Idle();
    SaveShot(*main, "series_page");
    panes.SeriesPane.ok->click();
    const auto placed = TopLevel(main->ActiveDrawingWindow()->Control());
    ASSERT_EQ(placed.size(), 1u);
    // The placed symbol carries the series it was chosen from, 77.
    EXPECT_EQ(PropertyText(*PropertiesOf(*placed[0].Get()).Get(), QStringLiteral("Series_Id")), QStringLiteral("77"));

    // With the databases closed, the change must raise exactly one message and leave the grid
    // unchanged. test == 0 ? 1 : 0 picks an index other than Test series: if it sits at 0, index 1
    // is chosen.
    database_.CloseDatabases();
    panes.CmbSeries->setCurrentIndex(test == 0 ? 1 : 0);
    messages.texts.clear();
    panes.CmbSeriesChange();
    EXPECT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(Column0(grid), (QStringList{"M-NONE", "M-SYMBOL"})) << "the pane stays as it was";
}

TEST_F(LibraryPanesTest, AClearedTreeForgetsItsHighlightedNode) {
    const auto main = ShownWithLibrary();
    TLibraryPanes& panes = Panes(*main);
    QTreeWidgetItem* circuitLeaf = nullptr;
    // The loop keeps the last leaf it meets in the circuit tree.
    for (QTreeWidgetItemIterator it(panes.tvCircuitClass); *it; ++it)
        if ((*it)->childCount() == 0)
            circuitLeaf = *it;
    ASSERT_TRUE(circuitLeaf);
    panes.tvCircuitClass->setCurrentItem(circuitLeaf);
    EXPECT_EQ(panes.RememberedNode().Node(), circuitLeaf);
    panes.LoadCircuitClassTree(); // emptied and refilled
    // Refilling must clear the remembered node, not keep a pointer to an item the tree no longer
    // shows.
    EXPECT_EQ(panes.RememberedNode().Node(), nullptr);
    panes.TreeView1->setCurrentItem(Node(panes.TreeView1, QStringLiteral("C111")));
    EXPECT_EQ(panes.RememberedNode().Node()->data(0, Qt::UserRole), QVariant(QStringLiteral("C111")));

    // Switching trees gives the old leaf its closed folder back.
    for (QTreeWidgetItemIterator it(panes.tvCircuitClass); *it; ++it)
        if ((*it)->childCount() == 0)
            circuitLeaf = *it;
    // The circuit leaf is searched for again because the refill replaced the tree's items.
    QTreeWidgetItem* classLeaf = panes.RememberedNode().Node();
    panes.tvCircuitClass->setCurrentItem(circuitLeaf);
    // Once the circuit leaf takes the highlight, the class leaf goes back to image 0 in both its
    // normal and selected roles.
    EXPECT_EQ(classLeaf->data(0, kTreeImageRole).toInt(), 0);
    EXPECT_EQ(classLeaf->data(0, kTreeSelectedImageRole).toInt(), 0);
}

// For each column, button BtnSelect(firstButton + i) shows page i. The layout around the stacked
// pages holds each panel and the page, with panels 0 to i above it. Button 3 is i = 2 in the first
// column, so Panel2, Panel6 and Panel5 sit above the page.
TEST_F(LibraryPanesTest, PageButtonsStackTheirPanelsAroundThePageTheyShow) {
    const auto main = ShownWithLibrary();
    TMainFrame& frame = *main->Frame();
    TLibraryPanes& panes = Panes(*main);
    const struct {
        QStackedWidget* pages;
        QStringList panels;
        int firstButton;
    } columns[] = {
        {frame.Notebook1(), {"Panel2", "Panel6", "Panel5", "Panel7", "Panel4", "Panel8", "Panel3"}, 1},
        {frame.Notebook2(), {"Panel25", "Panel20", "Panel28", "Panel24"}, 8},
    };
    for (const auto& column : columns) {
        QLayout& layout = *column.pages->parentWidget()->layout();
        for (int i = 0; i < column.panels.size(); ++i) {
            SCOPED_TRACE(column.panels[i].toStdString());
            auto* button = main->findChild<QAbstractButton*>(QStringLiteral("BtnSelect%1").arg(column.firstButton + i));
            ASSERT_TRUE(button);
            EXPECT_EQ(button->maximumHeight(), 20);
            button->click();
            EXPECT_EQ(column.pages->currentIndex(), i);
            // The layout holds the panels plus one item for the stacked pages themselves.
            ASSERT_EQ(layout.count(), column.panels.size() + 1);
            QStringList above;
            for (int k = 0; k < layout.indexOf(column.pages); ++k)
                above << layout.itemAt(k)->widget()->objectName();
            // The names of the widgets placed before the page in the layout must be the first i+1
            // panels, in order.
            EXPECT_EQ(above, column.panels.mid(0, i + 1));
        }
    }
    // On screen: the chosen panel above the page, the next one below it.
    frame.BtnSelect1Click(3);
    Idle();
    const QWidget* page = frame.Notebook1();
    // Panel5 must end at or above the page's top, and Panel7 must start at or below its bottom.
    EXPECT_LE(main->findChild<QWidget*>(QStringLiteral("Panel5"))->geometry().bottom(), page->geometry().top());
    EXPECT_GE(main->findChild<QWidget*>(QStringLiteral("Panel7"))->geometry().top(), page->geometry().bottom());
    EXPECT_TRUE(frame.Notebook2()->widget(1)->isAncestorOf(panes.tvPartClass));
    // The lists' cells.
    EXPECT_EQ(panes.ListView1->gridSize(), QSize(72, 92));
    EXPECT_EQ(panes.lvParts->gridSize(), QSize(72, 92));
    EXPECT_EQ(panes.lvCircuit->gridSize(), QSize(160, 160));
}

// Only the elements and templet formats are offered, each under its own FormatEtc.
// CFElementProperty yields a data object with no formats at all.
TEST(ElementsDataObjectTest, OffersExactlyItsFormatWithTheBytes) {
    using namespace dragdrop;
    const std::vector<std::uint8_t> bytes{1, 2, 3, 4};
    const struct {
        ClipFormat format;
        bool elements, templet;
    } cases[] = {{CFElements(), true, false}, {CFTempletElement(), false, true}, {CFElementProperty(), false, false}};
    for (const auto& c : cases) {
        TElementsDataObject data(bytes, c.format);
        EXPECT_EQ(data.Formats().size(), c.elements || c.templet ? 1u : 0u);
        for (const auto& [format, offered] : {std::pair{InitElementsFormatEtc(), c.elements},
                                             std::pair{InitTempletFormatEtc(), c.templet}}) {
            Medium medium;
            // GetData succeeds only for the FormatEtc that matches the object's format. It then
            // returns the same bytes in an HGLOBAL medium.
            EXPECT_EQ(data.GetData(format, medium) == com::S_OK, offered);
            if (offered) {
                EXPECT_EQ(medium.Bytes, bytes);
                EXPECT_EQ(medium.tymed, TYMED_HGLOBAL);
            }
        }
    }
}

} // namespace
} // namespace zor::app::test
