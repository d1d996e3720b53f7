/*
 * Builds small drawings and checks how a grid element turns their elements into a parts list:
 * which elements become rows, how like ones are grouped and their codes compressed, how rows are
 * sorted, how column titles are kept and checked, and how cells are laid out, coloured, saved and
 * read back. Each test fills a TGridDocument through its Symbol and Add helpers. It then calls
 * UpdateRows, which gathers the rows, before UpdateLayout, which builds the cells from those rows.
 * Results are read through RowNames, RowTexts and the rectangles of the cell geometries.
 * Byte-level checks compare SavedDocument, SavedElement and Written output.
 */
#include "ElementRecordBytes.h"
#include "GeometryRecords.h"
#include "support/GridTestDocument.h"

#include "model/geometry/CollectionGeometry.h"
#include "model/grid/GridValues.h"
#include "model/styles/LineStyle.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <climits>
#include <cstring>
#include <optional>
#include <tuple>

using namespace zor;
using namespace zor::test;

namespace {

using Strings = std::vector<std::string>;
using com::Variant;

// Fixture giving each test a fresh drawing from TGridDocument together with gtest's setup.
class GridTest : public ::testing::Test, public TGridDocument {
protected:
    // The measurer is installed before any layout; the millimetre figures below, such as 6 mm for
    // the six-letter header "ABCDEF", come from it.
    GridTest() { document.SetTextMeasurer(&measurer); }

    TMillimetreMeasurer measurer;
};

TEST_F(GridTest, ListsTheKindsAndFlagsItShouldAndLeavesOutFramesAndTitleBlocks) {
    TGridElement* grid = Grid();
    // The group hides itself, and members added under it stay out of the rows even when flagged:
    // "inner connector" and "inner shape" are not expected.
    TElement* group = Symbol({}, "group");
    group->SetShowInDetailList(false);
    const auto flagged = [](TElement* e, bool show) {
        e->SetShowInDetailList(show);
        return e;
    };
    flagged(Symbol({{"Code", Text("V1")}}, "symbol"), true);
    flagged(Symbol({{"Hidden", Text("x")}}, "not shown"), false);
    // Geometry elements need the flag: "plain shape" stays out while "flagged shape" is listed.
    flagged(Add(etGeometry, {}, "plain shape"), false);
    flagged(Add(etGeometry, {}, "flagged shape"), true);
    flagged(Add(etConnector, {}, "free connector"), true);
    flagged(Add(etConnector, {{"Inner", Text("x")}}, "inner connector", group), true);
    flagged(Add(etGeometry, {}, "inner shape", group), true);
    flagged(Add(etConnectorSocket, {}, "socket"), true);
    // A label is not listed even when flagged, and its LabelTitle does not reach the titles.
    flagged(Add(etLabel, {{"LabelTitle", Text("x")}}, "label"), true);
    Symbol({{"Block", Text("x")}}, "lib/PRS002.dxf");
    Symbol({{"Frame", Text("x")}, {"Name", Text("big waku-A3 frame")}}, "frame");
    Symbol({}, "lib/prs002.DXF");
    Symbol({{"Name", Text("WAKU-A3")}}, "other case");

    grid->UpdateRows();
    EXPECT_EQ(RowNames(*grid),
              (Strings{"symbol", "flagged shape", "free connector", "socket", "lib/prs002.DXF", "other case"}));
    // Left-out elements still bring their titles; unlisted kinds and members do not.
    EXPECT_EQ(grid->GetTitles(), (Strings{"Code", "Hidden", "Block", "Frame", "Name"}));
    // One colour per listed row.
    EXPECT_EQ(grid->GetRowColors().size(), 6u);
}

TEST_F(GridTest, GroupsLikeElementsAndCompressesTheirCodes) {
    TGridElement* grid = Grid();
    for (const char* code : {"V1", "V2", "V3", "V5"})
        Symbol({{"Code", Text(code)}, {"Model", Text("M1")}}, code);
    Symbol({{"Code", Text("V4")}, {"Model", Text("M2")}}, "V4");
    // "m1" differs from "M1" only in case yet forms its own group, so group values compare
    // case-sensitively.
    Symbol({{"Code", Text("V6")}, {"Model", Text("m1")}}, "V6");
    grid->SetGroup(true);
    grid->SetGroupBy("Model");
    grid->SetGroupTitle("Qty");
    grid->UpdateRows();
    grid->UpdateLayout(nullptr);

    // Each group row takes the name of its first element.
    EXPECT_EQ(RowNames(*grid), (Strings{"V1", "V4", "V6"}));
    EXPECT_EQ(grid->GetGroupCounts(), (std::vector<std::int32_t>{4, 1, 1}));
    EXPECT_EQ(RowTexts(*grid, 0), (Strings{"Code", "Model", "Qty"}));
    // V1, V2 and V3 run together as "V1-3", and V5 follows after a comma without its prefix.
    EXPECT_EQ(RowTexts(*grid, 1), (Strings{"V1-3,5", "M1", "4"}));
    EXPECT_EQ(RowTexts(*grid, 2), (Strings{"V4", "M2", "1"}));
    EXPECT_EQ(RowTexts(*grid, 3), (Strings{"V6", "m1", "1"}));

    // Codes keep the order their elements came in.
    TGridDocument other;
    TGridElement* second = other.Grid();
    for (const char* code : {"V1", "V2", "V3", "V7", "V5"})
        other.Symbol({{"Code", Text(code)}});
    // No GroupBy is set, so all five codes land in one group.
    second->SetGroup(true);
    second->UpdateRows();
    // The run stops at V3; 7 and 5 follow in arrival order, not sorted.
    EXPECT_EQ(second->GetGroupCodes(), Strings{"V1-3,7,5"});
}

TEST_F(GridTest, OddCodesPassThroughAndTheDrawingStillOpens) {
    TGridElement* grid = Grid();
    for (const char* code : {"V1a", "V2", "V3", "V4", "V99999999999999999999"})
        Symbol({{"Code", Text(code)}, {"Size", Text(code)}});
    grid->SetGroup(true);
    grid->SetSorted(true);
    grid->SetSortKey("Size");
    grid->UpdateRows();
    // "V1a" and the twenty-digit code stay as written, while V2 to V4 still compress to 2-4; later
    // codes sharing the V prefix drop it.
    EXPECT_EQ(grid->GetGroupCodes(), Strings{"V1a,2-4,99999999999999999999"});

    // The grouped codes must come back the same after saving and reopening the drawing.
    io::MemoryStream stream(SavedDocument(document));
    TCADViewData opened;
    ASSERT_NO_THROW(opened.LoadFromStream(stream));
    const auto* loaded = dynamic_cast<TGridElement*>(opened.GetElements().GetItem(0));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetGroupCodes(), Strings{"V1a,2-4,99999999999999999999"});
}

