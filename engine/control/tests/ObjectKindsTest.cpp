/*
 * Tests the host wrappers for particular element kinds: element-list grids, their title lists, OLE
 * elements and labels. It also tests saving single trees and selections to files. The fixture's
 * parts are small rectangles whose Name, Typ and Anzahl properties are all titles, so a grid lists
 * one row per part. Several checks go out through files: CSV and XLS exports, a saved drawing read
 * back, OLE storage checked by Python modules, and element records parsed back with the engine's
 * own stream loaders.
 */
#include "ObjectModelFixture.h"

#include "io/MemoryStream.h"
#include "model/elements/ElementTrees.h"
#include "model/grid/GridElement.h"
#include "model/ole/OleElement.h"
#include "model/records/StreamUtils.h"

#include <fstream>
#include <iterator>

namespace zor::test {
namespace {

// Reads the whole file as bytes. A file that cannot be opened gives an empty vector.
std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Turns a stream variant into its raw bytes through a memory stream. ToVariant does the reverse.
std::vector<std::uint8_t> Bytes(const com::Variant& value) {
    io::MemoryStream stream;
    VariantToMemoryStream(value, stream);
    return stream.Bytes();
}

// Kind, ID, name, extent, properties, connection points, labels and
// members, all the way down.
void ExpectSameTree(const TElement& a, const TElement& b) {
    EXPECT_EQ(a.GetKind(), b.GetKind());
    EXPECT_EQ(a.GetID(), b.GetID());
    EXPECT_EQ(a.GetName(), b.GetName());
    EXPECT_TRUE(CADRectsEqual(a.GetRect(), b.GetRect()));
    EXPECT_EQ(a.GetProperties().GetCount(), b.GetProperties().GetCount());
    EXPECT_EQ(a.GetConnectionPoints().GetCount(), b.GetConnectionPoints().GetCount());
    ASSERT_EQ(a.GetLabels().Count(), b.GetLabels().Count());
    for (int i = 0; i < a.GetLabels().Count(); ++i)
        ExpectSameTree(*a.GetLabels().GetItem(i), *b.GetLabels().GetItem(i));
    ASSERT_EQ(a.GetChildren().Count(), b.GetChildren().Count());
    for (int i = 0; i < a.GetChildren().Count(); ++i)
        ExpectSameTree(*a.GetChildren().GetItem(i), *b.GetChildren().GetItem(i));
}

com::Variant ToVariant(std::vector<std::uint8_t> bytes) {
    io::MemoryStream stream(std::move(bytes));
    com::Variant value;
    MemoryStreamToVariant(stream, value);
    return value;
}

// A drawing with parts a grid lists: each has the title properties Name,
// Typ and Anzahl.
class ObjectKinds : public ObjectModel {
protected:
    // The part is a 4-by-4 rectangle around (x, 0), shown in the detail list. Every property it
    // holds is marked as a title.
    TElement& Part(const std::string& name, double x) {
        auto part = Plain(RectangleAround(P(x, 0), 4, 4));
        part->SetKind(etElement);
        part->SetShowInDetailList(true);
        TCustomProperties& properties = part->GetProperties();
        properties.SetValue("Name", com::Variant::FromUtf8(name));
        properties.SetValue("Typ", com::Variant::FromUtf8("V" + name));
        properties.SetValue("Anzahl", com::Variant::FromInt32(1));
        for (int i = 0; i < properties.GetCount(); ++i)
            properties.SetIsTitles(i, true);
        return Put(std::move(part));
    }
    // Names run P1, P2 and so on, placed at x = 20, 40 and so on. The parts are kept in order, so
    // parts[i] is P(i+1).
    void Parts(int count) {
        for (int i = 1; i <= count; ++i)
            parts.push_back(&Part("P" + std::to_string(i), 20.0 * i));
    }
    // Reads the Name property of each grid row, in row order.
    std::vector<std::string> RowNames(const TGridElement& grid) const {
        std::vector<std::string> names;
        for (const TElement* row : grid.GetRows().Items())
            names.push_back(com::VariantToUtf8(row->GetProperties().GetValue("Name")));
        return names;
    }

