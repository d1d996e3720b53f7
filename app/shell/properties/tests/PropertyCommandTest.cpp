// The property command through the main window's ActProperty, on drawings
// made through the real control, with the dialogs scripted.

#include "DrawingWindowFixture.h"

#include "PropertyCommand.h"
#include "PropertyRows.h"
#include "SelectionAccess.h"

#include "database/DMSymbol.h"
#include "dialogs/ImageProperty.h"
#include "dialogs/PartList.h"
#include "dialogs/SeletElement.h"
#include "dialogs/ShapeProperty.h"
#include "dialogs/SymbolProperty.h"
#include "dialogs/TextProperty.h"
#include "grid/CheckCell.h"
#include "grid/StringGrid.h"
#include "language/ColorCombo.h"
#include "language/LanguageFile.h"
#include "language/LanguageStrings.h"
#include "language/PropertyNames.h"

#include "com/CreateInstance.h"

#include "FileText.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QSpinBox>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>

#include <fstream>
#include <iterator>

namespace zor::app::test {
namespace {

using vecdraft::IElement;
using vecdraft::IVecdraft;
using TElement = com::ComPtr<IElement>;

// Each test gets the shown main window, its drawing window and a scratch window that only builds
// symbol data. Dialogs are answered by the scripted actions in dialogs_.
class PropertyCommandTest : public DrawingWindowTest {
protected:
    void SetUp() override {
        main_ = Shown();
        window_ = main_->ActiveDrawingWindow();
        scratch_ = main_->NewDrawingWindow();
        // Makes window_ active again after the scratch window is opened, so ActProperty and the
        // other commands act on window_.
        main_->MdiArea()->setActiveSubWindow(window_);
    }

    IVecdraft& Control() { return window_->Control(); }

    // A symbol of the window's own kind: a listed rectangle carrying properties.
    TElement Symbol(const QString& code, const QString& name, const QString& model) {
        // The symbol's rectangle is drawn in the scratch window, so window_ gains only the element
        // dropped below.
        io::MemoryStream data;
        RectangleData(*scratch_, true, data);
        com::ComPtr<vecdraft::IProperties> properties;
        EXPECT_EQ(com::CreateInstance(vecdraft::CLSID_Properties, properties), com::S_OK);
        // Model_Id and Series_Id take indices 0 and 1, so a symbol dialog that lists from index 2
        // shows the code on row 1.
        AddProperty(*properties.Get(), QStringLiteral("Model_Id"), QStringLiteral("7"));
        AddProperty(*properties.Get(), QStringLiteral("Series_Id"), QStringLiteral("S1"));
        AddProperty(*properties.Get(), GPropertyCode, code);
        AddProperty(*properties.Get(), GPropertyName, name);
        AddProperty(*properties.Get(), GPropertyModel, model);
        AddProperty(*properties.Get(), GPropertyComment, {});
        // The element is dropped into window_'s control together with the six properties as its
        // list.
        return Drop(Control(), data, vecdraft::etElement, properties.Get());
    }
    TElement Shape(const char16_t* tool, QPointF from, QPointF to) {
        // The tool is switched back to SelectTool afterwards, so later drags and clicks do not
        // draw.
        Check(Control().SetCurrTool(tool));
        Drag(*window_, from, to);
        Check(Control().SetCurrTool(u"SelectTool"));
        // The element just drawn is the last one at top level.
        return TopLevel(Control()).back();
    }
    TElement Grid(double y) {
        com::ComPtr<vecdraft::IGridElement> grid;
        Check(Control().DrawElementListGrid({50, y, 0}, grid.Put()));
        return grid.As<IElement>();
    }
    TElement Pasted(const std::function<void(QClipboard&)>& put) {
        // Deselecting first leaves only the pasted element selected, which item 0 then returns.
        Check(Control().Select(nullptr, vecdraft::saDeselectAll));
        put(*QGuiApplication::clipboard());
        Check(Control().Paste(com::VARIANT_FALSE));
        com::ComPtr<vecdraft::IElements> selection;
        Check(Control().get_Selection(selection.Put()));
        return ItemOf(*selection.Get(), 0);
    }
    TElement Text() {
        return Pasted([](QClipboard& clipboard) { clipboard.setText(QStringLiteral("Supply")); });
    }
    TElement Picture() {
        QImage image(200, 100, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        return Pasted([&](QClipboard& clipboard) { clipboard.setImage(image); });
    }
    static double WidthOf(IElement& element) {
        double width = 0;
        // The width is in the drawing's units; the test below treats them as the millimetres the
        // image dialog shows.
        Check(element.get_Width(&width));
        return width;
    }
    void SelectOnly(std::initializer_list<IElement*> elements) {
        // Clears the selection first, so the command sees exactly the given elements in the given
        // order.
        Check(Control().Select(nullptr, vecdraft::saDeselectAll));
        for (IElement* element : elements)
            Check(Control().Select(element, vecdraft::saSelect));
    }
    std::vector<std::int32_t> SelectedIds() {
        com::ComPtr<vecdraft::IElements> selection;
        Check(Control().get_Selection(selection.Put()));
        std::vector<std::int32_t> ids;
        // The ids come in the control's selection order.
        for (std::int32_t i = 0; i < CountOf(*selection.Get()); ++i)
            ids.push_back(IdOf(*ItemOf(*selection.Get(), i).Get()));
        return ids;
    }
    std::string Bytes() {
        // The drawing is saved as a copy and read back byte for byte; equal bytes before and after
        // show that a dialog changed nothing.
        const auto path = Home() / "bytes.zord";
        Check(Control().SaveCopyToFile(com::Utf8ToUtf16(path.string())));
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), {}};
    }
    // Runs the command with edit applied to the dialog of that name, then OK.
    template <class Form>
    bool Confirm(const char* name, std::function<void(Form&)> edit = {}) {
        // One action per dialog name, kept until it is replaced. It applies the edit, then presses
        // the form's own OK button and reports Accepted, as a user's confirmation would.
        dialogs_.actions[QString::fromLatin1(name)] = [edit](QDialog& dialog) {
            auto& form = dynamic_cast<Form&>(dialog);
            if (edit)
                edit(form);
            OkOf(form)->click();
            return int(QDialog::Accepted);
        };
        // Returns what the command's Execute answers, and is run after the action is in place.
        return main_->Commands().Find(QStringLiteral("ActProperty"))->Execute();
    }
    // The forms name their OK button differently, so an overload picks it for each.
    static QPushButton* OkOf(TPropertyDialog& form) { return form.BtnOK; }
    static QPushButton* OkOf(TFrmPartList& form) { return form.BtnOk; }
    static QPushButton* OkOf(TFrmSeletElement& form) { return form.btn1; }
    // Runs the command with input given to the dialog of that name, shown as
    // the user sees it; the dialog answers what its own buttons gave.
    template <class Form>
    void RunShown(const char* name, std::function<void(Form&)> input) {
        dialogs_.actions[QString::fromLatin1(name)] = [input](QDialog& dialog) {
            // The dialog is shown and activated so that mouse and key events reach its widgets as
            // they would for a user.
            dialog.show();
            dialog.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
            input(dynamic_cast<Form&>(dialog));
            // A dialog still open after the input is rejected, so every run ends with a result.
            if (dialog.isVisible())
                dialog.reject();
            return dialog.result();
        };
        // As after a modal run: the drawing window is the active one again.
        main_->activateWindow();
        main_->MdiArea()->setActiveSubWindow(window_);
        // Exactly one more dialog must be shown per run; more or fewer means the command went
        // another way.
        const qsizetype before = dialogs_.shown.size();
        EXPECT_TRUE(main_->Commands().Find(QStringLiteral("ActProperty"))->Execute());
        EXPECT_EQ(dialogs_.shown.size(), before + 1) << name << " was not shown";
    }
    static QPoint CellAt(TStringGrid& grid, int col, int row) {
        // The centre of the cell in viewport coordinates, where mouse events on the grid must be
        // sent.
        return grid.visualRect(grid.model()->index(row, col)).center();
    }
    // Keys as typed: each goes to what has the dialog's focus then.
    static void Type(QWidget& dialog, const QString& text) {
        // The focus widget is fetched for every key, so once a cell editor opens, the next keys go
        // to it. toLatin1 limits the text to Latin-1 characters.
        for (const QChar key : text)
            QTest::keyClick(dialog.focusWidget(), key.toLatin1());
    }
    std::string PartsListCsv(IElement& grid) {
        // The parts list is saved as CSV so the test can search its text.
        const auto path = Home() / "parts.csv";
        Check(com::ComPtr<IElement>(&grid).As<vecdraft::IGridElement>()->SaveAs(com::Utf8ToUtf16(path.string()),
                                                                               vecdraft::gstCSV));
        return zor::test::FileText(path);
    }
    // The grid row that names name, or -1.
    static int RowOf(TStringGrid& grid, const QString& name) {
        // Row 0 is the header, so the search starts at row 1.
        for (int row = 1; row < grid.RowCount(); ++row)
            if (grid.Cell(0, row) == name)
                return row;
        return -1;
    }

