/*
 * Tests a drawing window inside the shown main window. They cover the codes and names given to new
 * connectors, sockets and rectangles, and how these pass through undo, redo and paste. They also
 * cover the CAD.ini setting for connector codes, parts-list flags and names of dropped symbols,
 * and numbering in a window that isn't active. The last test covers how right clicks and double
 * clicks act on parts lists and on pasted text. Each test starts from Shown() and works through
 * the window's control, the fixture's mouse helpers and the main frame's actions. SymbolDropTest
 * also opens the symbol databases before each test.
 */
#include "DrawingWindowFixture.h"
#include "MainFrame.h"

#include "database/DMSymbol.h"

#include "com/CreateInstance.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMdiArea>

#include <fstream>

namespace zor::app::test {
namespace {

// Connectors count C1, C2 while sockets and rectangles share the B series, so the rectangle drawn
// after socket B1 gets B2.
TEST_F(DrawingWindowTest, NewElementsGetTheirCodesOnceAndKeepThemThroughUndoRedoAndPaste) {
    const auto main = Shown();
    TFrmDrawCAD& window = *main->ActiveDrawingWindow();
    vecdraft::IVecdraft& control = window.Control();
    // Drawn in the order c1, c2, b1, which is the order the codes are checked in.
    const auto c1 = Connector(control, 20), c2 = Connector(control, 40);
    const auto b1 = Socket(control, 100);
    EXPECT_EQ(Code(*c1.Get()), "C1");
    EXPECT_EQ(Code(*c2.Get()), "C2");
    EXPECT_EQ(Code(*b1.Get()), "B1");
    EXPECT_EQ(Value(*c1.Get(), GPropertyName), GPropertyConnectorName);
    EXPECT_EQ(Value(*c1.Get(), GPropertySymbolID), "0");
    EXPECT_EQ(Value(*b1.Get(), GPropertyName), "T-fitting");
    EXPECT_EQ(Value(*b1.Get(), GPropertySymbolID), "X");
    // The rectangle tool by real input; the select tool comes back after the add.
    Check(control.SetCurrTool(u"RectangleTool"));
    // Unchecked here, so the later check shows that the window turned the select button back on
    // after the add.
    main->Frame()->Action(QStringLiteral("TbtnSelect"))->setChecked(false);
    Drag(window, {120, 120}, {160, 90});
    std::vector<com::ComPtr<vecdraft::IElement>> top = TopLevel(control);
    // The two connectors, the socket and the rectangle.
    ASSERT_EQ(top.size(), 4u);
    const com::ComPtr<vecdraft::IElement> rectangle = top.back();
    EXPECT_EQ(Code(*rectangle.Get()), "B2");
    EXPECT_TRUE(main->Frame()->Action(QStringLiteral("TbtnSelect"))->isChecked());
    // With the select tool back, a second drag must add nothing.
    Drag(window, {200, 120}, {230, 90});
    EXPECT_EQ(TopLevel(control).size(), 4u) << "the select tool drew nothing";

    // Edited properties survive undo and redo; a pasted copy keeps its code.
    AddProperty(*PropertiesOf(*rectangle.Get()).Get(), GPropertyName, QStringLiteral("Tank"));
    // Undo removes the rectangle, leaving three; redo brings it back with the property added just
    // before.
    Check(control.Undo());
    ASSERT_EQ(TopLevel(control).size(), 3u);
    Check(control.Redo());
    top = TopLevel(control);
    ASSERT_EQ(top.size(), 4u);
    EXPECT_EQ(Code(*top.back().Get()), "B2");
    EXPECT_EQ(Value(*top.back().Get(), GPropertyName), "Tank");
    // Only the restored rectangle is selected, so Copy takes just that element.
    Check(control.Select(nullptr, vecdraft::saDeselectAll));
    Check(control.Select(top.back().Get(), vecdraft::saSelect));
    Check(control.Copy());
    // The pasted copy becomes the fifth top-level element and keeps B2 rather than getting a new B
    // code.
    Check(control.Paste(com::VARIANT_FALSE));
    top = TopLevel(control);
    ASSERT_EQ(top.size(), 5u);
    EXPECT_EQ(Code(*top.back().Get()), "B2");
    EXPECT_EQ(Value(*top.back().Get(), GPropertyName), "Tank");

    // Names for the two connectors and the socket, an empty entry for the rectangle.
    std::vector<std::pair<QString, std::int32_t>> names;
    // Entries are read in the order the window keeps them.
    for (const TSymbolName& entry : window.ElementNames().Entries())
        names.emplace_back(entry.Name(), entry.ElementID());
    // Four entries in all, so neither the redo nor the paste added one.
    const std::vector<std::pair<QString, std::int32_t>> expected = {{GPropertyConnectorName, IdOf(*c1.Get())},
                                                                    {GPropertyConnectorName, IdOf(*c2.Get())},
                                                                    {QStringLiteral("T-fitting"), IdOf(*b1.Get())},
                                                                    {QString(), 0}};
    EXPECT_EQ(names, expected);
}

// Across ShowConnectorCodeType 0, 1 and 2, only type 1 makes a new connector show its code.
TEST_F(DrawingWindowTest, ConnectorCodesShowWhenCadIniShowsThemAll) {
    const auto main = Shown();
    vecdraft::IVecdraft& control = main->ActiveDrawingWindow()->Control();
    for (const int type : {0, 1, 2}) {
        SCOPED_TRACE(type);
        // The file is rewritten in the home folder and GCADInfo rebuilt from it before each
        // connector, so every connector sees the new value.
        std::ofstream(Home() / "CAD.ini") << "[CAD]\r\nShowConnectorCodeType=" << type << "\r\n";
        GCADInfo = std::make_unique<TCADInfo>(Home());
        com::VARIANT_BOOL shown = com::VARIANT_FALSE;
        // Each type draws at its own height: y 0, 20 and 40.
        Check(Connector(control, 20 * type)->get_BConnectorCode(&shown));
        EXPECT_EQ(shown != com::VARIANT_FALSE, type == 1);
    }
}

// Opens the symbol databases from the build's data folder before each test; a failed assertion in
// SetUp keeps the test body from running.
class SymbolDropTest : public DrawingWindowTest {
protected:
    void SetUp() override { ASSERT_TRUE(database_.OpenDatabases()) << "the build writes " ZOR_PRISTINE_FOLDER "/Data"; }