    std::vector<TElement*> parts;
};

TEST_F(ObjectKinds, SortDirectionIsDescendingOnlyForOne) {
    const com::ComPtr<IGridElement> grid = Wrap(PutKind(etGrid)).As<IGridElement>();
    // Only 1 reads back as descending; 2, -1 and 0 all read as ascending. Writing 1 a second time
    // gives descending again, so each put is taken as its own value and does not toggle.
    const std::pair<std::int32_t, vecdraft::TxSortDirection> cases[] = {
        {1, vecdraft::tsdDescending}, {2, vecdraft::tsdAscending}, {1, vecdraft::tsdDescending},
        {-1, vecdraft::tsdAscending}, {0, vecdraft::tsdAscending},
    };
    for (const auto& [put, expected] : cases) {
        ASSERT_EQ(grid->put_SortDirection(static_cast<vecdraft::TxSortDirection>(put)), com::S_OK);
        vecdraft::TxSortDirection direction{};
        ASSERT_EQ(grid->get_SortDirection(&direction), com::S_OK);
        EXPECT_EQ(direction, expected) << put;
    }
}

TEST_F(ObjectKinds, GridPutsWaitForUpdateWhichFollowsTheSelectionOnlyWithARowCurrent) {
    Parts(6);
    auto& engineGrid = static_cast<TGridElement&>(PutKind(etGrid));
    const com::ComPtr<IGridElement> grid = Wrap(engineGrid).As<IGridElement>();
    ASSERT_EQ(grid->Update(), com::S_OK);
    ASSERT_EQ(RowNames(engineGrid), (std::vector<std::string>{"P1", "P2", "P3", "P4", "P5", "P6"}));

    // The sort settings are only stored when put. The rows keep their order until the next Update,
    // then list P6 down to P1.
    ASSERT_EQ(grid->put_Sorted(com::VARIANT_TRUE), com::S_OK);
    ASSERT_EQ(grid->put_SortKey(u"Name"), com::S_OK);
    ASSERT_EQ(grid->put_SortDirection(vecdraft::tsdDescending), com::S_OK);
    EXPECT_EQ(RowNames(engineGrid).front(), "P1") << "stored only";
    ASSERT_EQ(grid->Update(), com::S_OK);
    EXPECT_EQ(RowNames(engineGrid), (std::vector<std::string>{"P6", "P5", "P4", "P3", "P2", "P1"}));
    // Sorting is turned off again, so in the cases below row n is Pn.
    ASSERT_EQ(grid->put_Sorted(com::VARIANT_FALSE), com::S_OK);
    ASSERT_EQ(grid->Update(), com::S_OK);

    struct Case {
        const char* name;
        std::int32_t current;
        TElement* selected;
        std::int32_t expected;
    };
    TElement& stranger = Box(P(300, 0));
    const Case cases[] = {
        {"row 3 current, row 5 selected", 3, parts[4], 5},
        {"no row current", 0, parts[4], 0},
        {"selection not listed", 2, &stranger, 2},
        {"nothing selected", 4, nullptr, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(grid->put_CurRow(c.current), com::S_OK);
        Selection(c.selected ? std::vector<TElement*>{c.selected} : std::vector<TElement*>{});
        ASSERT_EQ(grid->Update(), com::S_OK);
        std::int32_t row = -1;
        ASSERT_EQ(grid->get_CurRow(&row), com::S_OK);
        EXPECT_EQ(row, c.expected);
    }
}

TEST_F(ObjectKinds, TitlesMoveAndCheckInTheGridsOwnLists) {
    Parts(2);
    auto& engineGrid = static_cast<TGridElement&>(PutKind(etGrid));
    const com::ComPtr<IGridElement> grid = Wrap(engineGrid).As<IGridElement>();
    ASSERT_EQ(grid->Update(), com::S_OK);
    // The grid's checked list is set directly, so the Move steps can show it does not change.
    engineGrid.GetCheckedTitles() = {"Name", "Typ", "Anzahl"};
    com::ComPtr<ITitles> titles;
    ASSERT_EQ(grid->get_Titles(titles.Put()), com::S_OK);
    std::int32_t count = 0;
    ASSERT_EQ(titles->Count(&count), com::S_OK);
    ASSERT_EQ(count, 3);
    ASSERT_EQ(engineGrid.GetTitles(), (std::vector<std::string>{"Name", "Typ", "Anzahl"}));

    struct Move {
        std::int32_t from, to;
        std::vector<std::string> after;
    };
    // Each move works on the list the previous move left. For example, {0, 2} takes Name from the
    // front to the end. {1, 1} changes nothing.
    const Move moves[] = {
        {0, 2, {"Typ", "Anzahl", "Name"}},
        {2, 0, {"Name", "Typ", "Anzahl"}},
        {1, 1, {"Name", "Typ", "Anzahl"}},
        {2, 1, {"Name", "Anzahl", "Typ"}},
    };
    for (const Move& m : moves) {
        ASSERT_EQ(titles->Move(m.from, m.to), com::S_OK);
        EXPECT_EQ(engineGrid.GetTitles(), m.after) << m.from << " to " << m.to;
    }
    EXPECT_EQ(engineGrid.GetCheckedTitles(), (std::vector<std::string>{"Name", "Typ", "Anzahl"}));
    // With three titles, index 3 is out of range. It returns E_INVALIDARG and sets the error text.
    EXPECT_EQ(titles->Move(0, 3), com::E_INVALIDARG);
    EXPECT_EQ(LastError(), "List index out of bounds (3)");

    // Unchecking and checking again puts the title last among the checked.
    ASSERT_EQ(titles->put_Checked(0, com::VARIANT_FALSE), com::S_OK);
    com::VARIANT_BOOL checked = -1;
    ASSERT_EQ(titles->get_Checked(0, &checked), com::S_OK);
    EXPECT_EQ(checked, com::VARIANT_FALSE);
    ASSERT_EQ(titles->put_Checked(0, com::VARIANT_TRUE), com::S_OK);
    EXPECT_EQ(engineGrid.GetCheckedTitles(), (std::vector<std::string>{"Typ", "Anzahl", "Name"}));
    // Only "TYP" is checked here, in another case. Title 2 still reads as checked, because titles
    // are compared without regard to case.
    engineGrid.GetCheckedTitles() = {"TYP"};
    ASSERT_EQ(titles->get_Checked(2, &checked), com::S_OK);
    EXPECT_EQ(checked, com::VARIANT_TRUE) << "titles compare without case";

    ASSERT_EQ(titles->put_Item(1, u"Menge"), com::S_OK);
    std::int32_t index = 0;
    // IndexOf ignores case as well, and reports -1 with S_OK for a title that is not there.
    ASSERT_EQ(titles->IndexOf(u"menge", &index), com::S_OK);
    EXPECT_EQ(index, 1);
    ASSERT_EQ(titles->IndexOf(u"Preis", &index), com::S_OK);
    EXPECT_EQ(index, -1);
    com::BString title;
    EXPECT_EQ(titles->get_Item(-1, &title), com::E_INVALIDARG);
    // The title edits through the wrapper mark the drawing as modified.
    EXPECT_TRUE(Document().IsModified());
}

TEST_F(ObjectKinds, AllTitlesIsOneListServingAsTitlesAndChecked) {
    Parts(2);
    com::ComPtr<ITitles> first;
    // The list is gathered from the parts' title properties, and each of its titles reads as
    // checked.
    ASSERT_EQ(control->get_AllTitles(first.Put()), com::S_OK);
    std::int32_t count = 0;
    ASSERT_EQ(first->Count(&count), com::S_OK);
    ASSERT_EQ(count, 3);
    for (std::int32_t i = 0; i < count; ++i) {
        com::VARIANT_BOOL checked = 0;
        ASSERT_EQ(first->get_Checked(i, &checked), com::S_OK);
        EXPECT_EQ(checked, com::VARIANT_TRUE) << i;
    }
    ASSERT_EQ(first->put_Checked(1, com::VARIANT_FALSE), com::S_OK);
    ASSERT_EQ(first->Count(&count), com::S_OK);
    EXPECT_EQ(count, 2) << "unchecking removes the title from the one list";
    EXPECT_FALSE(Document().IsModified()) << "the list is not part of the drawing";

    com::ComPtr<ITitles> second;
    ASSERT_EQ(control->get_AllTitles(second.Put()), com::S_OK);
    // Counting through the first object after a second get_AllTitles gives 3 again. The second
    // call refills the list that the first object also reads.
    ASSERT_EQ(first->Count(&count), com::S_OK);
    EXPECT_EQ(count, 3) << "each call gathers the list anew";
}

// The test is skipped rather than failed when the xlrd module is not available.
TEST_F(ObjectKinds, GridSavesAWorkbookThatXlrdReads) {
    if (!HasPythonModule("xlrd"))
        GTEST_SKIP() << "python3-xlrd is not installed";
    Parts(3);
    const com::ComPtr<IGridElement> grid = Wrap(PutKind(etGrid)).As<IGridElement>();
    ASSERT_EQ(grid->Update(), com::S_OK);
    TempFolder folder;
    const std::string book = (folder / "parts.xls").string();
    ASSERT_EQ(grid->SaveAs(com::Utf8ToUtf16(book), vecdraft::gstXLS), com::S_OK) << LastError();
    // Four rows are expected: the header plus one row per part. The header must contain Name and
    // the last part's name must appear.
    EXPECT_EQ(Python("import sys, xlrd\n"
                     "s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                     "cells = [str(s.cell_value(r, c)) for r in range(s.nrows) for c in range(s.ncols)]\n"
                     "sys.exit(0 if s.nrows == 4 and \"Name\" in cells and \"P3\" in cells else 1)",
                     book),
              0);

    const std::string text = (folder / "parts.txt").string();
    ASSERT_EQ(grid->SaveAs(com::Utf8ToUtf16(text), vecdraft::gstTXT), com::S_OK) << LastError();
    EXPECT_TRUE(std::filesystem::exists(text));
    const std::string other = (folder / "parts.other").string();
    // An unknown save type still returns S_OK, but it must write no file.
    ASSERT_EQ(grid->SaveAs(com::Utf8ToUtf16(other), static_cast<vecdraft::TxGridSaveType>(3)), com::S_OK);
    EXPECT_FALSE(std::filesystem::exists(other));
    EXPECT_TRUE(
        com::Failed(grid->SaveAs(com::Utf8ToUtf16((folder / "no/such/folder.csv").string()), vecdraft::gstCSV)));
}

// A grid's rows are not stored: the export right after a load lays the grid
// out and lists the parts without an Update.
TEST_F(ObjectKinds, AGridReadFromAFileExportsItsRowsAtOnce) {
    Parts(2);
    const com::ComPtr<IGridElement> grid = Wrap(PutKind(etGrid)).As<IGridElement>();
    ASSERT_EQ(grid->Update(), com::S_OK);
    TempFolder folder;
    const std::string before = (folder / "before.csv").string();
    ASSERT_EQ(grid->SaveAs(com::Utf8ToUtf16(before), vecdraft::gstCSV), com::S_OK) << LastError();
    const std::vector<std::uint8_t> expected = ReadFile(before);
    const std::string text(expected.begin(), expected.end());
    // The expected CSV line ends in a comma and CRLF, exactly as the export writes it.
    ASSERT_NE(text.find("P2,VP2,1,\r\n"), std::string::npos) << text;

    const std::u16string drawing = com::Utf8ToUtf16((folder / "parts.zord").string());
    ASSERT_EQ(control->SaveToFile(drawing), com::S_OK) << LastError();
    ASSERT_EQ(control->New(), com::S_OK);
    ASSERT_EQ(control->LoadFromFile(drawing), com::S_OK) << LastError();
    TElement* loaded = nullptr;
    // The last grid in the reloaded element list is the one that gets exported.
    for (TElement* element : Document().GetElements().Items())
        if (element->GetKind() == etGrid)
            loaded = element;
    ASSERT_TRUE(loaded);
    const std::string after = (folder / "after.csv").string();
    ASSERT_EQ(Wrap(*loaded).As<IGridElement>()->SaveAs(com::Utf8ToUtf16(after), vecdraft::gstCSV), com::S_OK)
        << LastError();
    // The export right after the load must match the one from before saving, byte for byte.
    EXPECT_EQ(ReadFile(after), expected);
}

TEST_F(ObjectKinds, AnOleObjectTravelsThroughItsStreamAndABadStreamKeepsTheObject) {
    TempFolder folder;
    const std::filesystem::path source = folder / "note.txt";
    std::ofstream(source) << "pressure 6 bar\n";
    auto& first = Put(std::make_unique<TOLEElement>(&Document()));
    first.GetContainer().CreateObject({ctFromFile, {}, source.string(), false});
    ASSERT_TRUE(first.GetContainer().HasObject());
    auto& second = Put(std::make_unique<TOLEElement>(&Document()));
    const com::ComPtr<IOleElement> a = Wrap(first).As<IOleElement>();
    const com::ComPtr<IOleElement> b = Wrap(second).As<IOleElement>();

    // An element holding no object cannot run a verb. The object from the file has no verb 3, so
    // that call fails too.
    EXPECT_TRUE(com::Failed(b->DoVerb(0)));
    EXPECT_EQ(LastError(), "There is no object");
    EXPECT_TRUE(com::Failed(a->DoVerb(3)));
    EXPECT_EQ(LastError(), "The object has no verb 3");

    // The variant starts out non-null, so the check can show that the save replaces it with Null
    // when there is no object.
    com::Variant empty = com::Variant::FromInt32(7);
    ASSERT_EQ(b->SaveToStream(&empty), com::S_OK);
    EXPECT_TRUE(empty.IsNull()) << "no object gives Null";

    com::Variant stream;
    ASSERT_EQ(a->SaveToStream(&stream), com::S_OK);
    const std::vector<std::uint8_t> bytes = Bytes(stream);
    ASSERT_GT(bytes.size(), 12u);
    // The stream starts with the four characters "BDOC". The bytes after the first 12 are written
    // out as a file that olefile must recognise and find entries in.
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "BDOC");
    if (HasPythonModule("olefile")) {
        const std::filesystem::path storage = folder / "object.bin";
        std::ofstream(storage, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data() + 12), static_cast<std::streamsize>(bytes.size() - 12));
        EXPECT_EQ(Python("import sys, olefile\n"
                         "ok = olefile.isOleFile(sys.argv[1]) and len(olefile.OleFileIO(sys.argv[1]).listdir()) > 0\n"
                         "sys.exit(0 if ok else 1)",
                         storage.string()),
                  0);
    } else {
        // A missing olefile module is reported as a failure, not a skip, so the storage check
        // cannot be passed over silently.
        ADD_FAILURE() << "python3-olefile is not installed: the storage was not checked";
    }