TEST_F(GridTest, SortsBothWaysWithMixedAndMissingValues) {
    TGridElement* grid = Grid();
    Symbol({{"Size", Variant::FromInt32(10)}}, "10");
    Symbol({{"Size", Text("bolt")}}, "bolt");
    Symbol({}, "missing");
    Symbol({{"Size", Variant::FromDouble(2.5)}}, "2.5");
    Symbol({{"Size", Text("")}}, "empty");
    Symbol({{"Size", Text("Axle")}}, "Axle");
    Symbol({{"Size", Variant::FromInt32(-1)}}, "-1");
    Symbol({{"Size", Variant::Null()}}, "null");
    grid->SetSorted(true);
    // The lowercase key still finds "Size", so the sort key matches names ignoring case.
    grid->SetSortKey("size");

    grid->UpdateRows();
    // Numbers come first by value, then texts ignoring case (Axle before bolt), then the missing,
    // empty and null values in document order.
    EXPECT_EQ(RowNames(*grid), (Strings{"-1", "2.5", "10", "Axle", "bolt", "missing", "empty", "null"}));
    grid->SetSortDirection(true);
    grid->UpdateRows();
    // Descending reverses the texts and the numbers, but the three elements without a value stay
    // last in document order.
    EXPECT_EQ(RowNames(*grid), (Strings{"bolt", "Axle", "10", "2.5", "-1", "missing", "empty", "null"}));

    // Without a sort key the rows keep the document's order.
    grid->SetSortKey("");
    grid->UpdateRows();
    EXPECT_EQ(RowNames(*grid), (Strings{"10", "bolt", "missing", "2.5", "empty", "Axle", "-1", "null"}));
}

TEST_F(GridTest, GroupsSortByTheirValuesOrByTheirCountsWhenNoElementHasTheKey) {
    TGridElement* grid = Grid();
    Symbol({{"Model", Text("B")}, {"Price", Variant::FromInt32(5)}}, "B");
    Symbol({{"Model", Text("A")}, {"Price", Variant::FromInt32(9)}}, "A");
    Symbol({{"Model", Text("A")}, {"Price", Variant::FromInt32(9)}}, "A2");
    Symbol({{"Model", Text("C")}}, "C");
    for (int i = 0; i < 3; ++i)
        Symbol({{"Model", Text("D")}, {"Price", Variant::FromInt32(1)}}, "D");
    grid->SetGroup(true);
    grid->SetGroupBy("Model");
    grid->SetSorted(true);

    grid->SetSortKey("Price");
    grid->UpdateRows();
    // Sorted by Price: D at 1, B at 5, A at 9, and C without a price last; the counts follow the
    // rows.
    EXPECT_EQ(RowNames(*grid), (Strings{"D", "B", "A", "C"}));
    EXPECT_EQ(grid->GetGroupCounts(), (std::vector<std::int32_t>{3, 1, 2, 1}));

    grid->SetSortKey("Weight");
    grid->UpdateRows();
    // No element has a Weight, so the groups order by count, and the equal counts of B and C keep
    // their first-appearance order.
    EXPECT_EQ(RowNames(*grid), (Strings{"B", "C", "A", "D"}));
    grid->SetSortDirection(true);
    grid->UpdateRows();
    // Descending puts D with 3 and A with 2 first, while B and C still keep their first-appearance
    // order.
    EXPECT_EQ(RowNames(*grid), (Strings{"D", "A", "B", "C"}));
    EXPECT_EQ(grid->GetGroupCounts(), (std::vector<std::int32_t>{3, 2, 1, 1}));
}

TEST_F(GridTest, TitlesKeepTheirOrderAndFollowTheDocument) {
    TGridElement* grid = Grid();
    // The third field set to false keeps Hidden out of the titles, and the empty name gives no
    // title.
    Symbol({{"A", Text("1")}, {"Hidden", Text("x"), false}, {"", Text("no name")}});
    Symbol({{"b", Text("2")}, {"C", Text("3")}, {"a", Text("4")}});
    // Titles and checked titles are preset to see how UpdateRows reconciles them with the
    // document.
    grid->GetTitles() = {"C", "Gone", "A"};
    grid->GetCheckedTitles() = {"gone", "a", "B", "Unknown"};
    grid->UpdateRows();
    // Gone is dropped, C and A keep their order and b is appended; "a" adds nothing, since A
    // already matches it ignoring case.
    EXPECT_EQ(grid->GetTitles(), (Strings{"C", "A", "b"}));
    // gone and Unknown are dropped, while a and B stay in their own spelling until the layout.
    EXPECT_EQ(grid->GetCheckedTitles(), (Strings{"a", "B"}));

    // The layout shows the checked titles in the titles' order.
    grid->UpdateLayout(nullptr);
    EXPECT_EQ(grid->GetCheckedTitles(), (Strings{"A", "b"}));
    EXPECT_EQ(RowTexts(*grid, 0), (Strings{"A", "b"}));

    // No choice shows every column.
    grid->GetCheckedTitles().clear();
    grid->UpdateLayout(nullptr);
    EXPECT_EQ(grid->GetCheckedTitles(), (Strings{"C", "A", "b"}));
    // The A column shows 4 from the element's "a", matched ignoring case.
    EXPECT_EQ(RowTexts(*grid, 2), (Strings{"3", "4", "2"}));
}