    std::unique_ptr<TFrmMain> main_;
    TFrmDrawCAD* window_ = nullptr;
    TFrmDrawCAD* scratch_ = nullptr;
    TScriptedDialogs dialogs_;
    TModalDialogRunnerScope dialogsScope_{dialogs_};
};

TEST_F(PropertyCommandTest, ConfirmingUnchangedLeavesTheDrawingsBytesAsTheyWere) {
    const auto a = Symbol(QStringLiteral("V1"), QStringLiteral("Valve"), QStringLiteral("M-1"));
    const auto b = Symbol(QStringLiteral("P1"), QStringLiteral("Pump"), QStringLiteral("M-2"));
    const auto connector = Connector(Control(), 20);
    const auto rectangle = Shape(u"RectangleTool", {100, 100}, {140, 120});
    // A colour outside the seven, on a layer that uses its default style.
    const auto odd = Shape(u"RectangleTool", {100, 150}, {140, 170});
    Check(StyleOf(*odd.Get())->put_LineColor(0x123456));
    Check(StyleOf(*odd.Get())->put_FillColor(0x654321));
    const auto grid = Grid(250);
    struct Case {
        const char* what;
        std::vector<IElement*> selection;
        const char* dialog;
    } const cases[] = {
        {"a symbol", {a.Get()}, "FrmSymbolProperty"},
        {"a connector", {connector.Get()}, "FrmSymbolProperty"},
        {"two symbols", {a.Get(), b.Get()}, "FrmSymbolProperty"},
        {"a rectangle with its code label", {rectangle.Get()}, "FrmShapeProperty"},
        {"a colour outside the seven", {odd.Get()}, "FrmShapeProperty"},
        {"a parts list", {grid.Get()}, "FrmPartList"},
    };
    // Every case runs twice: with layer 0's default style off, and then on, where the colour
    // combos show the layer colour and are disabled.
    for (const bool layerStyle : {false, true}) {
        com::ComPtr<vecdraft::ILayer> layer;
        Check(Control().get_Layers(0, layer.Put()));
        Check(layer->put_UseDefaultStyle(ToVariantBool(layerStyle)));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (layerStyle ? " on a layer using its style" : ""));
            Check(Control().Select(nullptr, vecdraft::saDeselectAll));
            for (IElement* element : c.selection)
                Check(Control().Select(element, vecdraft::saSelect));
            // The bytes are taken after selecting, so the comparison covers only what confirming
            // the dialog does.
            const std::string before = Bytes();
            dialogs_.shown.clear();
            // The parts list needs its own form type so that OkOf finds BtnOk; all the others
            // share TPropertyDialog.
            if (std::string(c.dialog) == "FrmPartList")
                EXPECT_TRUE(Confirm<TFrmPartList>(c.dialog));
            else
                EXPECT_TRUE(Confirm<TPropertyDialog>(c.dialog));
            // Only the expected dialog may appear; a chooser or a message would add a name.
            EXPECT_EQ(dialogs_.shown, QStringList{QString::fromLatin1(c.dialog)});
            // The unchanged confirmation must leave the file identical even for a colour outside
            // the seven the combo lists, so a value the dialog cannot show is not overwritten.
            EXPECT_TRUE(Bytes() == before);
        }
    }
}

TEST_F(PropertyCommandTest, EachSelectionOpensItsDialogAndForm) {
    const auto symbol = Symbol(QStringLiteral("V1"), QStringLiteral("Valve"), QStringLiteral("M-1"));
    const auto connector = Connector(Control(), 20);
    const auto rectangle = Shape(u"RectangleTool", {100, 100}, {140, 120});
    const auto circles = std::pair{Shape(u"CircleTool", {100, 150}, {110, 160}), Shape(u"CircleTool", {130, 150}, {140, 160})};
    const auto text = Text();
    const auto picture = Picture();
    const auto grid = Grid(250);
    struct Case {
        const char* what;
        std::vector<IElement*> selection;
        const char* dialog;
        bool shapePanel;  // symbol dialog: the line panel instead of the picture
        QString firstRow; // symbol dialog: the first property listed
    } const cases[] = {
        {"a symbol", {symbol.Get()}, "FrmSymbolProperty", false, GPropertyCode},
        {"a connector", {connector.Get()}, "FrmSymbolProperty", true, {}},
        {"a rectangle", {rectangle.Get()}, "FrmShapeProperty", false, {}},
        {"a text", {text.Get()}, "FrmTextProperty", false, {}},
        {"a picture", {picture.Get()}, "FrmImageProperty", false, {}},
        {"a parts list", {grid.Get()}, "FrmPartList", false, {}},
        {"two circles", {circles.first.Get(), circles.second.Get()}, "FrmSymbolProperty", false,
         PropertyNamesOf(*circles.first.Get()).value(0)},
        {"a rectangle and a symbol", {rectangle.Get(), symbol.Get()}, "FrmShapeProperty", false, {}},
        {"a text and a rectangle", {text.Get(), rectangle.Get()}, "FrmTextProperty", false, {}},
    };
    // The first selected element decides the dialog: a rectangle before a symbol opens the shape
    // dialog, and a text before a rectangle opens the text dialog.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Check(Control().Select(nullptr, vecdraft::saDeselectAll));
        for (IElement* element : c.selection)
            Check(Control().Select(element, vecdraft::saSelect));
        dialogs_.shown.clear();
        bool shapePanel = false;
        QString firstRow, symbolID;
        // Records the panel, the first grid row and the symbol id as the dialog shows them, then
        // cancels so nothing is written.
        dialogs_.actions[QStringLiteral("FrmSymbolProperty")] = [&](QDialog& dialog) {
            auto& form = dynamic_cast<TFrmSymbolProperty&>(dialog);
            shapePanel = form.pnlShapeProperty->isVisibleTo(&form);
            firstRow = form.SgValue->Cell(0, 1);
            symbolID = form.SymbolID;
            return int(QDialog::Rejected);
        };
        EXPECT_TRUE(main_->Commands().Find(QStringLiteral("ActProperty"))->Execute());
        EXPECT_EQ(dialogs_.shown, QStringList{QString::fromLatin1(c.dialog)});
        if (std::string(c.dialog) != "FrmSymbolProperty")
            continue;
        // A connector shows the shape panel with symbol id "0". Two circles list their properties
        // from index 0, so row 1 holds the first circle's first property name; a symbol lists from
        // index 2, so row 1 is its code.
        EXPECT_EQ(shapePanel, c.shapePanel);
        if (c.shapePanel)
            EXPECT_EQ(symbolID, "0");
        else
            EXPECT_EQ(firstRow, c.firstRow);
    }
}

