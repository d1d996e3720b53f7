/*
 * Tests the main window in its symbol-tool mode, driving a TFrmMain built by the LibraryPanesTest
 * fixture and checking it through object names, the work area's drawing control and the library
 * panes. Each test makes its own window, usually through Shown() or ShownWithLibrary() followed by
 * Idle(). Inputs the window consumes are set up before the command that reads them: files.answers
 * before an open, dialogs.actions before a dialog is shown, and CurrentPropertyNames() before
 * elements are created. Two tests change program-wide state and put it back before they end: the
 * settings globals and GLanguageName.
 */
#include "LibraryPanesFixture.h"
#include "ElementDefaults.h"
#include "MainFrame.h"

#include "LibraryPanes.h"

#include "database/DMSymbol.h"
#include "dialogs/PartList.h"
#include "language/ElementNameList.h"
#include "language/LanguageFile.h"
#include "settings/SettingsGlobals.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QListView>
#include <QSignalBlocker>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QUuid>

#include <algorithm>
#include <fstream>

namespace zor::app::test {
namespace {

// Fixture adding lookups of menu items and widgets by object name, and a reader of a property's
// title flag, on top of the library-panes fixture.
class SymbolToolWindowTest : public LibraryPanesTest {
protected:
    // A menu item, a button, or a submenu's item.
    static QAction* Item(TFrmMain& main, const char* name) {
        // Actions are tried first. A name that only a menu carries yields that menu's own action,
        // so the visibility checks also cover submenus. The result is null when neither an action
        // nor a menu has the name.
        const QString itemName = QString::fromLatin1(name);
        if (QAction* item = main.Frame()->Action(itemName))
            return item;
        QMenu* menu = main.Frame()->Menu(itemName);
        return menu ? menu->menuAction() : nullptr;
    }
    // findChild searches the whole widget tree below the window and returns null when no widget
    // has the name.
    static QWidget* Widget(TFrmMain& main, const char* name) {
        return main.findChild<QWidget*>(QString::fromLatin1(name));
    }
    // The drawing control inside the symbol-tool work area, which most tests draw into and query.
    static vecdraft::IVecdraft& Tool(TFrmMain& main) { return main.SymbolToolVecdraft()->Checked(); }
    // Walks the tree in iterator order, which is depth first with each parent before its children.
    // The walk stops early when the items run out, so an index past the end gives null. With the
    // starter class, Valves, Directional and 5/2 in that order, index 3 gives 5/2.
    static QTreeWidgetItem* ItemAt(QTreeWidget& tree, int index) {
        QTreeWidgetItemIterator it(&tree);
        for (int i = 0; *it && i < index; ++i)
            ++it;
        return *it;
    }
    // Finds the property's index by name, then reads that index's title flag. The tests below
    // treat a title as a column the parts list shows.
    static bool IsTitle(vecdraft::IElement& element, const QString& name) {
        const auto properties = PropertiesOf(element);
        std::int32_t index = -1;
        Check(properties->IndexOfName(Wide(name), &index));
        com::VARIANT_BOOL title = com::VARIANT_FALSE;
        Check(properties->get_IsTitles(index, &title));
        return title != com::VARIANT_FALSE;
    }
};

// Only a missing line or an exact 1 offers the editor; a 0, a value with spaces inside the quotes,
// or a word hides it.
TEST_F(SymbolToolWindowTest, EditorIsOfferedOnlyForTheExactTextOne) {
    struct Case {
        const char* line;
        bool offered;
    } const cases[] = {{"", true}, {"EditorVisible=1\r\n", true}, {"EditorVisible=0\r\n", false},
                       {"EditorVisible=\" 1\"\r\n", false}, {"EditorVisible=\"1 \"\r\n", false}, {"EditorVisible=yes\r\n", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Written before the window is made, so each new window reads this case's line.
        WriteVersion(c.line);
        const auto main = Main();
        EXPECT_EQ(Item(*main, "mniEditor")->isVisible(), c.offered);
    }
}

TEST_F(SymbolToolWindowTest, ShowOffersWhatDrawingASymbolNeedsAndNoFilesOfItsOwn) {
    WriteVersion("EditorVisible=1\r\n");
    // The program's own texts, which size the title bar's labels.
    const TLanguageFolderScope languages(std::filesystem::path(ZOR_PRISTINE_FOLDER) / "Language");
    // Built directly rather than through the fixture, so that the long program title can be given
    // and its label's width checked.
    const auto main = std::make_unique<TFrmMain>(
        TFrmMain::TOptions{.dataFolder = Home(), .arguments = {}, .registry = nullptr,
                           .title = QStringLiteral("ZORDraw - Symbol creation tool")});
    // The caption becomes the window title; the program title goes only to LblToolTitle.
    main->SetCaption(QStringLiteral("Tool"));
    main->show();
    Idle();
    // Known to the desktop by its caption; its own title in the title bar.
    EXPECT_EQ(main->windowTitle(), "Tool");
    const auto* title = qobject_cast<QLabel*>(Widget(*main, "LblToolTitle"));
    EXPECT_EQ(title->text(), "ZORDraw - Symbol creation tool");
    // The label's content area must be at least as wide as the rendered text, so no part of the
    // title is elided.
    EXPECT_GE(title->contentsRect().width(), title->fontMetrics().horizontalAdvance(title->text()))
        << "the whole title shows";
    struct Case {
        const char* item;
        bool shown;
    } const cases[] = {
        {"NOpen", true},          {"NPageSetup", true},      {"NExit", true},
        {"NNew", false},          {"NClose", false},         {"NSave", false},           {"NSaveAS", false},
        {"NPrintPre", false},     {"NPrint", false},         {"NExportDiagram", false},  {"NGridSet", true},
        {"NLanguageset", true},   {"NOption", true},         {"mniEditor", true},        {"NCheckcircuit", false},
        {"NSymbolTool", false},   {"NLayerSet", false},      {"NRectangle", true},       {"NLine", true},
        {"TbtnConectionPoint", true}, {"TbtnConnectLine", true}, {"TbtnCut", true},      {"TbtnCopy", true},
        {"TbtnPaste", true},      {"BtnUnDo", true},         {"BtnReDo", true},          {"TbtnProperty", true},
        {"TbtnNew", false},       {"TbtnOpen", false},       {"TbtnSave", false},        {"TbtnPrintPreview", false},
        {"TbtnPrint", false},     {"TbtnCheck", false},
    };
    // The command states are made again on every selection change; what is shown stays.
    for (const bool selected : {false, true}) {
        // Runs the item table once with nothing selected and once with everything selected.
        // UpdateCommandStates recomputes the commands each time, and no item's visibility may
        // change between the two passes.
        Check(selected ? Tool(*main).SelectAll() : Tool(*main).Select(nullptr, vecdraft::saDeselectAll));
        main->UpdateCommandStates(false);
        for (const Case& c : cases) {
            QAction* item = Item(*main, c.item);
            ASSERT_NE(item, nullptr) << c.item;
            EXPECT_EQ(item->isVisible(), c.shown) << c.item << (selected ? " with a selection" : "");
        }
    }
    // isVisibleTo is taken relative to the window, so the result does not depend on whether the
    // window itself is on screen.
    for (const char* hidden : {"labMainTitle", "PlRight", "MdiArea"})
        EXPECT_FALSE(Widget(*main, hidden)->isVisibleTo(main.get())) << hidden;
    for (const char* shown : {"LblToolTitle", "PlToolWorkArea", "SymbolToolVecdraft", "Notebook2"})
        EXPECT_TRUE(Widget(*main, shown)->isVisibleTo(main.get())) << shown;
    // The library pages in the work area's notebook, the user's library in front.
    const auto* notebook = qobject_cast<QStackedWidget*>(Widget(*main, "Notebook2"));
    // Four library pages, with index 2 (the user's library) current.
    ASSERT_EQ(notebook->count(), 4);
    EXPECT_EQ(notebook->currentIndex(), 2);
    // The buttons of the pages before it stand above the page, the others below.
    const int top = notebook->mapTo(main.get(), QPoint()).y();
    for (const auto& [button, above] : {std::pair{"BtnSelect8", true}, {"BtnSelect9", true}, {"BtnSelect10", true},
                                        {"BtnSelect11", false}})
        EXPECT_EQ(Widget(*main, button)->mapTo(main.get(), QPoint()).y() < top, above) << button;
    // The pages other than the current one, with the tree each holds. Being visible relative to
    // its page means each tree appears whenever its page is shown.
    const std::pair<int, const char*> pages[] = {{0, "tvCircuitClass"}, {1, "tvPartClass"}, {3, "TreeView1"}};
    // A moved page shows again with its page.
    for (const auto& [page, tree] : pages)
        EXPECT_TRUE(Widget(*main, tree)->isVisibleTo(notebook->widget(page))) << tree;
}

// The drawing bar shares the standard bar's row; the zoom bar opens the next row.
TEST_F(SymbolToolWindowTest, TheDrawingAndZoomBarsStandAtTheirPlacesInTheBarArea) {
    const auto main = Shown();
    Idle();
    const auto place = [&](const char* name) {
        const QWidget* bar = main->Frame()->ToolBar(QString::fromLatin1(name));
        return bar->mapTo(main.get(), QPoint());
    };
    const QPoint row = place("TbStandard");
    // At 180, unless the standard bar's own buttons need more: they are never cut off.
    const int standard = main->Frame()->ToolBar(QStringLiteral("TbStandard"))->sizeHint().width();
    EXPECT_EQ(place("TbDrawing"), row + QPoint(std::max(180, standard), 0));
    // Only x is fixed here, 200 from the row start; y is checked on the next line.
    EXPECT_EQ(place("TbZoom").x(), row.x() + 200);
    EXPECT_GT(place("TbZoom").y(), row.y()) << "the zoom bar starts the second row";
}

TEST_F(SymbolToolWindowTest, ClosingKeepsNothingAndLeavesTheBackupAlone) {
    // A backup with known text, so the test can show that closing neither deletes nor rewrites it.
    fs::create_directories(Home() / "Bak");
    std::ofstream(Home() / "Bak" / "Bak.zord") << "a backup";
    {
        const auto main = Shown();
        Idle();
        // close() returning true means the window accepted the close.
        EXPECT_TRUE(main->close());
    }
    // Freed before the checks so the checks see the state left after the settings are released as
    // well. They are recreated at the end with the same folder and file-history variant, restoring
    // the globals.
    FreeSettingsGlobals();
    for (const char* file : {"FormInfo.ini", "UserClipboard.dat", "FileHistory.txt"})
        EXPECT_FALSE(fs::exists(Home() / file)) << file;
    EXPECT_EQ(zor::test::FileText(Home() / "Bak" / "Bak.zord"), "a backup");
    CreateSettingsGlobals(Home(), variant::KeepsFileHistory());
}

TEST_F(SymbolToolWindowTest, OpenReplacesTheWorkAreasDrawingAndAMissingFileLeavesIt) {
    const auto main = Shown();
    Idle();
    vecdraft::IVecdraft& control = Tool(*main);
    // The saved file holds exactly this one rectangle.
    Check(control.SetCurrTool(u"RectangleTool"));
    Drag(*main->SymbolToolVecdraft(), {20, 20}, {60, 50});
    const QString saved = PathOf("one rectangle.zord");
    Check(control.SaveToFile(Wide(saved)));
    // A second rectangle, so that a successful load must bring the count from 2 back to 1.
    Check(control.SetCurrTool(u"RectangleTool"));
    Drag(*main->SymbolToolVecdraft(), {80, 20}, {120, 50});
    ASSERT_EQ(TopLevel(control).size(), 2u);
    // Snapshots of the title and of the File menu's texts with their hidden marks; no open may
    // change either.
    const QString title = main->windowTitle();
    QStringList fileMenu;
    for (QAction* item : main->Frame()->Menu(QStringLiteral("NFile"))->actions())
        fileMenu << item->text() + (item->isVisible() ? "" : " (hidden)");

    const QString damaged = PathOf("damaged.zord");
    // A file that exists but holds no drawing, to reach the damaged-file message rather than the
    // missing-file path.
    std::ofstream(Home() / "damaged.zord", std::ios::binary) << "no drawing at all";
    // Every case expects one element. The saved file loads its single rectangle, and the missing
    // and damaged files then leave that rectangle in place.
    const std::pair<QString, std::size_t> opens[] = {{saved, 1u}, {PathOf("missing.zord"), 1u}, {damaged, 1u}};
    for (const auto& [path, count] : opens) {
        SCOPED_TRACE(path.toStdString());
        // Queued as the file dialog's answer, which ActOpen consumes.
        files.answers.push_back(path);
        // Cleared for each case, so only this open's messages are compared.
        messages.texts.clear();
        main->Commands().Find(QStringLiteral("ActOpen"))->Execute();
        // Told in the program's language, naming the file.
        EXPECT_EQ(messages.texts, path == damaged ? QStringList{QStringLiteral("The file %1 cannot be opened: it is "
                                                                              "damaged or is not a drawing.")
                                                                   .arg(path)}
                                                  : QStringList{});
        EXPECT_EQ(TopLevel(control).size(), count);
        // Opening in the tool replaces the work area's drawing and never creates a drawing window.
        EXPECT_TRUE(main->DrawingWindows().isEmpty());
        EXPECT_EQ(main->windowTitle(), title);
        QStringList now;
        for (QAction* item : main->Frame()->Menu(QStringLiteral("NFile"))->actions())
            now << item->text() + (item->isVisible() ? "" : " (hidden)");
        EXPECT_EQ(now, fileMenu);
    }
}

TEST_F(SymbolToolWindowTest, NewElementsGetTheSymbolDefaultsAndKeepWhatTheUserEntered) {
    const auto main = Shown();
    Idle();
    vecdraft::IVecdraft& control = Tool(*main);
    // What the parts-list dialog's OK leaves after it added a column.
    main->CurrentPropertyNames()->Added << QStringLiteral("X");
    // Two connectors and a socket made by fixture helpers, then a rectangle drawn with the mouse.
    const auto c1 = Connector(control, 20), c2 = Connector(control, 40);
    const auto b1 = Socket(control, 100);
    Check(control.SetCurrTool(u"RectangleTool"));
    // Unchecked by hand so the next check can show that drawing the rectangle turns the select
    // tool back on.
    Item(*main, "TbtnSelect")->setChecked(false);
    Drag(*main->SymbolToolVecdraft(), {120, 120}, {160, 90});
    EXPECT_TRUE(Item(*main, "TbtnSelect")->isChecked()) << "the select tool came back";
    std::vector<com::ComPtr<vecdraft::IElement>> top = TopLevel(control);
    // Two connectors, the socket and the rectangle; the rectangle was created last, so it is at
    // the back.
    ASSERT_EQ(top.size(), 4u);
    const com::ComPtr<vecdraft::IElement> rectangle = top.back();

    // The two names every non-geometry element must list first.
    const QString connectorStart[] = {"Model_Id", "Series_Id"};
    // Codes are numbered per series: the connectors get C1 and C2, while the socket and the
    // rectangle share the B series as B1 and B2. Only the connectors lack the added X column.
    struct Case {
        const char* what;
        vecdraft::IElement* element;
        const char* code;
        QString name;
        const char* symbolId;
        bool hasX;
    } const cases[] = {
        {"first connector", c1.Get(), "C1", GPropertyConnectorName, "0", false},
        {"second connector", c2.Get(), "C2", GPropertyConnectorName, "0", false},
        {"socket", b1.Get(), "B1", "T-fitting", "X", true},
        {"rectangle", rectangle.Get(), "B2", "", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Code(*c.element), c.code);
        EXPECT_EQ(Value(*c.element, GPropertyName), c.name);
        EXPECT_EQ(Value(*c.element, GPropertySymbolID), c.symbolId);
        const QStringList names = PropertyNamesOf(*c.element);
        EXPECT_EQ(names.contains("X"), c.hasX) << names.join(", ").toStdString();
        // The rectangle is geometry, so the property-order and title checks apply only to the
        // connectors and the socket.
        if (KindOf(*c.element) == vecdraft::etGeometry)
            continue;
        ASSERT_GE(names.size(), 2);
        EXPECT_EQ(names.mid(0, 2), QStringList(std::begin(connectorStart), std::end(connectorStart)));
        for (const QString& hidden : {QStringLiteral("Model_Id"), QStringLiteral("Series_Id"), GPropertySymbolID})
            EXPECT_FALSE(IsTitle(*c.element, hidden)) << hidden.toStdString();
        EXPECT_TRUE(IsTitle(*c.element, GPropertyCode));
    }

    // Values the user entered survive undo and redo, and a paste.
    AddProperty(*PropertiesOf(*rectangle.Get()).Get(), GPropertyName, QStringLiteral("Tank"));
    // Values typed in by the user. The undo, redo and paste that follow must keep them.
    AddProperty(*PropertiesOf(*b1.Get()).Get(), GPropertyName, QStringLiteral("Tee"));
    // Undo removes the rectangle, leaving 3. Redo must bring it back with its old code B2 and its
    // entered name rather than fresh defaults.
    Check(control.Undo());
    ASSERT_EQ(TopLevel(control).size(), 3u);
    Check(control.Redo());
    top = TopLevel(control);
    ASSERT_EQ(top.size(), 4u);
    EXPECT_EQ(Code(*top.back().Get()), "B2");
    EXPECT_EQ(Value(*top.back().Get(), GPropertyName), "Tank");
    Check(control.Select(nullptr, vecdraft::saDeselectAll));
    // Only the socket is selected, so the paste adds exactly one element.
    Check(control.Select(b1.Get(), vecdraft::saSelect));
    Check(control.Copy());
    Check(control.Paste(com::VARIANT_FALSE));
    top = TopLevel(control);
    ASSERT_EQ(top.size(), 5u);
    // The pasted copy keeps B1 and the name Tee instead of receiving a new code. The name-list
    // check below therefore still counts only the four original elements.
    EXPECT_EQ(Code(*top.back().Get()), "B1");
    EXPECT_EQ(Value(*top.back().Get(), GPropertyName), "Tee");
    // One name-list entry for each element given its defaults.
    EXPECT_EQ(main->CurrentElementNames()->Entries().size(), 4u);
}

// A connector that came with properties of its own: only the columns the
// defaults add are kept out of the parts list.
TEST_F(SymbolToolWindowTest, AConnectorsOwnPropertiesKeepTheirColumns) {
    // The connector's properties are replaced by A, B and C, so the defaults are applied to
    // properties that came from elsewhere.
    const auto main = Shown();
    Idle();
    vecdraft::IVecdraft& control = Tool(*main);
    const auto connector = Connector(control, 20);
    const auto properties = PropertiesOf(*connector.Get());
    Check(properties->Clear());
    for (const char* name : {"A", "B", "C"})
        AddProperty(*properties.Get(), QString::fromLatin1(name), QStringLiteral("own"));
    TPropertyNameLists names;
    TElementNameList elementNames;
    // Called directly with empty name lists and with connectors not taking added names; it reports
    // that it applied the defaults.
    EXPECT_TRUE(ApplyElementDefaults(*connector.Get(), {.names = names, .elementNames = elementNames, .control = control,
                                                        .connectorTakesAddedNames = false}));
    // The connector's own properties stay columns, as do Name and Code. The three properties the
    // defaults added are not titles.
    for (const QString& own : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), GPropertyName,
                               GPropertyCode})
        EXPECT_TRUE(IsTitle(*connector.Get(), own)) << own.toStdString();
    for (const QString& added : {QStringLiteral("Model_Id"), QStringLiteral("Series_Id"), GPropertySymbolID})
        EXPECT_FALSE(IsTitle(*connector.Get(), added)) << added.toStdString();
}

TEST_F(SymbolToolWindowTest, UngroupIsOfferedForASingleSelectedSymbol) {
    const auto main = Shown();
    Idle();
    vecdraft::IVecdraft& control = Tool(*main);
    TCommand& ungroup = *main->Commands().Find(QStringLiteral("ActUnGroup"));
    main->Commands().UpdateAll();
    // With nothing selected, ungroup is disabled.
    EXPECT_FALSE(ungroup.Enabled);
    // A separate drawing form used only to produce the serialized rectangle data that is dropped
    // as a symbol.
    TFrmDrawCAD scratch;
    io::MemoryStream data;
    RectangleData(scratch, true, data);
    // Dropped as etElement, so the control holds a symbol rather than plain geometry.
    const auto symbol = Drop(control, data, vecdraft::etElement, nullptr);
    ASSERT_EQ(KindOf(*symbol.Get()), vecdraft::etElement);
    Check(control.Select(nullptr, vecdraft::saDeselectAll));
    Check(control.Select(symbol.Get(), vecdraft::saSelect));
    // Enabled is only recomputed by UpdateAll, so it is called again after the selection changes.
    main->Commands().UpdateAll();
    EXPECT_TRUE(ungroup.Enabled);
}

TEST_F(SymbolToolWindowTest, ConnectionPointsClickedOntoARectangleAreKept) {
    const auto main = Shown();
    Idle();
    TDrawingHost& host = *main->SymbolToolVecdraft();
    // Chosen through the toolbar button, as a user would, rather than through SetCurrTool.
    Item(*main, "TbtnRectangle")->trigger();
    Drag(host, {40, 40}, {120, 100});
    const auto top = TopLevel(Tool(*main));
    ASSERT_EQ(top.size(), 1u);
    // Chosen again for each point, as the user clicks the button before each.
    for (const QPointF at : {QPointF(40, 70), QPointF(120, 70)}) {
        // The button is triggered again before each click.
        Item(*main, "TbtnConectionPoint")->trigger();
        // A zero-length drag is a click. The rectangle spans 40..120 by 40..100, so (40, 70) and
        // (120, 70) are the midpoints of its left and right edges.
        Drag(host, at, at);
        Idle();
    }
    com::ComPtr<vecdraft::IPoints> points;
    // Both clicks must have become connection points of the rectangle, not separate elements.
    Check(top.front()->get_ConnectionPoints(points.Put()));
    std::int32_t count = 0;
    Check(points->get_Count(&count));
    EXPECT_EQ(count, 2);
}

// The parts class tree over a copy of the starter library with classes of
// the test's own.
TEST_F(SymbolToolWindowTest, APartsTreeRebuiltInAnotherLanguageShowsTheChosenNodesPlace) {
    {
        // A unique connection name, so addDatabase cannot clash with another open connection.
        const QString connection = QUuid::createUuid().toString(QUuid::Id128);
        {
            // The database and the query live in an inner scope so that no QSqlDatabase object
            // exists when removeDatabase runs.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(QString::fromStdString((Home() / "Data" / "PartsLib.sqlite").string()));
            ASSERT_TRUE(db.open());
            QSqlQuery query(db);
            // One class row, P2, whose three name levels become three nested nodes in each
            // language.
            ASSERT_TRUE(query.exec(QStringLiteral(
                "INSERT INTO CLASS_DB (id, CLASS_ID, NAME_ALL_English_1, NAME_ALL_English_2, NAME_ALL_English_3, "
                "NAME_ALL_German_1, NAME_ALL_German_2, NAME_ALL_German_3) "
                "VALUES (2, 'P2', 'Valves', 'Directional', '5/2', 'Ventile', 'Wege', '5/2-Wege')")));
        }
        QSqlDatabase::removeDatabase(connection);
    }
    // The global language is saved here and restored right after the German rebuild.
    const QString language = GLanguageName;
    GLanguageName = QStringLiteral("English");
    const auto main = ShownWithLibrary();
    TLibraryPanes& panes = Panes(*main);
    QTreeWidget& tree = *panes.tvPartClass;
    // Depth first: the starter's class, then the three nested names of one row.
    const auto texts = [&tree] {
        // Each node is shown as its text and its class id, for example "Valves=P2".
        QStringList shown;
        for (QTreeWidgetItemIterator it(&tree); *it; ++it)
            shown << (*it)->text(0) + '=' + (*it)->data(0, Qt::UserRole).toString();
        return shown;
    };
    // mid(1) skips the starter library's own class at index 0.
    ASSERT_EQ(texts().mid(1), QStringList({"Valves=P2", "Directional=P2", "5/2=P2"}));
    // Choosing the starter class fills lvParts through the tree's signal.
    tree.setCurrentItem(tree.topLevelItem(0));
    const int parts = panes.lvParts->model() ? panes.lvParts->model()->rowCount() : 0;
    EXPECT_GT(parts, 0) << "the starter class lists its parts";
    {
        // The nested node chosen, the list still showing the first class's parts.
        const QSignalBlocker quiet(&tree);
        // Signals are blocked, so choosing the nested node does not reload the parts list.
        tree.setCurrentItem(ItemAt(tree, 3));
    }
    // Collapsed, so any expansion after the rebuild must come from the rebuild itself.
    tree.collapseAll();

    GLanguageName = QStringLiteral("German");
    // Rebuilt with German names. Index 3 must again be the chosen node, now 5/2-Wege, with its
    // ancestors expanded and the parts list unchanged.
    main->RebuildPartClassTree();
    GLanguageName = language;
    EXPECT_EQ(texts().mid(1), QStringList({"Ventile=P2", "Wege=P2", "5/2-Wege=P2"}));
    QTreeWidgetItem* chosen = ItemAt(tree, 3);
    ASSERT_NE(chosen, nullptr);
    EXPECT_TRUE(chosen->parent()->isExpanded());
    EXPECT_TRUE(chosen->parent()->parent()->isExpanded());
    EXPECT_EQ(panes.lvParts->model() ? panes.lvParts->model()->rowCount() : 0, parts) << "the parts list stays";
}

TEST_F(SymbolToolWindowTest, ALibrarySymbolIsDraggedIntoTheWorkAreaUntilAPreviewIsShown) {
    const auto main = ShownWithLibrary();
    TLibraryPanes& panes = Panes(*main);
    vecdraft::IVecdraft& control = Tool(*main);
    // Choosing class C111 fills ListView1 with that class's symbols.
    panes.TreeView1->setCurrentItem(Node(panes.TreeView1, QStringLiteral("C111")));
    QListWidgetItem* item = nullptr;
    for (int i = 0; i < panes.ListView1->count() && !item; ++i)
        if (panes.ListView1->item(i)->text() == QStringLiteral("Double-acting cylinder"))
            item = panes.ListView1->item(i);
    ASSERT_TRUE(item);
    // The drag follows a fixed path, ending at the centre of the work area's view after starting
    // 20 left of it and 10 above it.
    auto runner = std::make_shared<dragdrop::test::ScriptedDragRunner>();
    runner->Target = main->SymbolToolVecdraft()->View();
    const QPoint centre = runner->Target->rect().center();
    runner->Path = {centre - QPoint(20, 10), centre};
    panes.SetDragRunner(runner);
    // A name the parts-list dialog renamed reaches the dropped symbol.
    main->CurrentPropertyNames()->Renamed << QStringLiteral("Series_Id") << QStringLiteral("Series");

    // The symbols among the top-level elements; their connection points bring connectors.
    const auto symbols = [&control] {
        // Only etElement entries count. The connectors brought by the symbol's connection points
        // are also top level.
        std::vector<com::ComPtr<vecdraft::IElement>> found;
        for (auto& element : TopLevel(control))
            if (KindOf(*element.Get()) == vecdraft::etElement)
                found.push_back(element);
        return found;
    };
    EXPECT_TRUE(panes.ListView1Drag(item));
    ASSERT_EQ(symbols().size(), 1u);
    const auto symbol = symbols().front();
    // The first symbol is coded A1 and keeps its library id. Series_Id arrives under the name the
    // dialog gave it.
    EXPECT_EQ(Code(*symbol.Get()), "A1");
    EXPECT_EQ(Value(*symbol.Get(), GPropertySymbolID), "CYL-DA");
    EXPECT_TRUE(PropertyNamesOf(*symbol.Get()).contains(QStringLiteral("Series")));

    // The preview, not offered in the tool, stops drags; leaving it lets them go again.
    ASSERT_TRUE(main->Commands().Find(QStringLiteral("ActPreview"))->Execute());
    EXPECT_TRUE(main->Preview());
    // While the preview is shown the drag is refused and adds nothing.
    EXPECT_FALSE(panes.ListView1Drag(item));
    EXPECT_EQ(symbols().size(), 1u);
    ASSERT_TRUE(main->Commands().Find(QStringLiteral("ActClose"))->Execute());
    EXPECT_FALSE(main->Preview());
    // After ActClose leaves the preview, a drag works again and a second symbol is added.
    EXPECT_TRUE(panes.ListView1Drag(item));
    EXPECT_EQ(symbols().size(), 2u);
}

// The parts-list dialog's OK leaves its column in the program's lists.
TEST_F(SymbolToolWindowTest, APartsListColumnAddedWithNoDrawingWindowReachesTheNextNewElement) {
    const auto main = Shown();
    Idle();
    vecdraft::IVecdraft& control = Tool(*main);
    Socket(control, 60); // a parts list needs something to list
    com::ComPtr<vecdraft::IGridElement> grid;
    Check(control.DrawElementListGrid({50, 250, 0}, grid.Put()));
    // The grid is viewed as an element so that it can be selected; ActProperty on it opens the
    // parts-list dialog.
    const com::ComPtr<vecdraft::IElement> table = grid.As<vecdraft::IElement>();
    ASSERT_TRUE(table);
    Check(control.Select(nullptr, vecdraft::saDeselectAll));
    Check(control.Select(table.Get(), vecdraft::saSelect));
    // Runs in place of the dialog's modal loop. It adds X both to the added names and to the check
    // list, then clicks OK.
    dialogs.actions[QStringLiteral("FrmPartList")] = [](QDialog& dialog) {
        auto& form = dynamic_cast<TFrmPartList&>(dialog);
        form.AddedNames()->append(QStringLiteral("X"));
        new QListWidgetItem(QStringLiteral("X"), form.CheckListBox1);
        form.BtnOk->click();
        return int(QDialog::Accepted);
    };
    // The precondition this test rests on: the column is added while no drawing window exists.
    ASSERT_TRUE(main->DrawingWindows().isEmpty());
    EXPECT_TRUE(main->Commands().Find(QStringLiteral("ActProperty"))->Execute());
    EXPECT_TRUE(dialogs.shown.contains(QStringLiteral("FrmPartList")));
    // OK left exactly X in the program's added names.
    EXPECT_EQ(main->CurrentPropertyNames()->Added, QStringList{QStringLiteral("X")});
    // A socket created after the dialog takes the column; a connector does not.
    const auto socket = Socket(control, 100);
    const auto connector = Connector(control, 20);
    EXPECT_TRUE(PropertyNamesOf(*socket.Get()).contains(QStringLiteral("X")));
    EXPECT_FALSE(PropertyNamesOf(*connector.Get()).contains(QStringLiteral("X")));
}

} // namespace
} // namespace zor::app::test