// A column whose property went comes back to its place, checked or not as it
// was, when an element brings the property again: one at a time, or several
// at once after they went one at a time.
TEST_F(GridTest, TitlesThatWentComeBackToTheirPlace) {
    TGridElement* grid = Grid();
    TElement* ab = Symbol({{"A", Text("1")}, {"b", Text("2")}});
    TElement* c = Symbol({{"C", Text("3")}});
    TElement* d = Symbol({{"D", Text("4")}});
    grid->UpdateRows();
    grid->GetCheckedTitles() = {"A", "C", "D"};
    grid->UpdateLayout(nullptr);
    const Strings titles{"A", "b", "C", "D"};
    const Strings checked{"A", "C", "D"};
    // Copies the element's properties out, clears them and refreshes rows and layout so the grid
    // loses their columns; the copy is handed back for bring.
    const auto remove = [&](TElement* element) {
        TCustomProperties kept;
        kept.Assign(element->GetProperties());
        element->GetProperties().Clear();
        grid->UpdateRows();
        grid->UpdateLayout(nullptr);
        return kept;
    };
    const auto bring = [&](TElement* element, const TCustomProperties& kept) {
        element->GetProperties().Assign(kept);
        grid->UpdateRows();
        grid->UpdateLayout(nullptr);
    };

    // With ab's properties gone, A and b leave the titles.
    const TCustomProperties abKept = remove(ab);
    EXPECT_EQ(grid->GetTitles(), (Strings{"C", "D"}));
    bring(ab, abKept);
    EXPECT_EQ(grid->GetTitles(), titles);
    EXPECT_EQ(grid->GetCheckedTitles(), checked);

    const TCustomProperties cKept = remove(c);
    const TCustomProperties abAgain = remove(ab);
    EXPECT_EQ(grid->GetTitles(), Strings{"D"});
    EXPECT_EQ(grid->GetCheckedTitles(), Strings{"D"});
    // ab's properties come back without a refresh, so the single refresh inside bring(c, ...)
    // restores A, b and C at once.
    ab->GetProperties().Assign(abAgain);
    bring(c, cKept);
    EXPECT_EQ(grid->GetTitles(), titles);
    EXPECT_EQ(grid->GetCheckedTitles(), checked);

    // All going at once leaves nothing checked; when they come back they are
    // checked as they were, not all shown.
    std::vector<TCustomProperties> kept(3);
    const std::vector<TElement*> all{ab, c, d};
    // All three are emptied before one refresh, so every column goes in the same pass.
    for (std::size_t i = 0; i < all.size(); ++i) {
        kept[i].Assign(all[i]->GetProperties());
        all[i]->GetProperties().Clear();
    }
    grid->UpdateRows();
    grid->UpdateLayout(nullptr);
    EXPECT_EQ(grid->GetTitles(), Strings{});
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i]->GetProperties().Assign(kept[i]);
    grid->UpdateRows();
    grid->UpdateLayout(nullptr);
    EXPECT_EQ(grid->GetTitles(), titles);
    EXPECT_EQ(grid->GetCheckedTitles(), checked);
}

TEST_F(GridTest, TitlesSurviveSavingAndLoadingTwiceWhenANameHoldsALineBreak) {
    TGridElement* grid = Grid();
    // Names holding CR LF or a bare LF are left out of the titles, leaving Z and A.
    Symbol({{"Z", Text("1")}, {"Two\r\nLines", Text("2")}, {"Bare\nBreak", Text("3")}, {"A", Text("4")}});
    grid->UpdateRows();
    grid->GetCheckedTitles() = {"A", "Z"};
    EXPECT_EQ(grid->GetTitles(), (Strings{"Z", "A"}));
    ByteVec saved = SavedDocument(document);
    // Each round reopens what the round before saved, so the second round checks a file written by
    // a loaded grid.
    for (int round = 1; round <= 2; ++round) {
        io::MemoryStream stream(saved);
        TCADViewData opened;
        opened.LoadFromStream(stream);
        const auto& loaded = static_cast<TGridElement&>(*opened.GetElements().GetItem(0));
        EXPECT_EQ(loaded.GetTitles(), (Strings{"Z", "A"})) << round;
        EXPECT_EQ(loaded.GetCheckedTitles(), (Strings{"A", "Z"})) << round;
        saved = SavedDocument(opened);
    }
}

TEST_F(GridTest, AValueADamagedFileLeftWithoutAKindReadsAsEmpty) {
    TGridElement* grid = Grid();
    TElement* symbol = Symbol({{"Name", Text("waku-A3")}, {"Code", Text("V1")}});
    // The same list as a damaged file may hold it: "Name" of an unknown kind 9.
    io::MemoryStream saved;
    symbol->GetProperties().SaveToStream(saved);
    ByteVec bytes = saved.TakeBytes();
    const std::string name = "Name";
    // The byte right after the four letters of the name is the property's kind.
    const auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
    ASSERT_NE(at, bytes.end());
    *(at + 4) = 9; // and no value bytes: the text's length and its 7 bytes go
    bytes.erase(at + 5, at + 5 + 4 + 7);
    io::MemoryStream damaged(bytes);
    symbol->GetProperties().LoadFromStream(damaged);
    // The damaged kind is read back as it stands instead of failing the load.
    ASSERT_EQ(static_cast<int>(symbol->GetProperties().GetKind(0)), 9);

    grid->GetCheckedTitles() = {"Name", "Code"};
    ASSERT_NO_THROW(grid->UpdateRows());
    EXPECT_EQ(grid->GetRows().Count(), 1) << "no longer a frame by its name";
    grid->UpdateLayout(nullptr);
    // The unreadable Name gives an empty cell, and Code still shows V1.
    EXPECT_EQ(RowTexts(*grid, 1), (Strings{"", "V1"}));
}

TEST_F(GridTest, CellsShowShownValuesAsText) {
    TGridElement* grid = Grid();
    Symbol({{"Code", Text("V1")},
            {"Price", Variant::FromDouble(12.5)},
            {"Stock", Variant::FromBool(true)},
            {"Secret", Text("x"), true, false},
            {"Note", Text("A & B")}});
    Symbol({{"Code", Text("V2")}});
    grid->UpdateRows();
    grid->UpdateLayout(nullptr);
    EXPECT_EQ(RowTexts(*grid, 0), (Strings{"Code", "Price", "Stock", "Secret", "Note"}));
    // A Boolean true shows "True"; Secret, whose fourth field is false, keeps its title but shows
    // an empty cell.
    EXPECT_EQ(RowTexts(*grid, 1), (Strings{"V1", "12.5", "True", "", "A & B"}));
    // A symbol lacking every title but Code still fills each column, with empty cells.
    EXPECT_EQ(RowTexts(*grid, 2), (Strings{"V2", "", "", "", ""}));
}