// The control keeps the codes in use as the drawing changes: each step's next
// code is the one a reading of every top-level element gives.
TEST_F(PropertyCommandTest, TheNextCodeFollowsEveryChangeOfTheDrawing) {
    const auto run = [this](const char* command) {
        EXPECT_TRUE(main_->Commands().Find(QString::fromLatin1(command))->Execute()) << command;
    };
    const auto setCode = [this](IElement& element, const QString& code) {
        SelectOnly({&element});
        EXPECT_TRUE(Confirm<TFrmSymbolProperty>("FrmSymbolProperty", [&](TFrmSymbolProperty& form) {
            const int row = RowOf(*form.SgValue, GPropertyCode);
            ASSERT_GT(row, 0);
            form.SgValue->SetCell(1, row, code);
        }));
    };
    // The highest number after "B" among the top-level codes, read one by one.
    const auto readAll = [this] {
        std::int64_t highest = 0;
        for (const TElement& element : TopLevel(Control())) {
            const QString code = Code(*element.Get());
            bool number = false;
            // Only codes of "B" followed by a number count; anything else, such as "C3" or "Bx",
            // counts as 0. Example: codes B1 and B40 give 40, so "B41".
            const std::int64_t n = code.startsWith(u'B') ? code.mid(1).toLongLong(&number) : 0;
            if (number && n > highest)
                highest = n;
        }
        return QStringLiteral("B%1").arg(highest + 1);
    };
    TElement symbol;
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* next;
    } const steps[] = {
        {"a rectangle drawn", [&] { Shape(u"RectangleTool", {100, 100}, {140, 120}); }, "B2"},
        {"a symbol coded B7 placed", [&] { symbol = Symbol(QStringLiteral("B7"), QStringLiteral("Valve"), {}); }, "B8"},
        {"the symbol copied and pasted, coded anew",
         [&] {
             SelectOnly({symbol.Get()});
             run("ActCopy");
             run("ActPaste");
         },
         "B9"},
        {"the pasted symbol deleted", [&] { run("ActDel"); }, "B8"},
        {"the delete undone", [&] { run("ActUndo"); }, "B9"},
        {"the delete redone", [&] { run("ActRedo"); }, "B8"},
        {"the symbol's code raised in the dialog", [&] { setCode(*symbol.Get(), QStringLiteral("B40")); }, "B41"},
        {"the symbol's code lowered in the dialog", [&] { setCode(*symbol.Get(), QStringLiteral("B3")); }, "B4"},
        {"everything grouped: the members' codes no longer count, the new group is coded",
         [&] {
             Check(Control().SelectAll());
             run("ActGroup");
         },
         "B2"},
        {"the group undone", [&] { run("ActUndo"); }, "B4"},
        {"the drawing emptied", [&] { Check(Control().New()); }, "B1"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        // The window's answer must equal an independent reading of every top-level code after each
        // step.
        EXPECT_EQ(main_->NextElementCode(QStringLiteral("B1")), step.next);
        EXPECT_EQ(readAll(), step.next);
    }
}

TEST_F(PropertyCommandTest, TextAndPictureKeepWhatIsShownRounded) {
    const auto text = Text();
    const auto picture = Picture();
    // Shown as 12.3 mm: it must not come back rounded.
    Check(picture->ChangePicWH(12.34 / WidthOf(*picture.Get()), 1));
    ASSERT_NEAR(WidthOf(*picture.Get()), 12.34, 1e-9);
    // The first confirmation adds the name and model rows; after it nothing changes.
    SelectOnly({picture.Get()});
    // The first confirmation adds the name and model rows to the picture, so the bytes are taken
    // only after it.
    EXPECT_TRUE(Confirm<TPropertyDialog>("FrmImageProperty"));
    const std::string before = Bytes();
    for (IElement* element : {text.Get(), picture.Get()}) {
        SelectOnly({element});
        EXPECT_TRUE(Confirm<TPropertyDialog>(element == text.Get() ? "FrmTextProperty" : "FrmImageProperty"));
    }
    EXPECT_TRUE(Bytes() == before);
    EXPECT_NEAR(WidthOf(*picture.Get()), 12.34, 1e-9);

    // A width typed with a comma halves the picture; two pictures change no size.
    const double width = WidthOf(*picture.Get());
    SelectOnly({picture.Get()});
    EXPECT_TRUE(Confirm<TFrmImageProperty>("FrmImageProperty", [&](TFrmImageProperty& form) {
        // The decimal point is turned into a comma, so for example 6.17 is typed as "6,17", and it
        // must still be read as half the width.
        form.EdtWidth->setText(QString::number(width / 2).replace(QLatin1Char('.'), QLatin1Char(',')));
    }));
    EXPECT_NEAR(WidthOf(*picture.Get()), width / 2, 0.01);
    const auto second = Picture();
    SelectOnly({picture.Get(), second.Get()});
    // With two pictures the width box is still enabled and a new width is typed, but the picture's
    // size must stay at the halved width.
    EXPECT_TRUE(Confirm<TFrmImageProperty>("FrmImageProperty", [&](TFrmImageProperty& form) {
        EXPECT_TRUE(form.EdtWidth->isEnabled());
        form.EdtWidth->setText(QStringLiteral("5"));
    }));
    EXPECT_NEAR(WidthOf(*picture.Get()), width / 2, 0.01);
}

// Only the model row is edited, so each symbol keeps its own code and name; untouched rows are not
// copied from the first symbol to the second.
TEST_F(PropertyCommandTest, TwoSymbolsGetOnlyTheRowTheUserChanged) {
    const auto a = Symbol(QStringLiteral("V1"), QStringLiteral("Valve"), QStringLiteral("M-1"));
    const auto b = Symbol(QStringLiteral("P1"), QStringLiteral("Pump"), QStringLiteral("M-2"));
    const QString codeA = Code(*a.Get()), codeB = Code(*b.Get());
    ASSERT_NE(codeA, codeB);
    SelectOnly({a.Get(), b.Get()});
    EXPECT_TRUE(Confirm<TFrmSymbolProperty>("FrmSymbolProperty", [](TFrmSymbolProperty& form) {
        const int row = RowOf(*form.SgValue, GPropertyModel);
        ASSERT_GT(row, 0);
        form.SgValue->SetCell(1, row, QStringLiteral("M-9"));
    }));
    for (const auto& [element, code, name] : {std::tuple{a.Get(), codeA, "Valve"}, std::tuple{b.Get(), codeB, "Pump"}}) {
        EXPECT_EQ(Value(*element, GPropertyModel), "M-9");
        EXPECT_EQ(Code(*element), code);
        EXPECT_EQ(Value(*element, GPropertyName), name);
    }
    // The edit marks the window as changed.
    EXPECT_TRUE(window_->IsChanged());
}

// A symbol and a connector are not one kind, so the grid, the model box and the line type are
// disabled.
TEST_F(PropertyCommandTest, ASymbolAndAConnectorGetOnlyTheFlagAndTheLayer) {
    const auto symbol = Symbol(QStringLiteral("V1"), QStringLiteral("Valve"), QStringLiteral("M-1"));
    const auto connector = Connector(Control(), 20);
    const QStringList names[] = {PropertyNamesOf(*symbol.Get()), PropertyNamesOf(*connector.Get())};
    SelectOnly({symbol.Get(), connector.Get()});
    EXPECT_TRUE(Confirm<TFrmSymbolProperty>("FrmSymbolProperty", [](TFrmSymbolProperty& form) {
        EXPECT_FALSE(form.SgValue->isEnabled());
        EXPECT_FALSE(form.EdtSymbolModel->isEnabled());
        EXPECT_FALSE(form.CbLineType->isEnabled());
        // The grid cell is written even though the grid is disabled, and the flag is flipped. Only
        // the flag must reach both elements; the names and the code stay.
        form.SgValue->SetCell(1, 1, QStringLiteral("changed"));
        form.ChxVisible->setChecked(!form.ChxVisible->isChecked());
    }));
    com::VARIANT_BOOL shown[2] = {};
    Check(symbol->get_ShowInDetailList(&shown[0]));
    Check(connector->get_ShowInDetailList(&shown[1]));
    EXPECT_FALSE(IsTrue(shown[0]));
    EXPECT_FALSE(IsTrue(shown[1]));
    EXPECT_EQ(PropertyNamesOf(*symbol.Get()), names[0]);
    EXPECT_EQ(PropertyNamesOf(*connector.Get()), names[1]);
    EXPECT_EQ(Code(*symbol.Get()), "V1");
}