    // Drops data as an ordinary element, with the properties a library drop brings: the name Frame
    // and the given symbol ID.
    com::ComPtr<vecdraft::IElement> DropSymbol(vecdraft::IVecdraft& control, io::MemoryStream& data,
                                               const QString& symbolId) {
        com::ComPtr<vecdraft::IProperties> properties;
        EXPECT_EQ(com::CreateInstance(vecdraft::CLSID_Properties, properties), com::S_OK);
        AddProperty(*properties.Get(), GPropertyName, QStringLiteral("Frame"));
        // The library's data carries the ID; an empty one stands for none.
        AddProperty(*properties.Get(), GPropertySymbolID, symbolId);
        return Drop(control, data, vecdraft::etElement, properties.Get());
    }

    // Opened in SetUp and handed to the main window by the test.
    TDMSymbol database_{ZOR_PRISTINE_FOLDER};
};

// Each case drops either our own rectangle, saved with its properties, or the library's data for
// the symbol ID, with or without that ID in the dropped properties.
TEST_F(SymbolDropTest, AFrameStaysOutOfThePartsListAndNoSymbolsMembersGetCodes) {
    const auto main = Shown();
    main->SetDMSymbol(&database_);
    TFrmDrawCAD& scratch = *main->NewDrawingWindow();
    TFrmDrawCAD& window = *main->NewDrawingWindow();
    QAction* select = main->Frame()->Action(QStringLiteral("TbtnSelect"));
    // own picks RectangleData over the library and withId puts the ID into the properties;
    // listedInParts and named are what the drop should give.
    struct Case {
        const char* name;
        const char* symbolId;
        bool own, withId;
        bool listedInParts, named;
    } const cases[] = {
        {"a drawing frame", "FRM-A3L", true, true, false, true},
        {"a valve", "V52-SOL-SOL", true, true, true, true},
        {"the library's valve", "V52-SOL-SOL", false, true, true, true},
        {"the library's valve without its symbol ID", "V52-SOL-SOL", false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Counted before the drop, so each case checks only the entry it adds.
        const std::size_t entries = window.ElementNames().Entries().size();
        // The library's symbol, or a rectangle listed in parts lists standing for a symbol of our own.
        io::MemoryStream data;
        if (c.own)
            RectangleData(scratch, true, data);
        else
            EXPECT_TRUE(database_.LoadSymbolDataBySymbolID(QString::fromLatin1(c.symbolId), data));
        // Unchecked so that the check after the drop shows whether the window turned select back
        // on.
        select->setChecked(false);
        const auto symbol = DropSymbol(window.Control(), data, c.withId ? QString::fromLatin1(c.symbolId) : QString());
        ASSERT_TRUE(symbol);
        com::VARIANT_BOOL shown = com::VARIANT_FALSE;
        Check(symbol->get_ShowInDetailList(&shown));
        EXPECT_EQ(shown != com::VARIANT_FALSE, c.listedInParts);
        // A named drop adds exactly one entry, under the name Frame.
        EXPECT_EQ(window.ElementNames().Entries().size(), entries + (c.named ? 1 : 0));
        EXPECT_EQ(window.ElementNames().NameOf(IdOf(*symbol.Get())), c.named ? "Frame" : "");
        EXPECT_EQ(select->isChecked(), c.named) << "the select tool comes back for a symbol with its ID";
        com::ComPtr<vecdraft::IElements> members;
        Check(symbol->get_Elements(members.Put()));
        // Our own rectangle has no members, while the library's symbol has some; none of those
        // members may carry a code.
        ASSERT_EQ(CountOf(*members.Get()) > 0, !c.own);
        for (std::int32_t i = 0; i < CountOf(*members.Get()); ++i)
            EXPECT_FALSE(HasProperty(*PropertiesOf(*ItemOf(*members.Get(), i).Get()).Get(), GPropertyCode));
    }
}

// Drawing into first while second is active: codes, property names and element names all come from
// first's drawing and first's renames.
TEST_F(DrawingWindowTest, AnInactiveWindowNumbersAndNamesFromItsOwnDrawing) {
    const auto main = Shown();
    TFrmDrawCAD& first = *main->ActiveDrawingWindow();
    // first shows the code under Kennung and adds Pressure; second keeps the default names.
    first.PropertyNames().Renamed = QStringList{GPropertyCode, QStringLiteral("Kennung")};
    first.PropertyNames().Added = QStringList{QStringLiteral("Pressure")};
    // first gets connector C1 before any other window exists.
    Connector(first.Control(), 20);
    io::MemoryStream shape;
    // A third window, used only to make the rectangle's bytes, saved without properties.
    RectangleData(*main->NewDrawingWindow(), false, shape);
    TFrmDrawCAD& second = *main->NewDrawingWindow();
    // second gets three connectors and a socket, so numbering from second's drawing would give C4
    // and B2 where first expects C2 and B1.
    for (double y : {20, 40, 60})
        Connector(second.Control(), y);
    Socket(second.Control(), 100);
    // Tiles the windows; the assertion makes sure second is the active one before first is drawn
    // into.
    main->MdiArea()->tileSubWindows();
    ASSERT_EQ(main->ActiveDrawingWindow(), &second);

    const auto connector = Connector(first.Control(), 40);
    const auto socket = Socket(first.Control(), 100);
    // Dropped as geometry with no properties; it still gets B2, following first's socket B1.
    const auto rectangle = Drop(first.Control(), shape, vecdraft::etGeometry, nullptr);
    EXPECT_EQ(Value(*connector.Get(), QStringLiteral("Kennung")), "C2");
    EXPECT_EQ(Value(*socket.Get(), QStringLiteral("Kennung")), "B1");
    EXPECT_EQ(Value(*rectangle.Get(), QStringLiteral("Kennung")), "B2");
    // The code is stored under the renamed key only.
    EXPECT_FALSE(HasProperty(*PropertiesOf(*socket.Get()).Get(), GPropertyCode));
    EXPECT_TRUE(HasProperty(*PropertiesOf(*socket.Get()).Get(), QStringLiteral("Pressure")));
    // first holds two connectors, the socket and the rectangle; second holds three connectors and
    // a socket.
    EXPECT_EQ(first.ElementNames().Entries().size(), 4u);
    EXPECT_EQ(first.ElementNames().NameOf(IdOf(*socket.Get())), "T-fitting");
    EXPECT_EQ(second.ElementNames().Entries().size(), 4u);
    // second, the active window, has no renames, so the key comes back unchanged.
    EXPECT_EQ(main->LookupChildKeyValue(GPropertyCode), GPropertyCode) << "the active window has no renames";
    // Renaming in first leaves the global name as it was.
    EXPECT_EQ(GPropertyCode, QStringLiteral("Code")) << "the language's name is left alone";
}

// The right click lands just inside the second list's corner; the double clicks land in the middle
// of the list and of a pasted text.
TEST_F(DrawingWindowTest, ARightClickSelectsThePartsListUnderItAndADoubleClickOpensProperties) {
    const auto main = Shown();
    TFrmDrawCAD& window = *main->ActiveDrawingWindow();
    vecdraft::IVecdraft& control = window.Control();
    int properties = 0;
    // The property command's handler is replaced by a counter, so each opening of properties shows
    // up as one more count.
    main->Commands().Find(QStringLiteral("ActProperty"))->OnExecute = [&] { ++properties; };
    Connector(control, 20); // a parts list needs something to list
    // Two parts lists at different heights; only the second is aimed at.
    com::ComPtr<vecdraft::IGridElement> lists[2];
    Check(control.DrawElementListGrid({50, 200, 0}, lists[0].Put()));
    Check(control.DrawElementListGrid({50, 100, 0}, lists[1].Put()));
    ASSERT_TRUE(lists[0] && lists[1]);
    vecdraft::TxCADRect second{};
    Check(lists[1]->get_Rect(&second));
    // Nothing is selected before the right click, so the single selected item can only come from
    // the click.
    Check(control.Select(nullptr, vecdraft::saDeselectAll));
    // The second list's corner: borders belong to the list.
    Click(window, {std::min(second.LeftTop.x, second.RightBottom.x) + 0.01,
                   std::max(second.LeftTop.y, second.RightBottom.y) - 0.01}, Qt::RightButton);
    com::ComPtr<vecdraft::IElements> selection;
    Check(control.get_Selection(selection.Put()));
    ASSERT_EQ(CountOf(*selection.Get()), 1);
    // Compared by element ID against the second list.
    EXPECT_EQ(IdOf(*ItemOf(*selection.Get(), 0).Get()), IdOf(*lists[1].As<vecdraft::IElement>().Get()));

    // The double click opens the property command once the view is done with it.
    const QPointF middle((second.LeftTop.x + second.RightBottom.x) / 2, (second.LeftTop.y + second.RightBottom.y) / 2);
    // Double click in the middle of the second list.
    DoubleClick(window, middle);
    // Still zero right after the clicks; Idle runs the posted events and the count reaches one.
    EXPECT_EQ(properties, 0);
    Idle();
    EXPECT_EQ(properties, 1);

    // Pasted text becomes a text element, which the select tool edits in place.
    Check(control.Select(nullptr, vecdraft::saDeselectAll));
    // Text on the clipboard with nothing selected; the paste leaves the new text element as the
    // whole selection.
    QGuiApplication::clipboard()->setText(QStringLiteral("Supply"));
    Check(control.Paste(com::VARIANT_FALSE));
    Check(control.get_Selection(selection.Put()));
    ASSERT_EQ(CountOf(*selection.Get()), 1);
    vecdraft::TxCADRect text{};
    Check(ItemOf(*selection.Get(), 0)->get_Rect(&text));
    DoubleClick(window, {(text.LeftTop.x + text.RightBottom.x) / 2, (text.LeftTop.y + text.RightBottom.y) / 2});
    Idle();
    // Still one: the double click on the text didn't open properties.
    EXPECT_EQ(properties, 1);
}

} // namespace
} // namespace zor::app::test