// A dropped circuit comes as a group without properties, listed before its
// members; a row may also lack every shown title. Such rows show empty cells,
// whichever row they are, with grouping or without.
TEST(GridDocument, RowsWithoutTheShownPropertiesLayOutAsEmptyCells) {
    for (const bool grouped : {false, true}) {
        SCOPED_TRACE(grouped);
        TGridDocument drawing;
        TMillimetreMeasurer measurer;
        drawing.document.SetTextMeasurer(&measurer);
        TGridElement* grid = drawing.Grid();
        TElement* group = drawing.Symbol({}, "group");
        // Members added as plain elements are listed after their group, unlike the inner connector
        // in the first test.
        drawing.Add(etElement, {{"Code", Text("V1")}, {"Model", Text("M1")}}, "member", group);
        drawing.Add(etElement, {{"Note", Text("x"), false}}, "no title", group);
        drawing.Symbol({{"Code", Text("V2")}, {"Model", Text("M2")}}, "symbol");
        drawing.Symbol({}, "bare");
        grid->SetGroup(grouped);
        grid->SetGroupBy("Model");
        grid->SetGroupTitle("Qty");
        grid->UpdateRows();
        // Laid out twice, so the second layout runs over the cells of the first.
        for (int layout = 0; layout < 2; ++layout)
            grid->UpdateLayout(nullptr);

        // Grouped, the group, "no title" and "bare" share the missing Model and make one group of
        // 3, placed first because the group comes first.
        const std::vector<Strings> expected =
            grouped ? std::vector<Strings>{{"Code", "Model", "Qty"}, {"", "", "3"}, {"V1", "M1", "1"}, {"V2", "M2", "1"}}
                    : std::vector<Strings>{{"Code", "Model"}, {"", ""}, {"V1", "M1"}, {"", ""}, {"V2", "M2"}, {"", ""}};
        ASSERT_EQ(grid->GetCellRowCount(), static_cast<int>(expected.size()));
        for (int row = 0; row < grid->GetCellRowCount(); ++row) {
            EXPECT_EQ(RowTexts(*grid, row), expected[static_cast<std::size_t>(row)]) << row;
            // Every row is 5 mm high, empty ones included.
            EXPECT_DOUBLE_EQ(TGridElement::GetGeometryRect(*grid->GetCell(row, 0)).Top, -5.0 * row) << row;
        }

        // The drawing saves, opens and lays out the same.
        const ByteVec saved = SavedDocument(drawing.document);
        io::MemoryStream stream(saved);
        TCADViewData opened;
        opened.SetTextMeasurer(&measurer);
        opened.LoadFromStream(stream);
        // UpdateGrids lays out the loaded grid so its cells can be compared.
        opened.UpdateGrids();
        const auto* loaded = dynamic_cast<TGridElement*>(opened.GetElements().GetItem(0));
        ASSERT_NE(loaded, nullptr);
        ASSERT_EQ(loaded->GetCellRowCount(), static_cast<int>(expected.size()));
        for (int row = 0; row < loaded->GetCellRowCount(); ++row)
            EXPECT_EQ(RowTexts(*loaded, row), expected[static_cast<std::size_t>(row)]) << row;
    }
}

// Rectangle of the cell at row and column; row 0 is the header.
TCADRect Frame(const TGridElement& grid, int row, int column) {
    return TGridElement::GetGeometryRect(*grid.GetCell(row, column));
}

TEST_F(GridTest, HeaderCellsAreNeverNarrowerThanTheOneToTheirLeftAndRowsAreFiveMillimetresApart) {
    TGridElement* grid = Grid();
    Symbol({{"ABCDEF", Text("x")}, {"AB", Text("123456789012")}});
    Symbol({{"ABCDEF", Text("y")}});
    grid->UpdateRows();
    grid->UpdateLayout(nullptr);

    ASSERT_EQ(grid->GetCellRowCount(), 3);
    ASSERT_EQ(grid->GetCellColumnCount(), 2);
    // Headers 6 mm and 2 mm of text; the value of 12 mm widens its column.
    EXPECT_EQ(grid->GetColumnWidths(), (std::vector<double>{10, 16}));
    for (int row = 0; row < 3; ++row) {
        // Row r spans from -5r down to -5(r+1); column 0 spans x 0 to 10 and column 1 spans 10 to
        // 26.
        EXPECT_TRUE(CADRectsEqual(Frame(*grid, row, 0), MakeCADRect(0, -5.0 * row, 10, -5.0 * (row + 1)))) << row;
        EXPECT_TRUE(CADRectsEqual(Frame(*grid, row, 1), MakeCADRect(10, -5.0 * row, 26, -5.0 * (row + 1)))) << row;
    }
    const auto* header = dynamic_cast<const TComplexStyle*>(grid->GetCell(0, 1)->GetStyle());
    ASSERT_NE(header, nullptr);
    // Header cells are bold, and data cells below have no font style.
    EXPECT_EQ(header->GetTextProperties().GetFont().GetStyle(), fsBold);
    const auto* data = dynamic_cast<const TComplexStyle*>(grid->GetCell(1, 1)->GetStyle());
    EXPECT_EQ(data->GetTextProperties().GetFont().GetStyle(), 0);

    // Moved, the table keeps its new top-left corner at the next layout.
    auto& cells = static_cast<TGeometries&>(*grid->GetGeometry());
    for (int i = 0; i < cells.GetCount(); ++i) {
        auto& text = static_cast<TTextGeometry&>(*static_cast<TStyleGeometry&>(cells.GetItem(i)).GetGeometry());
        TCADPoint centre = text.GetFirstPoint();
        text.SetFirstPoint({centre.X + 50, centre.Y + 80, 0});
    }
    grid->UpdateLayout(nullptr);
    // Row 2, column 1 was (10, -10, 26, -15); shifted by (50, 80) it becomes (60, 70, 76, 65).
    EXPECT_TRUE(CADRectsEqual(Frame(*grid, 2, 1), MakeCADRect(60, 70, 76, 65)));
    // The origin is taken from the moved cells.
    EXPECT_EQ(grid->GetOrigin().X, 50);
    EXPECT_EQ(grid->GetOrigin().Y, 80);
}

TEST_F(GridTest, ATallerCellSetsTheHeightOfItsRowAndTheRowsBelowFollow) {
    TGridElement* grid = Grid();
    Symbol({{"Code", Text("V1")}, {"Note", Text("x")}});
    Symbol({{"Code", Text("V2")}, {"Note", Text("one\r\ntwo\r\nthree")}});
    Symbol({{"Code", Text("V3")}, {"Note", Text("y")}});
    grid->UpdateRows();
    grid->UpdateLayout(nullptr);

    // Row 2 is 9 mm high in both columns; heights carry on to the rows below.
    const double tops[] = {0, -5, -10, -19, -28};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 2; ++column) {
            // Both columns of a row share one height, so the one-line cell of V2's Code is 9 mm
            // high too.
            const TCADRect frame = Frame(*grid, row, column);
            EXPECT_DOUBLE_EQ(frame.Top, tops[row]) << row << "," << column;
            EXPECT_DOUBLE_EQ(frame.Bottom, tops[row + 1]) << row << "," << column;
        }
    }
}