TEST_F(PropertyCommandTest, TheSymbolDialogDeletesAddsAndSetsTheSeries) {
    const auto symbol = Symbol(QStringLiteral("V1"), QStringLiteral("Valve"), QStringLiteral("M-1"));
    SelectOnly({symbol.Get()});
    EXPECT_TRUE(Confirm<TFrmSymbolProperty>("FrmSymbolProperty", [](TFrmSymbolProperty& form) {
        // Row 1 holding the code shows the listing starts at index 2, past Model_Id and Series_Id.
        EXPECT_EQ(form.SgValue->Cell(0, 1), GPropertyCode) << "listed from index 2";
        // "Missing" is not a property, so deleting it must pass without error.
        form.DeletedNames << GPropertyName << QStringLiteral("Missing");
        const int free = form.SgValue->RowCount();
        // A row added past the filled ones has no stamps, so it is written as a new property.
        form.SgValue->SetRowCount(free + 1);
        form.SgValue->SetCell(0, free, QStringLiteral("Pressure"));
        form.SgValue->SetCell(1, free, QStringLiteral("6 bar"));
        // A new series id reaches Series_Id because the symbol already carries that property.
        form.SeriesID = QStringLiteral("S2");
    }));
    const QStringList names = PropertyNamesOf(*symbol.Get());
    EXPECT_FALSE(names.contains(GPropertyName));
    EXPECT_EQ(Value(*symbol.Get(), QStringLiteral("Pressure")), "6 bar");
    EXPECT_EQ(Value(*symbol.Get(), QStringLiteral("Series_Id")), "S2");
    // The model row was not touched, so it keeps its value.
    EXPECT_EQ(Value(*symbol.Get(), GPropertyModel), "M-1");
}

TEST_F(PropertyCommandTest, AShapeWritesItsFillAndRemovesExactlyTheBlankedRow) {
    const auto rectangle = Shape(u"RectangleTool", {100, 100}, {140, 120});
    // Fill type 0 shows as a checked fill box; the title flag on property 0 checks that untouched
    // rows keep what the grid does not show.
    Check(StyleOf(*rectangle.Get())->put_FillType(0));
    const auto properties = PropertiesOf(*rectangle.Get());
    Check(properties->put_IsTitles(0, com::VARIANT_TRUE));
    const QStringList before = PropertyNamesOf(*rectangle.Get());
    ASSERT_GE(before.size(), 3);
    SelectOnly({rectangle.Get()});
    EXPECT_TRUE(Confirm<TFrmShapeProperty>("FrmShapeProperty", [&](TFrmShapeProperty& form) {
        EXPECT_TRUE(form.ChbFillColor->isChecked());
        EXPECT_TRUE(form.CbFillColor->isEnabled());
        form.ChbFillColor->setChecked(false);
        // The name in grid row 2 is blanked. The shape dialog lists from index 0, so row 2 is
        // property index 1, and exactly that property must go.
        form.SgValue->SetCell(0, 2, {});
    }));
    std::int32_t fill = 0;
    Check(StyleOf(*rectangle.Get())->get_FillType(&fill));
    // Unchecking the fill is expected to store fill type 1.
    EXPECT_EQ(fill, 1);
    QStringList expected = before;
    expected.removeAt(1);
    EXPECT_EQ(PropertyNamesOf(*rectangle.Get()), expected);
    com::VARIANT_BOOL title = com::VARIANT_FALSE;
    Check(properties->get_IsTitles(0, &title));
    EXPECT_TRUE(IsTrue(title)) << "untouched rows keep their flags";
}

TEST_F(PropertyCommandTest, APartsListWithOthersNarrowsToTheElementToEdit) {
    const auto a = Symbol(QStringLiteral("V1"), QStringLiteral("Valve"), QStringLiteral("M-1"));
    const auto hidden = Shape(u"RectangleTool", {100, 100}, {140, 120});
    // A rectangle taken out of the parts list, so the chooser below must leave it out.
    Check(hidden->put_ShowInDetailList(com::VARIANT_FALSE));
    const auto c = Symbol(QStringLiteral("P1"), QStringLiteral("Pump"), QStringLiteral("M-2"));
    const auto grid = Grid(250);

    // One other element: edited alone, and left alone selected.
    SelectOnly({grid.Get(), a.Get()});
    // With one other element besides the parts list, that element's own dialog opens and it alone
    // stays selected.
    EXPECT_TRUE(Confirm<TPropertyDialog>("FrmSymbolProperty"));
    EXPECT_EQ(SelectedIds(), std::vector{IdOf(*a.Get())});

    // Three others: the chooser lists the shown ones; row 2 is the third.
    SelectOnly({grid.Get(), a.Get(), hidden.Get(), c.Get()});
    int rows = 0;
    // The chosen element's dialog is cancelled; narrowing the selection must still happen.
    dialogs_.actions[QStringLiteral("FrmSymbolProperty")] = [](QDialog&) { return int(QDialog::Rejected); };
    dialogs_.actions[QStringLiteral("FrmSeletElement")] = [&](QDialog& dialog) {
        auto& chooser = dynamic_cast<TFrmSeletElement&>(dialog);
        rows = chooser.sgElementList->RowCount();
        chooser.sgElementList->SelectCell(0, 2);
        chooser.btn1->click();
        return int(QDialog::Accepted);
    };
    EXPECT_TRUE(main_->Commands().Find(QStringLiteral("ActProperty"))->Execute());
    // Three rows: the header, a and c, without the hidden rectangle. Row 2 is therefore c.
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(SelectedIds(), std::vector{IdOf(*c.Get())});

    // Cancelled: the selection stays as it was.
    SelectOnly({grid.Get(), a.Get(), hidden.Get(), c.Get()});
    const auto selected = SelectedIds();
    dialogs_.shown.clear();
    dialogs_.actions[QStringLiteral("FrmSeletElement")] = [](QDialog& dialog) {
        dynamic_cast<TFrmSeletElement&>(dialog).sgElementList->SelectCell(0, 1);
        // Button1 is the chooser's Cancel; the command stops there, and the selection and the
        // count of shown dialogs stay as they were.
        dynamic_cast<TFrmSeletElement&>(dialog).Button1->click();
        return int(QDialog::Rejected);
    };
    EXPECT_TRUE(main_->Commands().Find(QStringLiteral("ActProperty"))->Execute());
    EXPECT_EQ(SelectedIds(), selected);
    EXPECT_EQ(dialogs_.shown.size(), 1);

    // None listed: the chooser still comes, with one empty row, shown as the
    // user sees it; Cancel ends there, OK goes on to the parts list's dialog.
    // Either way the selection stays.
    Check(a->put_ShowInDetailList(com::VARIANT_FALSE));
    Check(c->put_ShowInDetailList(com::VARIANT_FALSE));
    dialogs_.actions[QStringLiteral("FrmPartList")] = [](QDialog&) { return int(QDialog::Rejected); };
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        SelectOnly({grid.Get(), a.Get(), hidden.Get(), c.Get()});
        dialogs_.shown.clear();
        rows = 0;
        dialogs_.actions[QStringLiteral("FrmSeletElement")] = [&](QDialog& dialog) {
            auto& chooser = dynamic_cast<TFrmSeletElement&>(dialog);
            chooser.show();
            rows = chooser.sgElementList->RowCount();
            (ok ? chooser.btn1 : chooser.Button1)->click();
            return int(ok ? QDialog::Accepted : QDialog::Rejected);
        };
        EXPECT_TRUE(main_->Commands().Find(QStringLiteral("ActProperty"))->Execute());
        EXPECT_EQ(rows, 2);
        // OK on the empty chooser goes on to the parts list's own dialog; Cancel ends the command
        // after the chooser.
        EXPECT_EQ(dialogs_.shown, ok ? QStringList({QStringLiteral("FrmSeletElement"), QStringLiteral("FrmPartList")})
                                     : QStringList({QStringLiteral("FrmSeletElement")}));
        EXPECT_EQ(SelectedIds(), selected);
    }
}