    // Loading a's stream into b and saving it again must give the very same bytes.
    ASSERT_EQ(b->LoadFromStream(stream), com::S_OK) << LastError();
    com::Variant copy;
    ASSERT_EQ(b->SaveToStream(&copy), com::S_OK);
    EXPECT_EQ(Bytes(copy), bytes);

    std::vector<std::uint8_t> foreign = bytes;
    // Changing the first byte breaks the leading tag, so the load must be refused with "Invalid
    // stream format".
    foreign[0] = 'X';
    EXPECT_TRUE(com::Failed(b->LoadFromStream(ToVariant(foreign))));
    EXPECT_EQ(LastError(), "Invalid stream format");
    ASSERT_TRUE(second.GetContainer().HasObject()) << "a refused stream leaves the object as it was";
    ASSERT_EQ(b->SaveToStream(&copy), com::S_OK);
    EXPECT_EQ(Bytes(copy), bytes);
}

TEST_F(ObjectKinds, LabelsShowTheirNameAndCaption) {
    TElement& owner = Box(P(0, 0));
    TElementPlace onOwner;
    onOwner.labelOwner = &owner;
    // The place names the box as the label's owner, so the label is put among the box's labels.
    TLabelElement& label = Put(Label(P(0, 8), "V1"), onOwner);
    const com::ComPtr<ILabelElement> wrapper = Wrap(label).As<ILabelElement>();
    ASSERT_EQ(wrapper->put_LabelName(u"Typ"), com::S_OK);
    ASSERT_EQ(wrapper->put_LabelCaption(u"5/2-Wegeventil"), com::S_OK);
    com::BString text;
    ASSERT_EQ(wrapper->get_LabelName(&text), com::S_OK);
    EXPECT_EQ(text, u"Typ");
    ASSERT_EQ(wrapper->get_LabelCaption(&text), com::S_OK);
    EXPECT_EQ(text, u"5/2-Wegeventil");
    EXPECT_TRUE(Document().IsModified());

    TLabelElement& bare = Put(std::make_unique<TLabelElement>(&Document()), onOwner);
    const com::ComPtr<ILabelElement> bareWrapper = Wrap(bare).As<ILabelElement>();
    // A label created with no text has nothing to change, so the caption put fails with E_FAIL.
    // The caption reads back empty.
    EXPECT_EQ(bareWrapper->put_LabelCaption(u"x"), com::E_FAIL);
    EXPECT_EQ(LastError(), "The label holds no text to change");
    ASSERT_EQ(bareWrapper->get_LabelCaption(&text), com::S_OK);
    EXPECT_EQ(text, u"");

    // A label takes no labels; its owner does, as one step.
    EXPECT_EQ(Wrap(label)->AddLabel(u"Name", 0), com::E_INVALIDARG);
    ASSERT_EQ(Wrap(owner)->AddLabel(u"Name", 0), com::S_OK);
    // The owner now holds three labels: the captioned one, the bare one, and the one just added,
    // made as a single undo step.
    EXPECT_EQ(owner.GetLabels().Count(), 3);
    EXPECT_EQ(Steps(), 1);
}

// Labels the host adds are sized by the text as the view draws it: a row of
// wide letters makes a wider label than as many narrow ones.
TEST_F(ObjectKinds, AddedLabelsAreSizedByTheirFont) {
    // Each owner sits at its own spot. A result of 0 means AddLabel did not leave exactly one
    // label to measure.
    const auto labelWidth = [&](const char16_t* text, const TCADPoint& at) {
        TElement& owner = Box(at);
        EXPECT_EQ(Wrap(owner)->AddLabel(text, 1), com::S_OK);
        return owner.GetLabels().Count() == 1 ? CADRectWidth(owner.GetLabels().GetItem(0)->GetRect()) : 0.0;
    };
    const double wide = labelWidth(u"WWWWWWWWWWWW", P(0, 0));
    const double narrow = labelWidth(u"iiiiiiiiiiii", P(50, 0));
    // Both texts have twelve letters, yet the wide one must measure more than twice the narrow
    // one.
    EXPECT_GT(wide, 2 * narrow);
}

TEST_F(ObjectKinds, SavedElementsReplaceTheOldFileAndLoadBackIntoEqualTrees) {
    TElement& symbol = Put(Symbol(P(0, 0), "A"));
    TElement& box = Box(P(40, 0));
    TempFolder folder;
    const std::filesystem::path path = folder / "saved.bin";
    // The file is filled with 100000 bytes before each save. A save that did not replace the file
    // would leave a tail, and the position check would catch it.
    const std::string junk(100000, 'j');

    // One tree as a templet, and a list as an elements record.
    {
        std::ofstream(path, std::ios::binary) << junk;
        ASSERT_EQ(Wrap(symbol)->SaveToFile(path.u16string()), com::S_OK) << LastError();
        const std::vector<std::uint8_t> saved = ReadFile(path);
        io::MemoryStream in(saved);
        // A single element is saved as a templet record. The whole file must be consumed by
        // reading that one record.
        const std::unique_ptr<TElement> tree = LoadTempletFromStream(in, nullptr, nullptr, true);
        EXPECT_EQ(in.Position(), static_cast<std::int64_t>(saved.size())) << "no old tail after the record";
        ExpectSameTree(*tree, symbol);
    }
    {
        std::ofstream(path, std::ios::binary) << junk;
        ASSERT_EQ(Selection({&symbol, &box})->SaveToFile(path.u16string()), com::S_OK) << LastError();
        const std::vector<std::uint8_t> saved = ReadFile(path);
        io::MemoryStream in(saved);
        // Only elements with no parent are taken into owning pointers. Their members are reached
        // through the trees, and exactly two such trees are expected: the symbol and the box.
        std::vector<std::unique_ptr<TElement>> tops;
        {
            TElements loaded;
            LoadElementsFromStream(in, nullptr, loaded, true);
            for (TElement* element : loaded.Items())
                if (!element->GetParent())
                    tops.emplace_back(element);
        }
        EXPECT_EQ(in.Position(), static_cast<std::int64_t>(saved.size())) << "no old tail after the record";
        ASSERT_EQ(tops.size(), 2u);
        ExpectSameTree(*tops[0], symbol);
        ExpectSameTree(*tops[1], box);
    }
    const std::filesystem::path nowhere = folder / "missing" / "saved.bin";
    // Saving into a folder that does not exist must fail, for both a single element and a
    // selection, and must not create the folder.
    EXPECT_TRUE(com::Failed(Wrap(box)->SaveToFile(nowhere.u16string())));
    EXPECT_TRUE(com::Failed(Selection({&box})->SaveToFile(nowhere.u16string())));
    EXPECT_FALSE(std::filesystem::exists(nowhere.parent_path()));
}

} // namespace
} // namespace zor::test