// Rows are read with what the row above found: where its properties stood
// and how large its texts were. A row whose names stand elsewhere, differ in
// case or come twice, or whose text differs, shows its own.
TEST_F(GridTest, EachRowShowsItsOwnValuesWhateverTheRowAboveHeld) {
    TGridElement* grid = Grid();
    Symbol({{"Code", Text("V1")}, {"Note", Text("x")}, {"Model", Text("P")}});
    Symbol({{"Code", Text("V2")}, {"Note", Text("x")}, {"Model", Text("P")}});
    // Model stands first here, where the rows above had it third.
    Symbol({{"Model", Text("Q")}, {"Code", Text("V3")}, {"Note", Text("one\r\ntwo")}});
    // "MODEL" differs in case yet fills the Model column.
    Symbol({{"MODEL", Text("R")}, {"Code", Text("V4")}, {"Note", Text("one\r\ntwo")}});
    TElement* twice = Symbol({{"Code", Text("V5")}, {"Note", Text("y")}, {"Model", Text("S")}});
    // Renaming Note to "model" leaves no Note and two names matching Model; the Model column shows
    // the first of them, y.
    twice->GetProperties().SetName(1, "model");
    grid->UpdateRows();
    grid->UpdateLayout(nullptr);

    ASSERT_EQ(RowTexts(*grid, 0), (Strings{"Code", "Note", "Model"}));
    const struct {
        Strings texts;
        double top, bottom;
    } rows[] = {
        {{"V1", "x", "P"}, -5, -10},
        {{"V2", "x", "P"}, -10, -15},
        {{"V3", "one\r\ntwo", "Q"}, -15, -21},
        {{"V4", "one\r\ntwo", "R"}, -21, -27},
        {{"V5", "", "y"}, -27, -33},
    };
    // Data rows start at cell row 1, since row 0 holds the titles.
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(RowTexts(*grid, r + 1), rows[r].texts) << r + 1;
        EXPECT_DOUBLE_EQ(Frame(*grid, r + 1, 1).Top, rows[r].top) << r + 1;
        EXPECT_DOUBLE_EQ(Frame(*grid, r + 1, 1).Bottom, rows[r].bottom) << r + 1;
    }
}

// Numbers, dates and Booleans are turned into text once a layout for each
// value: values of other kinds with the same bytes keep their own texts.
TEST_F(GridTest, EachScalarValueShowsItsOwnText) {
    TGridElement* grid = Grid();
    const Variant values[] = {Variant::FromInt32(0),     Variant::FromBool(false),   Variant::FromDouble(0),
                              Variant::FromDate(0),      Variant::FromDouble(-0.0),  Variant::FromInt32(12),
                              Variant::FromDouble(12.5), Variant::FromDouble(12.5), Variant::FromBool(true)};
    for (const Variant& value : values)
        Symbol({{"Value", value}});
    grid->UpdateRows();
    grid->UpdateLayout(nullptr);
    // Each row is checked against GridValueText of its own value, whatever text each kind yields.
    for (int r = 0; r < static_cast<int>(std::size(values)); ++r) {
        const TCustomProperties& properties = std::as_const(*grid->GetRows().GetItem(r)).GetProperties();
        EXPECT_EQ(RowTexts(*grid, r + 1), Strings{GridValueText(properties.GetValue("Value"))}) << r + 1;
    }
    // A Boolean false right after an Int32 0 still reads "False".
    EXPECT_EQ(RowTexts(*grid, 2), Strings{"False"});
}

// Font colour of a style that must be a TComplexStyle; the cast is not checked.
std::int32_t FontColor(const TStyle* style) {
    return static_cast<const TComplexStyle&>(*style).GetTextProperties().GetFont().GetColor();
}

TEST_F(GridTest, TheCurrentRowIsBlueAndSoAreItsPartsTexts) {
    TGridElement* grid = Grid();
    // The grid's own text colour is the one used for ordinary rows.
    static_cast<TComplexStyle*>(grid->GetStyle())->GetTextProperties().GetFont().SetColor(0x123456);
    TElement* first = Symbol({{"Code", Text("V1")}});
    TElement* second = Symbol({{"Code", Text("V2")}});
    grid->UpdateRows();
    // Rows count from 1, so row 2 is V2.
    grid->SetCurRow(2);
    grid->UpdateLayout(nullptr);

    // One colour per row: the grid's colour, or 0xFF0000 for the current row, the value the test
    // name calls blue.
    EXPECT_EQ(grid->GetRowColors(), (std::vector<std::int32_t>{0x123456, 0xFF0000}));
    EXPECT_EQ(FontColor(grid->GetCell(2, 0)->GetStyle()), 0xFF0000);
    // Cells of the current row get line width 2, and the others get 1.
    EXPECT_EQ(grid->GetCell(2, 0)->GetStyle()->GetLineProperties().GetWidth(), 2);
    EXPECT_EQ(FontColor(grid->GetCell(1, 0)->GetStyle()), 0x123456);
    EXPECT_EQ(grid->GetCell(1, 0)->GetStyle()->GetLineProperties().GetWidth(), 1);
    // The element behind the current row gets the colour in its own style as well.
    EXPECT_EQ(FontColor(second->GetStyle()), 0xFF0000);
    EXPECT_EQ(FontColor(first->GetStyle()), 0x123456);

    grid->SetCurRow(0);
    grid->UpdateLayout(nullptr);
    // Clearing the current row with 0 puts the grid's colour back on that element.
    EXPECT_EQ(FontColor(second->GetStyle()), 0x123456);
    EXPECT_EQ(grid->GetRowColors(), (std::vector<std::int32_t>{0x123456, 0x123456}));
}

// Copies the element pointers out of the returned list so they can be compared.
std::vector<TElement*> Items(const std::unique_ptr<TElements>& list) {
    return list->Items();
}