TEST_F(PropertyCommandTest, PartsListColumnEditsReachTheSymbolsOnlyOnConfirmation) {
    const auto a = Symbol(QStringLiteral("V1"), QStringLiteral("Valve"), QStringLiteral("M-1"));
    const auto b = Symbol(QStringLiteral("P1"), QStringLiteral("Pump"), QStringLiteral("M-2"));
    const auto grid = Grid(250);
    const auto run = [&](bool confirm, std::function<void(TFrmPartList&)> edit) {
        SelectOnly({grid.Get()});
        // Captures confirm and edit by reference; the action runs inside the Execute call below,
        // while both still exist.
        dialogs_.actions[QStringLiteral("FrmPartList")] = [&](QDialog& dialog) {
            auto& form = dynamic_cast<TFrmPartList&>(dialog);
            edit(form);
            (confirm ? form.BtnOk : form.BtnCancle)->click();
            return int(confirm ? QDialog::Accepted : QDialog::Rejected);
        };
        EXPECT_TRUE(main_->Commands().Find(QStringLiteral("ActProperty"))->Execute());
    };
    const auto add = [](const char* name) {
        // An added column is appended to AddedNames and also put in the check list, as the
        // dialog's own add would do.
        return [name](TFrmPartList& form) {
            form.AddedNames()->append(QString::fromLatin1(name));
            new QListWidgetItem(QString::fromLatin1(name), form.CheckListBox1);
        };
    };
    // By default the parts list groups by symbol id, series id and model.
    EXPECT_EQ(PartListGroupBy(window_->PropertyNames()), GPropertySymbolID + ",Series_Id," + GPropertyModel);
    // An added column the grid lacks is skipped without error.
    run(true, add("X"));
    for (IElement* element : {a.Get(), b.Get()})
        EXPECT_TRUE(PropertyNamesOf(*element).contains(QStringLiteral("X")));
    EXPECT_EQ(window_->PropertyNames().Added, QStringList{QStringLiteral("X")});
    // A second confirmation adds nothing more.
    const std::string once = Bytes();
    // A second confirmation with no edits must leave the file's bytes as they were.
    run(true, [](TFrmPartList&) {});
    EXPECT_TRUE(Bytes() == once);
    // Edits in a cancelled dialog are forgotten.
    run(false, add("Y"));
    run(true, [](TFrmPartList&) {});
    EXPECT_FALSE(PropertyNamesOf(*a.Get()).contains(QStringLiteral("Y")));
    EXPECT_EQ(window_->PropertyNames().Added, QStringList{QStringLiteral("X")});
    // Rename then delete.
    run(true, [](TFrmPartList& form) { *form.RenamedNames() << QStringLiteral("X") << QStringLiteral("Z"); });
    EXPECT_TRUE(PropertyNamesOf(*a.Get()).contains(QStringLiteral("Z")));
    EXPECT_EQ(PartListGroupBy(window_->PropertyNames()),
              GPropertySymbolID + ",Series_Id," + GPropertyModel + ",X");
}

TEST_F(PropertyCommandTest, PartsListColumnsFollowTheCheckListByName) {
    const auto a = Symbol(QStringLiteral("V1"), QStringLiteral("Valve"), QStringLiteral("M-1"));
    const auto grid = Grid(250).As<vecdraft::IGridElement>();
    com::ComPtr<vecdraft::ITitles> titles;
    Check(grid->get_Titles(titles.Put()));
    // Reads each title as its name followed by "+" when checked and "-" when not, in the grid's
    // order.
    const auto state = [&] {
        QStringList listed;
        std::int32_t count = 0;
        Check(titles->Count(&count));
        for (std::int32_t i = 0; i < count; ++i) {
            com::BString name;
            com::VARIANT_BOOL checked = com::VARIANT_FALSE;
            Check(titles->get_Item(i, &name));
            Check(titles->get_Checked(i, &checked));
            listed << QString::fromStdU16String(name) + (IsTrue(checked) ? "+" : "-");
        }
        return listed;
    };
    const QStringList before = state();
    ASSERT_GE(before.size(), 2);
    QStringList shown;
    SelectOnly({grid.As<IElement>().Get()});
    // The last column moves to the front and is unchecked; a column no element
    // carries is listed first and skipped.
    EXPECT_TRUE(Confirm<TFrmPartList>("FrmPartList", [&](TFrmPartList& form) {
        for (int i = 0; i < form.CheckListBox1->count(); ++i)
            shown << form.CheckListBox1->item(i)->text() +
                         (form.CheckListBox1->item(i)->checkState() == Qt::Checked ? "+" : "-");
        // The last column is moved to the front and unchecked. "Nowhere", a name no element
        // carries, is put in front of it and must be skipped.
        QListWidgetItem* last = form.CheckListBox1->takeItem(form.CheckListBox1->count() - 1);
        last->setCheckState(Qt::Unchecked);
        form.CheckListBox1->insertItem(0, last);
        form.CheckListBox1->insertItem(0, QStringLiteral("Nowhere"));
    }));
    // The check list first shows the titles in the grid's order, with the same check states.
    EXPECT_EQ(shown, before);
    QStringList expected = before;
    expected.prepend(expected.takeLast());
    // chop removes the "+" or "-" mark so that "-" can be put in its place.
    expected[0].chop(1);
    expected[0] += "-";
    EXPECT_EQ(state(), expected);
}