TEST_F(GridTest, CurrentRowElementsAreTheRowsElementOrItsLikeOnesAndNothingOutOfRange) {
    TGridElement* grid = Grid();
    TElement* a1 = Symbol({{"Code", Text("V1")}, {"Model", Text("M1")}, {"Maker", Text("X")}});
    TElement* a2 = Symbol({{"Code", Text("V2")}, {"Model", Text("M1")}, {"Maker", Text("X")}});
    TElement* b = Symbol({{"Code", Text("V3")}, {"Model", Text("M2")}, {"Maker", Text("X")}});
    grid->SetGroup(true);
    // Groups by two keys at once; a1 and a2 share both, while b differs in Model.
    grid->SetGroupBy("Model Maker");
    grid->GetCheckedTitles() = {"Code", "Model", "MODEL", "Maker"};
    grid->UpdateRows();
    ASSERT_EQ(grid->GetRows().Count(), 2);

    // 0 is the header, and negatives or anything past the two rows give an empty list.
    for (const std::int32_t row : {0, -1, 3, INT_MAX, INT_MIN}) {
        grid->SetCurRow(row);
        EXPECT_TRUE(Items(grid->GetCurRowElements()).empty()) << row;
    }
    grid->SetCurRow(1);
    // A grouped row gives all its elements in document order.
    EXPECT_EQ(Items(grid->GetCurRowElements()), (std::vector<TElement*>{a1, a2}));
    grid->SetCurRow(2);
    EXPECT_EQ(Items(grid->GetCurRowElements()), std::vector<TElement*>{b});
    grid->SetGroup(false);
    grid->UpdateRows();
    grid->SetCurRow(1);
    // Ungrouped, row 1 gives only its own element.
    EXPECT_EQ(Items(grid->GetCurRowElements()), std::vector<TElement*>{a1});
}

TEST_F(GridTest, ElementsThatLeaveTheDocumentLeaveTheRows) {
    TGridElement* grid = Grid();
    TElement* shape = Add(etGeometry, {});
    shape->SetShowInDetailList(true);
    TElement* socket = Add(etConnectorSocket, {});
    socket->SetShowInDetailList(true);
    Symbol({}, "kept");
    // Three rows are already there without an explicit UpdateRows call.
    ASSERT_EQ(grid->GetRows().Count(), 3);
    // The clone is taken while the rows still hold shape and socket.
    const std::unique_ptr<TElement> before = grid->Clone();

    const std::unique_ptr<TElement> removedShape = document.DetachElement(shape);
    // Detaching drops the element from the rows at once, without UpdateRows.
    EXPECT_FALSE(grid->GetRows().Contains(shape));
    const std::unique_ptr<TElement> removedSocket = document.DetachElement(socket);
    EXPECT_EQ(RowNames(*grid), Strings{"kept"});
    // A copy taken before brings back none of them.
    grid->Assign(*before);
    EXPECT_EQ(RowNames(*grid), Strings{"kept"});
    EXPECT_EQ(RowNames(static_cast<TGridElement&>(*grid->Clone())), Strings{"kept"});
}

TEST_F(GridTest, AssignLeavesTheGroupTitleAndCloneCopiesIt) {
    TGridElement* source = Grid();
    Symbol({{"Code", Text("V1")}});
    source->UpdateRows();
    source->GetCheckedTitles() = {"Code"};
    source->SetSorted(true);
    source->SetSortKey("Code");
    source->SetSortDirection(true);
    source->SetGroup(true);
    source->SetGroupBy("Model");
    source->SetGroupTitle("Qty");
    // The source's current row is 1, but both copies report 0.
    source->SetCurRow(1);

    TGridElement* target = Grid();
    target->SetGroupTitle("Count");
    target->Assign(*source);
    const auto clone = source->Clone();
    for (const TGridElement* copy :
         {static_cast<const TGridElement*>(target), static_cast<const TGridElement*>(clone.get())}) {
        // The copies hold the same element pointers as the source's rows.
        EXPECT_EQ(copy->GetRows().Items(), source->GetRows().Items());
        EXPECT_EQ(copy->GetTitles(), Strings{"Code"});
        EXPECT_EQ(copy->GetCheckedTitles(), Strings{"Code"});
        EXPECT_TRUE(copy->GetSorted());
        EXPECT_EQ(copy->GetSortKey(), "Code");
        EXPECT_TRUE(copy->GetSortDirection());
        EXPECT_TRUE(copy->GetGroup());
        EXPECT_EQ(copy->GetGroupBy(), "Model");
        EXPECT_EQ(copy->GetCurRow(), 0);
        // Neither copy has cells, since neither has been laid out.
        EXPECT_EQ(copy->GetCellRowCount(), 0);
    }
    EXPECT_EQ(target->GetGroupTitle(), "Count");
    EXPECT_EQ(static_cast<const TGridElement&>(*clone).GetGroupTitle(), "Qty");
}

// Builds the bytes that end a grid record: titles and checked titles as text, the sort flag, sort
// key and direction flag, then, when a group is given, the group flag, group-by text and group
// title.
ByteVec GridTail(const std::string& titles, const std::string& checked, bool sorted, const std::string& key,
                 bool descending, std::optional<std::tuple<bool, std::string, std::string>> group) {
    RecordBytes r;
    r.Str(titles).Str(checked).U8(sorted).Str(key).U8(descending);
    if (group)
        r.U8(std::get<0>(*group)).Str(std::get<1>(*group)).Str(std::get<2>(*group));
    return r;
}

// Reads one element through the factory and expects the whole stream consumed and a grid;
// ownership passes to the returned pointer.
std::unique_ptr<TGridElement> ReadGrid(const ByteVec& form, TCADViewData* document) {
    io::MemoryStream stream(form);
    std::unique_ptr<TElement> element = ElementFactory().ReadElement(stream, document);
    EXPECT_EQ(stream.Position(), stream.Size());
    auto* grid = dynamic_cast<TGridElement*>(element.get());
    EXPECT_NE(grid, nullptr);
    (void)element.release();
    return std::unique_ptr<TGridElement>(grid);
}

TEST_F(GridTest, RecordTailsFollowTheLayoutAndOlderVersionsKeepTheDefaults) {
    TGridElement grid(&document);
    grid.GetTitles() = {"Code", "", "Model"};
    grid.GetCheckedTitles() = {"Model"};
    grid.SetSorted(true);
    grid.SetSortKey("Size");
    grid.SetSortDirection(true);
    grid.SetGroup(true);
    grid.SetGroupBy("\"Part No\", Model");
    grid.SetGroupTitle("Qty");
    // Each title ends with CR LF, so the empty middle title is an empty line.
    const ByteVec tail = GridTail("Code\r\n\r\nModel\r\n", "Model\r\n", true, "Size", true,
                                  std::tuple{true, "\"Part No\", Model", "Qty"});
    const ByteVec saved = SavedElement(grid);
    ASSERT_GE(saved.size(), tail.size());
    EXPECT_EQ(ByteVec(saved.end() - static_cast<std::ptrdiff_t>(tail.size()), saved.end()), tail);
    // A default grid writes empty texts and false flags, the group part included.
    const ByteVec fresh = SavedElement(TGridElement());
    const ByteVec freshTail = GridTail("", "", false, "", false, std::tuple{false, "", ""});
    EXPECT_EQ(ByteVec(fresh.end() - static_cast<std::ptrdiff_t>(freshTail.size()), fresh.end()), freshTail);

    // Lone CR and LF break titles too.
    ElementFields f;
    f.kind = etGrid;
    // No break after the last title, yet Type is still read as one.
    f.tail = GridTail("Code\rModel\nType", "Type", true, "Code", false, std::tuple{true, "Model", "Qty"});
    auto read = ReadGrid(FactoryForm(f), &document);
    EXPECT_EQ(read->GetTitles(), (Strings{"Code", "Model", "Type"}));
    EXPECT_EQ(read->GetCheckedTitles(), Strings{"Type"});
    EXPECT_TRUE(read->GetGroup());
    EXPECT_EQ(read->GetGroupTitle(), "Qty");

    f.tail = GridTail("Code\r\n", "Code\r\n", true, "Code", true, std::nullopt);
    // Read as version 5, the record ends after the sort direction and the group fields keep their
    // defaults.
    read = ReadGrid(FactoryForm(f, 5), &document);
    EXPECT_EQ(read->GetTitles(), Strings{"Code"});
    EXPECT_EQ(read->GetCheckedTitles(), Strings{"Code"});
    EXPECT_TRUE(read->GetSorted());
    EXPECT_EQ(read->GetSortKey(), "Code");
    EXPECT_TRUE(read->GetSortDirection());
    EXPECT_FALSE(read->GetGroup());
    EXPECT_EQ(read->GetGroupBy(), "");
    EXPECT_EQ(read->GetGroupTitle(), "");

    f.tail.clear();
    // Read as version 4 with no tail, there are no titles and no sorting.
    read = ReadGrid(FactoryForm(f, 4), &document);
    EXPECT_TRUE(read->GetTitles().empty());
    EXPECT_FALSE(read->GetSorted());

    // Read without geometry and style, a grid still lays out.
    Symbol({{"Code", Text("V1")}});
    read->UpdateRows();
    read->UpdateLayout(nullptr);
    EXPECT_EQ(RowTexts(*read, 1), Strings{"V1"});
    // The style is still null after the layout.
    EXPECT_EQ(read->GetStyle(), nullptr);
}

TEST_F(GridTest, HostileTailsFailCleanly) {
    TGridElement grid(&document);
    grid.GetTitles() = {"Code", "Model"};
    grid.SetGroupBy("Model");
    // The record starts with the kind byte, as a list entry is read.
    const ByteVec form = RecordBytes().U8(etGrid).Append(SavedElement(grid));
    const std::size_t tailSize =
        GridTail("Code\r\nModel\r\n", "", false, "", false, std::tuple{false, "Model", ""}).size();
    // Offset of the titles' length field within the form.
    const std::size_t tail = form.size() - tailSize;

    // Overwrites the four bytes at offset with value in host byte order and wraps the result as a
    // list record.
    const auto patched = [&](std::size_t offset, std::int32_t value) {
        ByteVec bytes = form;
        std::memcpy(bytes.data() + tail + offset, &value, sizeof value);
        return ListRecord({bytes});
    };
    // A negative count is the empty text, so the titles' own bytes are read
    // as the count of the next text, which the bytes left cannot hold.
    for (const std::int32_t count : {INT_MAX, 1 << 20, static_cast<std::int32_t>(tailSize), -1, INT_MIN}) {
        io::MemoryStream stream(patched(0, count));
        TElements list(&document);
        EXPECT_THROW(list.LoadFromStream(stream), io::DamagedRecordError) << count;
        // A failed load leaves the list empty.
        EXPECT_EQ(list.Count(), 0);
    }

    const ByteVec record = ListRecord({form});
    // Every cut short of the full record, zero bytes included, must throw a StreamError.
    for (std::size_t size = 0; size < record.size(); ++size) {
        io::MemoryStream stream(ByteVec(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(size)));
        TElements list(&document);
        EXPECT_THROW(list.LoadFromStream(stream), io::StreamError) << "cut at " << size;
    }
}

// Saved, loaded and laid out again, a parts list has the same cells whatever
// the zoom of the view asking, and without a view.
TEST(GridDocument, SavesLoadsAndLaysOutToTheSameCellsAtAnyZoomAndWithoutAView) {
    TGridDocument source;
    TGridElement* grid = source.Grid();
    source.Symbol({{"Code", Text("V1")}, {"Model", Text("Pump 200")}, {"Price", Variant::FromDouble(12.5)}});
    source.Symbol({{"Code", Text("V2")}, {"Model", Text("Pump 200")}, {"Price", Variant::FromDouble(12.5)}});
    source.Symbol({{"Code", Text("B1")}, {"Model", Text("Valve\r\nwith two lines")}});
    grid->SetGroup(true);
    grid->SetGroupBy("Model");
    grid->SetGroupTitle("Qty");
    grid->SetSorted(true);
    grid->SetSortKey("Model");
    grid->UpdateRows();
    grid->UpdateLayout(nullptr);
    const ByteVec cells = Written(*grid->GetGeometry());
    const ByteVec saved = SavedDocument(source.document);

    // Views with zoom 1 and 3.7; the latter also serves as the opened document's edit service.
    TZoomedView near(1), far(3.7);
    TCADViewData opened;
    opened.SetEditService(&far);
    io::MemoryStream stream(saved);
    opened.LoadFromStream(stream);
    // Saving right after loading reproduces the original bytes.
    EXPECT_EQ(SavedDocument(opened), saved) << "loading shows the stored cells";
    auto* loaded = dynamic_cast<TGridElement*>(opened.GetElements().GetItem(0));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetRows().Count(), 2);
    // The cell row count stays 0 until a layout runs.
    EXPECT_EQ(loaded->GetCellRowCount(), 0);

    // A layout with either view or with none gives the same cell bytes, and the grid remembers the
    // last view it was given.
    for (ITextMeasurer* view : {static_cast<ITextMeasurer*>(&near), static_cast<ITextMeasurer*>(&far),
                                static_cast<ITextMeasurer*>(nullptr)}) {
        loaded->UpdateLayout(view);
        EXPECT_EQ(loaded->GetView(), view);
        EXPECT_EQ(Written(*loaded->GetGeometry()), cells);
    }
    opened.UpdateGrids();
    EXPECT_EQ(Written(*loaded->GetGeometry()), cells);
    // V1 and V2 join as "V1,2", with a comma rather than a range, and their quantity is 2.
    EXPECT_EQ(RowTexts(*loaded, 1), (Strings{"V1,2", "Pump 200", "12.5", "2"}));
}