TEST_F(PropertyCommandTest, TheShapeDialogShowsThePanelsOfItsKind) {
    const struct {
        const char* what;
        const char16_t* tool;
        bool arrow, fill;
    } cases[] = {
        {"a polyline", u"LineTool", false, false},
        {"an arrow", u"ArrowLineTool", true, false},
        {"a rectangle", u"RectangleTool", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SelectOnly({Shape(c.tool, {100, 100}, {140, 120}).Get()});
        bool arrow = false, fill = false;
        // Hiding a panel takes its size hint off 380, and 20 is added back once if any panel is
        // hidden. A polyline gives 380 + 20 - arrow - fill, an arrow line gives 380 + 20 - fill,
        // and a rectangle gives 380 + 20 - arrow.
        int height = 0, expected = 380;
        dialogs_.actions[QStringLiteral("FrmShapeProperty")] = [&](QDialog& dialog) {
            auto& form = dynamic_cast<TFrmShapeProperty&>(dialog);
            arrow = form.PlArrowSize->isVisibleTo(&form);
            fill = form.PlFillColor->isVisibleTo(&form);
            height = form.height();
            if (!c.arrow)
                expected += 20 - form.PlArrowSize->sizeHint().height();
            if (!c.fill)
                expected += (c.arrow ? 20 : 0) - form.PlFillColor->sizeHint().height();
            return int(QDialog::Rejected);
        };
        EXPECT_TRUE(main_->Commands().Find(QStringLiteral("ActProperty"))->Execute());
        EXPECT_EQ(arrow, c.arrow);
        EXPECT_EQ(fill, c.fill);
        EXPECT_EQ(height, expected);
    }
}

// A rectangle before a symbol: only the flag and the layer reach both; the
// line, fill and grid are shown but disabled, so neither one's own style nor
// its properties change.
TEST_F(PropertyCommandTest, ARectangleAndASymbolGetOnlyTheFlagAndTheLayer) {
    const auto rectangle = Shape(u"RectangleTool", {100, 100}, {140, 120});
    const auto symbol = Symbol(QStringLiteral("V1"), QStringLiteral("Valve"), QStringLiteral("M-1"));
    // The symbol's line type 2 differs from the rectangle's, so a copied style would show up.
    Check(StyleOf(*symbol.Get())->put_LineType(2));
    const auto state = [](IElement& element) {
        const auto style = StyleOf(element);
        std::int32_t line = 0, fill = 0;
        Check(style->get_LineType(&line));
        Check(style->get_FillType(&fill));
        return std::tuple{line, fill, PropertyNamesOf(element), Code(element)};
    };
    const auto before = std::pair{state(*rectangle.Get()), state(*symbol.Get())};
    SelectOnly({rectangle.Get(), symbol.Get()});
    bool shown = false;
    EXPECT_TRUE(Confirm<TFrmShapeProperty>("FrmShapeProperty", [&](TFrmShapeProperty& form) {
        EXPECT_FALSE(form.SgValue->isEnabled());
        EXPECT_FALSE(form.CbLineType->isEnabled());
        EXPECT_FALSE(form.ChbFillColor->isEnabled());
        // These setters work on disabled widgets too, so unchanged styles and properties show that
        // the dialog writes nothing from its disabled fields.
        form.CbLineType->setCurrentIndex(3);
        form.ChbFillColor->setChecked(!form.ChbFillColor->isChecked());
        form.SgValue->SetCell(1, 1, QStringLiteral("changed"));
        // The flag is flipped from what the dialog shows, and both elements must end up with that
        // new state.
        shown = !form.ChxVisible->isChecked();
        form.ChxVisible->setChecked(shown);
    }));
    EXPECT_EQ(state(*rectangle.Get()), before.first);
    EXPECT_EQ(state(*symbol.Get()), before.second);
    for (IElement* element : {rectangle.Get(), symbol.Get()}) {
        com::VARIANT_BOOL listed = com::VARIANT_FALSE;
        Check(element->get_ShowInDetailList(&listed));
        EXPECT_EQ(IsTrue(listed), shown);
    }
}

// A text before a rectangle: the text's settings and a changed row reach
// both, and the rectangle keeps the properties the dialog did not show.
TEST_F(PropertyCommandTest, ATextAndARectangleShareTheTextsSettingsAndKeepTheirOwnRows) {
    const auto text = Text();
    const auto rectangle = Shape(u"RectangleTool", {100, 100}, {140, 120});
    const QStringList rectangleNames = PropertyNamesOf(*rectangle.Get());
    ASSERT_FALSE(rectangleNames.isEmpty());
    const QString rectangleFirst = Value(*rectangle.Get(), rectangleNames[0]);
    SelectOnly({text.Get(), rectangle.Get()});
    EXPECT_TRUE(Confirm<TFrmTextProperty>("FrmTextProperty", [](TFrmTextProperty& form) {
        EXPECT_TRUE(form.SgValue->isEnabled());
        // Alignment index 2 and the grid edit are expected to reach both elements, since the grid
        // stays enabled for a text and a rectangle.
        form.CmbHorizontalAlign->setCurrentIndex(2);
        const int row = RowOf(*form.SgValue, GPropertyName);
        ASSERT_GT(row, 0);
        form.SgValue->SetCell(1, row, QStringLiteral("Shared"));
    }));
    // Written to both styles; the control keeps it only where there is text.
    vecdraft::TxTextHorizontalAlignType align{};
    Check(StyleOf(*text.Get())->get_TextHorizontalAlign(&align));
    EXPECT_EQ(align, 2);
    for (IElement* element : {text.Get(), rectangle.Get()})
        EXPECT_EQ(Value(*element, GPropertyName), "Shared");
    for (const QString& name : rectangleNames)
        EXPECT_TRUE(PropertyNamesOf(*rectangle.Get()).contains(name)) << name.toStdString();
    // If the rectangle's first property is the name itself, it was changed to "Shared", so its old
    // value is compared only otherwise.
    if (rectangleNames[0] != GPropertyName) {
        EXPECT_EQ(Value(*rectangle.Get(), rectangleNames[0]), rectangleFirst);
    }
}

// The symbol dialog marks the selected element's row in the last parts list
// while it is open, and takes the mark off when it closes.
TEST_F(PropertyCommandTest, TheSymbolDialogMarksTheRowInTheLastPartsList) {
    const auto symbol = Symbol(QStringLiteral("V1"), QStringLiteral("Valve"), QStringLiteral("M-1"));
    // Two parts lists, so only the last drawn one is marked.
    const com::ComPtr<vecdraft::IGridElement> grids[] = {Grid(200).As<vecdraft::IGridElement>(),
                                                         Grid(300).As<vecdraft::IGridElement>()};
    const auto rows = [&] {
        std::vector<std::int32_t> current;
        for (const auto& grid : grids) {
            std::int32_t row = -1;
            Check(grid->get_CurRow(&row));
            current.push_back(row);
        }
        return current;
    };
    SelectOnly({symbol.Get()});
    std::vector<std::int32_t> open;
    dialogs_.actions[QStringLiteral("FrmSymbolProperty")] = [&](QDialog&) {
        // Read while the dialog is open: row 0 means unmarked, so the first list must stay at 0
        // and the second must point at the symbol's row.
        open = rows();
        return int(QDialog::Rejected);
    };
    EXPECT_TRUE(main_->Commands().Find(QStringLiteral("ActProperty"))->Execute());
    ASSERT_EQ(open.size(), 2);
    EXPECT_EQ(open[0], 0);
    EXPECT_GT(open[1], 0);
    // After the dialog closes, both lists are back at row 0.
    EXPECT_EQ(rows(), (std::vector<std::int32_t>{0, 0}));
}

// Whatever a dialog changes, the window asks to save it on close, whether
// or not the change can be undone.
TEST_F(PropertyCommandTest, AChangeInAnyDialogMakesTheWindowAskToSave) {
    const auto symbol = Symbol(QStringLiteral("V1"), QStringLiteral("Valve"), QStringLiteral("M-1"));
    const auto rectangle = Shape(u"RectangleTool", {100, 100}, {140, 120});
    const auto text = Text();
    const auto picture = Picture();
    const struct {
        const char* what;
        IElement* element;
        const char* dialog;
        std::function<void(TPropertyDialog&)> edit;
    } cases[] = {
        {"a symbol's row", symbol.Get(), "FrmSymbolProperty",
         [](TPropertyDialog& dialog) {
             auto& form = dynamic_cast<TFrmSymbolProperty&>(dialog);
             form.SgValue->SetCell(1, RowOf(*form.SgValue, GPropertyModel), QStringLiteral("M-9"));
         }},
        {"a shape's fill", rectangle.Get(), "FrmShapeProperty",
         [](TPropertyDialog& dialog) {
             auto& form = dynamic_cast<TFrmShapeProperty&>(dialog);
             form.ChbFillColor->setChecked(!form.ChbFillColor->isChecked());
         }},
        {"a text's alignment", text.Get(), "FrmTextProperty",
         [](TPropertyDialog& dialog) { dynamic_cast<TFrmTextProperty&>(dialog).CmbHorizontalAlign->setCurrentIndex(2); }},
        {"a picture's width", picture.Get(), "FrmImageProperty",
         [](TPropertyDialog& dialog) { dynamic_cast<TFrmImageProperty&>(dialog).EdtWidth->setText(QStringLiteral("20")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Saved and named: nothing changed and nothing to undo.
        const fs::path saved = Home() / "saved.zord";
        // Saving under a name clears the changed state and leaves nothing to undo, so each case
        // starts from "unchanged".
        Check(Control().SaveToFile(com::Utf8ToUtf16(saved.string())));
        window_->Named(QString::fromStdString(saved.string()));
        ASSERT_FALSE(window_->IsChanged());
        SelectOnly({c.element});
        EXPECT_TRUE(Confirm<TPropertyDialog>(c.dialog, c.edit));
        // Each kind of edit must mark the window as changed.
        EXPECT_TRUE(window_->IsChanged());
    }
}

TEST_F(PropertyCommandTest, APressInAnyPropertyGridSelectsTheCellAndLeavesTheDialogWhereItIs) {
    const auto symbol = Symbol(QStringLiteral("V1"), QStringLiteral("Valve"), QStringLiteral("M-1"));
    const auto connector = Connector(Control(), 20);
    const auto rectangle = Shape(u"RectangleTool", {100, 100}, {140, 120});
    const auto text = Text();
    const auto picture = Picture();
    for (const auto& [element, name] : {std::pair{symbol.Get(), "FrmSymbolProperty"},
                                        std::pair{connector.Get(), "FrmSymbolProperty"},
                                        std::pair{rectangle.Get(), "FrmShapeProperty"},
                                        std::pair{text.Get(), "FrmTextProperty"},
                                        std::pair{picture.Get(), "FrmImageProperty"}}) {
        SCOPED_TRACE(name);
        SelectOnly({element});
        RunShown<TPropertyDialog>(name, [](TPropertyDialog& form) {
            const QPoint at = form.pos();
            QWidget* cells = form.SgValue->viewport();
            // Presses on cell (0, 3) and drags 6 by 3 pixels inside the grid. The press must
            // select that cell and must not move the dialog.
            const QPoint cell = CellAt(*form.SgValue, 0, 3);
            QTest::mousePress(cells, Qt::LeftButton, {}, cell);
            QTest::mouseMove(cells, cell + QPoint(6, 3));
            QTest::mouseRelease(cells, Qt::LeftButton, {}, cell + QPoint(6, 3));
            EXPECT_EQ(form.pos(), at) << "the dialog stays put";
            EXPECT_EQ(form.SgValue->Col(), 0);
            EXPECT_EQ(form.SgValue->Row(), 3);
        });
    }
}

TEST_F(PropertyCommandTest, ATypedCodeIsKeptAndListed) {
    const auto symbol = Symbol(QStringLiteral("V1"), QStringLiteral("Valve"), QStringLiteral("M-1"));
    const auto grid = Grid(250);
    SelectOnly({symbol.Get()});
    RunShown<TFrmSymbolProperty>("FrmSymbolProperty", [](TFrmSymbolProperty& form) {
        TStringGrid& cells = *form.SgValue;
        ASSERT_EQ(cells.Cell(0, 1), GPropertyCode);
        // A click on the code's value cell followed by typed keys opens the editor and fills it
        // with the keys.
        QTest::mouseClick(cells.viewport(), Qt::LeftButton, {}, CellAt(cells, 1, 1));
        Type(form, QStringLiteral("1V1"));
        // Return must commit the edit and leave the dialog open, checked before OK is pressed.
        QTest::keyClick(form.focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_TRUE(form.isVisible()) << "Enter ends the cell's edit, not the dialog";
        EXPECT_EQ(cells.Cell(1, 1), QStringLiteral("1V1"));
        QTest::mouseClick(form.BtnOK, Qt::LeftButton);
    });
    EXPECT_EQ(Code(*symbol.Get()), QStringLiteral("1V1"));
    // The new code must appear in the parts list saved as CSV.
    const std::string listed = PartsListCsv(*grid.Get());
    EXPECT_NE(listed.find("1V1"), std::string::npos) << listed;
}

TEST_F(PropertyCommandTest, EachBoxShowsWhatItsCaptionSays) {
    const TLanguageFile language = TLanguageFile::Open(GLanguageName);
    const auto symbol = Symbol(QStringLiteral("V1"), QStringLiteral("Valve"), QStringLiteral("M-1"));
    SelectOnly({symbol.Get()});
    RunShown<TFrmSymbolProperty>("FrmSymbolProperty", [&](TFrmSymbolProperty& form) {
        EXPECT_EQ(form.LblFormCaption()->text(), language.Read(LanguageKey::SymbolPropertyCaption));
        EXPECT_EQ(form.EdtSymbolName->text(), QStringLiteral("V1")) << "the Code box";
        EXPECT_EQ(form.EdtSymbolComment->text(), QStringLiteral("Valve")) << "the Name box";
        EXPECT_EQ(form.EdtSymbolModel->text(), QStringLiteral("M-1"));
    });

    const auto connector = Connector(Control(), 20);
    SelectOnly({connector.Get()});
    RunShown<TFrmSymbolProperty>("FrmSymbolProperty", [&](TFrmSymbolProperty& form) {
        EXPECT_EQ(form.LblFormCaption()->text(), language.Read(LanguageKey::ConnectorPropertyCaption));
        EXPECT_NE(form.LblFormCaption()->text(), language.Read(LanguageKey::SymbolPropertyCaption));
        EXPECT_EQ(form.EdtSymbolName->text(), Code(*connector.Get()));
        // A connector's code starts with 'C', and its Name box shows its name property.
        EXPECT_TRUE(form.EdtSymbolName->text().startsWith('C'));
        EXPECT_EQ(form.EdtSymbolComment->text(), Value(*connector.Get(), GPropertyName));
        // The box must show the value, not the property's own name.
        EXPECT_NE(form.EdtSymbolComment->text(), GPropertyComment) << "a connector is not named Comment";
    });

    const auto text = Text();
    com::ComPtr<com::IFont> textFont;
    Check(StyleOf(*text.Get())->get_Font(textFont.Put()));
    com::BString font;
    Check(textFont->get_Name(&font));
    SelectOnly({text.Get()});
    RunShown<TFrmTextProperty>("FrmTextProperty", [&](TFrmTextProperty& form) {
        EXPECT_EQ(form.CmbFontName->currentText(), QString::fromStdU16String(font));
        EXPECT_FALSE(form.CmbFontName->currentText().isEmpty());
        // The show flag is painted as a check box, not as the word.
        TStringGrid& cells = *form.SgValue;
        // Column 2 holds the check-mark text, which the grid paints as a box.
        ASSERT_EQ(cells.Cell(2, 1), QLatin1StringView(kCheckMark));
        const QRect rect = cells.visualRect(cells.model()->index(1, 2));
        const QImage painted = cells.viewport()->grab(rect).toImage().convertToFormat(QImage::Format_RGB32);
        QImage box(rect.size(), QImage::Format_RGB32);
        QPainter painter(&box);
        // The cell as painted must match a box drawn with PaintCheckCell, pixel for pixel.
        PaintCheckCell(cells, painter, QRect(QPoint(0, 0), rect.size()), true);
        painter.end();
        EXPECT_EQ(painted, box);
    });
}

// Pictures of the five dialogs on a starter-library symbol and shapes, saved
// into the folder ZOR_PROPERTY_PICTURES names, to look at under xvfb-run.
TEST_F(PropertyCommandTest, SavesPicturesOfTheDialogsWhenAsked) {
    const char* folder = std::getenv("ZOR_PROPERTY_PICTURES");
    // Runs only when the environment names a folder; otherwise it is skipped.
    if (!folder)
        GTEST_SKIP() << "set ZOR_PROPERTY_PICTURES to a folder to save the pictures";
    TDMSymbol library{ZOR_PRISTINE_FOLDER};
    ASSERT_TRUE(library.OpenDatabases());
    // A library lets the symbol dialog create its change-model form and load the symbol's data.
    main_->SetDMSymbol(&library);
    io::MemoryStream data;
    ASSERT_TRUE(library.LoadSymbolDataBySymbolID(QStringLiteral("V52-SOL-SOL"), data));
    com::ComPtr<vecdraft::IProperties> properties;
    ASSERT_EQ(com::CreateInstance(vecdraft::CLSID_Properties, properties), com::S_OK);
    AddProperty(*properties.Get(), GPropertySymbolID, QStringLiteral("V52-SOL-SOL"));
    const auto symbol = Drop(Control(), data, vecdraft::etElement, properties.Get());
    const auto rectangle = Shape(u"RectangleTool", {100, 100}, {140, 120});
    const auto text = Text();
    const auto picture = Picture();
    const auto grid = Grid(250);
    for (const auto& [element, name] : {std::pair{symbol.Get(), "FrmSymbolProperty"},
                                        std::pair{rectangle.Get(), "FrmShapeProperty"},
                                        std::pair{text.Get(), "FrmTextProperty"},
                                        std::pair{picture.Get(), "FrmImageProperty"},
                                        std::pair{grid.Get(), "FrmPartList"}}) {
        SelectOnly({element});
        dialogs_.actions[QString::fromLatin1(name)] = [name](QDialog& dialog) {
            dialog.show();
            // Ten rounds of events let the dialog lay out and paint before it is grabbed.
            for (int i = 0; i < 10; ++i)
                QCoreApplication::processEvents();
            EXPECT_TRUE(dialog.grab().save(QString::fromLocal8Bit(std::getenv("ZOR_PROPERTY_PICTURES")) + "/" +
                                           QString::fromLatin1(name) + ".png"));
            dialog.hide();
            // Each dialog is hidden and cancelled, so nothing is written.
            return int(QDialog::Rejected);
        };
        EXPECT_TRUE(main_->Commands().Find(QStringLiteral("ActProperty"))->Execute());
    }
}


// Pictures of the property grids after a value was edited by mouse and keys,
// in English and Chinese, saved into the folder ZOR_PROPERTY_PICTURES names.
TEST_F(PropertyCommandTest, SavesPicturesOfGridsEditedByMouseWhenAsked) {
    const char* folder = std::getenv("ZOR_PROPERTY_PICTURES");
    if (!folder)
        GTEST_SKIP() << "set ZOR_PROPERTY_PICTURES to a folder to save the pictures";
    // The current language is restored after both runs, since GLanguageName is global.
    const QString kept = GLanguageName;
    for (const char* language : {"English", "Chinese"}) {
        GLanguageName = QString::fromLatin1(language);
        // The property strings are reloaded for each language before its dialogs are built.
        LoadLanguageStrings(GLanguageName, QStringLiteral("Property"));
        const auto symbol = Symbol(QStringLiteral("V1"), QStringLiteral("Valve 5/2"), QStringLiteral("M-1"));
        const auto connector = Connector(Control(), 20);
        const auto text = Text();
        const auto save = [&](QDialog& dialog, const char* what) {
            for (int i = 0; i < 10; ++i)
                QCoreApplication::processEvents();
            EXPECT_TRUE(dialog.grab().save(QString::fromLocal8Bit(folder) + "/grid-" + what + "-" + language + ".png"));
        };
        const auto edit = [&](TPropertyDialog& form, int col, int row, const QString& value) {
            TStringGrid& cells = *form.SgValue;
            QTest::mouseClick(cells.viewport(), Qt::LeftButton, {}, CellAt(cells, col, row));
            // A click then a double-click opens the editor; Ctrl+A selects its text so the typed
            // value replaces it; Return commits; and a click on another cell moves the focus off
            // the edited one.
            QTest::mouseDClick(cells.viewport(), Qt::LeftButton, {}, CellAt(cells, col, row));
            QTest::keyClick(form.focusWidget(), Qt::Key_A, Qt::ControlModifier);
            Type(form, value);
            QTest::keyClick(form.focusWidget(), Qt::Key_Return);
            QCoreApplication::processEvents();
            QTest::mouseClick(cells.viewport(), Qt::LeftButton, {}, CellAt(cells, 0, 3));
        };
        for (const auto& [element, what] : {std::pair{symbol.Get(), "symbol"}, std::pair{connector.Get(), "connector"}}) {
            SelectOnly({element});
            RunShown<TFrmSymbolProperty>("FrmSymbolProperty", [&](TFrmSymbolProperty& form) {
                edit(form, 1, 1, QStringLiteral("1V1"));
                save(form, what);
            });
        }
        SelectOnly({text.Get()});
        RunShown<TFrmTextProperty>("FrmTextProperty", [&](TFrmTextProperty& form) {
            // The text dialog's value in row 4 is edited.
            edit(form, 1, 4, QStringLiteral("Supply line"));
            save(form, "text");
        });
    }
    GLanguageName = kept;
    LoadLanguageStrings(GLanguageName, QStringLiteral("Property"));
}

} // namespace
} // namespace zor::app::test

namespace zor::app::test {
namespace {

// A label that came with a pasted copy, or from a file, lies on no layer of
// its own: its dialog shows its own colour, as on a layer without a layer
// colour, and no error.
TEST_F(PropertyCommandTest, ALabelFromACopyOrAFileOpensItsDialog) {
    const auto labelOf = [this](IElement& owner) {
        // Sets the owner's name as a label, which must give exactly one label element.
        SetIsLabel(owner, GPropertyName, true);
        com::ComPtr<vecdraft::IElements> labels;
        Check(owner.get_Labels(labels.Put()));
        EXPECT_EQ(CountOf(*labels.Get()), 1);
        return ItemOf(*labels.Get(), 0);
    };
    const std::function<TElement()> ways[] = {
        [&] {
            SelectOnly({Symbol(QStringLiteral("V1"), QStringLiteral("Valve"), QStringLiteral("M-1")).Get()});
            labelOf(*ItemOf(*SelectionOf(Control()).Get(), 0).Get());
            // The copy's label comes with the pasted symbol, which is then the selection.
            Check(Control().Copy());
            Check(Control().Paste(com::VARIANT_FALSE));
            com::ComPtr<vecdraft::IElements> labels;
            Check(ItemOf(*SelectionOf(Control()).Get(), 0)->get_Labels(labels.Put()));
            return ItemOf(*labels.Get(), 0);
        },
        [&] {
            labelOf(*Symbol(QStringLiteral("V2"), QStringLiteral("Valve"), QStringLiteral("M-1")).Get());
            const QString path = PathOf("labelled.zord");
            Check(Control().SaveCopyToFile(path.toStdU16String()));
            // Loading the saved copy leaves the symbol first among the top-level elements.
            Check(Control().LoadFromFile(path.toStdU16String()));
            com::ComPtr<vecdraft::IElements> labels;
            Check(TopLevel(Control()).front()->get_Labels(labels.Put()));
            return ItemOf(*labels.Get(), 0);
        },
    };
    for (const auto& way : ways) {
        const TElement label = way();
        ASSERT_EQ(KindOf(*label.Get()), vecdraft::etLabel);
        SelectOnly({label.Get()});
        // Cleared on every pass, so any message counted comes from this dialog run.
        messages.texts.clear();
        bool enabled = false;
        dialogs_.actions[QStringLiteral("FrmSymbolProperty")] = [&](QDialog& dialog) {
            enabled = dynamic_cast<TFrmSymbolProperty&>(dialog).CbLineColor->isEnabled();
            return int(QDialog::Rejected);
        };
        dialogs_.shown.clear();
        EXPECT_TRUE(main_->Commands().Find(QStringLiteral("ActProperty"))->Execute());
        EXPECT_EQ(dialogs_.shown, QStringList{QStringLiteral("FrmSymbolProperty")});
        EXPECT_EQ(messages.texts, QStringList());
        // Such a label lies on no layer, so the colour combo shows its own colour and stays
        // enabled, with no error shown.
        EXPECT_TRUE(enabled) << "no layer colour stands for the label's own";
    }
}

} // namespace
} // namespace zor::app::test