// The cells share their styles between layouts while the grid's style stays
// the same; changed, it reaches every cell at the next layout.
TEST(GridDocument, TheCellsFollowTheGridsStyleAtTheNextLayout) {
    const auto fill = [](TGridDocument& drawing) {
        TGridElement* grid = drawing.Grid();
        drawing.Symbol({{"Code", Text("V1")}, {"Model", Text("Pump 200")}});
        drawing.Symbol({{"Code", Text("V2")}, {"Model", Text("Pump 300")}});
        grid->UpdateRows();
        // Row 2 is made current so that its cells carry the current row's colour.
        grid->SetCurRow(2);
        return grid;
    };
    const auto restyle = [](TGridElement& grid) {
        auto& style = static_cast<TComplexStyle&>(*grid.GetStyle());
        style.GetTextProperties().GetFont().SetColor(0x123456);
        style.GetTextProperties().GetFont().SetName("Serif");
        style.GetLineProperties().SetColor(0x00FF00);
        style.GetAreaProperties().SetColor(0x0000FF);
    };
    TGridDocument fresh;
    TGridElement* expected = fill(fresh);
    restyle(*expected);
    expected->UpdateLayout(nullptr);

    TGridDocument edited;
    TGridElement* grid = fill(edited);
    grid->UpdateLayout(nullptr);
    // A second layout reuses the cells of the first before the style changes.
    grid->UpdateLayout(nullptr);
    const ByteVec before = Written(*grid->GetGeometry());
    restyle(*grid);
    grid->UpdateLayout(nullptr);
    EXPECT_NE(Written(*grid->GetGeometry()), before);
    // Restyled after two layouts, the cells equal those of a drawing restyled before its first
    // layout.
    EXPECT_EQ(Written(*grid->GetGeometry()), Written(*expected->GetGeometry()));
}

// Cells read with a drawing keep the bytes they were stored with through a
// layout that gives them the same values, padding bytes included.
TEST(GridDocument, ALayoutKeepsTheStoredBytesOfTheCellsItWasRead) {
    TGridDocument drawing;
    TGridElement* grid = drawing.Grid();
    drawing.Symbol({{"Code", Text("V1")}, {"Model", Text("Pump 200")}});
    drawing.Symbol({{"Code", Text("V2")}, {"Model", Text("Pump 200")}});
    grid->UpdateRows();
    grid->UpdateLayout(nullptr);
    ByteVec stored = Written(*grid->GetGeometry());

    // The line properties' padding after their GUID, version, colour and reserved byte.
    io::MemoryStream line;
    TLineStyleProperties().SaveToStream(line);
    // The first 16 bytes of a default line block are the GUID used to find each block.
    const ByteVec guid(line.Bytes().begin(), line.Bytes().begin() + 16);
    int patched = 0;
    for (auto at = stored.begin(); (at = std::search(at, stored.end(), guid.begin(), guid.end())) != stored.end();
         at += 16, ++patched)
        std::fill_n(at + 16 + 4 + 4 + 1, 3, static_cast<std::uint8_t>(0xA0 + patched));
    // Three cell rows (the header and two symbols, ungrouped) times two columns give six line
    // blocks.
    ASSERT_EQ(patched, 3 * 2);
    // The geometry is replaced by what the patched bytes read back to.
    grid->SetGeometry(ReadAll(stored));
    grid->UpdateLayout(nullptr);
    // The patched padding bytes survive the layout.
    EXPECT_EQ(Written(*grid->GetGeometry()), stored);
}

// A layout rewrites the cells of the one before: whatever that one left
// (more rows, a bold header, the current row's blue, a foreign child), the
// result equals a first layout of the same drawing.
TEST(GridDocument, ALayoutOverAnEarlierOneEqualsAFirstLayout) {
    const auto fill = [](TGridDocument& drawing) {
        TGridElement* grid = drawing.Grid();
        static_cast<TComplexStyle*>(grid->GetStyle())->GetTextProperties().GetFont().SetColor(0x123456);
        drawing.Symbol({{"Code", Text("V1")}, {"Model", Text("Pump 200")}, {"Price", Variant::FromDouble(3)}});
        drawing.Symbol({{"Code", Text("V2")}, {"Model", Text("Valve\r\nwith two lines")}});
        grid->UpdateRows();
        return grid;
    };
    TGridDocument fresh;
    TGridElement* expected = fill(fresh);
    expected->GetCheckedTitles() = {"Code", "Model"};
    expected->UpdateLayout(nullptr);

    TGridDocument edited;
    TGridElement* grid = fill(edited);
    grid->SetCurRow(2);
    grid->UpdateLayout(nullptr);
    // Code, Model and Price make three columns before the narrowing.
    ASSERT_EQ(grid->GetCellColumnCount(), 3);
    ASSERT_EQ(FontColor(grid->GetCell(2, 0)->GetStyle()), 0xFF0000);
    std::unique_ptr<TGeometry> foreign = std::make_unique<TTextGeometry>();
    // A foreign text geometry is put first among the cells.
    static_cast<TCollectionGeometry*>(grid->GetGeometry())->Insert(0, foreign);
    grid->SetCurRow(0);
    grid->GetCheckedTitles() = {"Code", "Model"};
    grid->UpdateLayout(nullptr);

    // The layout drops the third column, the blue and the foreign child, matching a first layout
    // of the two checked columns.
    EXPECT_EQ(Written(*grid->GetGeometry()), Written(*expected->GetGeometry()));
}

} // namespace
