#include "SymbolWindow.h"

#include "EditCommands.h"
#include "ElementDefaults.h"
#include "LibraryPanes.h"
#include "MainFrame.h"
#include "UserLibDragDrop.h"
#include "UserLibPane.h"

#include "ini/IniFile.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

namespace zor::app {

namespace {

// The work area in the drawing area's place: the drawing, and beside it the
// frame's library notebook under its page buttons. The library panes move
// into the notebook's pages at show.
void LayOutToolWorkArea(QWidget& area, QMdiArea& mdi) {
    auto* splitter = qobject_cast<QSplitter*>(mdi.parentWidget());
    if (splitter)
        splitter->insertWidget(0, &area);
    mdi.hide();
    auto* row = new QHBoxLayout(&area);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(area.findChild<QWidget*>(QStringLiteral("SymbolToolVecdraft")), 1);
    QWidget* library = area.findChild<QWidget*>(QStringLiteral("PlToolLibrary"));
    library->setFixedWidth(260);
    row->addWidget(library);
    area.show();
}

// A page of the library panel moved into the work area's pane: its place in
// the panel is kept by an empty page, and the page is shown again, as a
// hidden page of a stack would stay hidden.
void MoveLibraryPage(QStackedWidget& from, int index, QWidget& to) {
    QWidget* page = from.widget(index);
    if (!page)
        return;
    from.insertWidget(index, new QWidget(&from));
    from.removeWidget(page);
    QLayout* column = to.layout();
    if (!column) {
        column = new QVBoxLayout(&to);
        column->setContentsMargins(0, 0, 0, 0);
    }
    column->addWidget(page);
    page->show();
}

// The bar area places each bar right after the one before it in its row, so
// a bar is set at a left position through what comes before it: before, the
// first bar of the row, is made as wide; without one, the bar gets an empty
// lead as wide.
void PlaceToolBar(QMainWindow& window, QToolBar* before, QToolBar& bar, int left) {
    if (before) {
        before->setMinimumWidth(left);
        return;
    }
    const QString name = bar.objectName() + QStringLiteral("Lead");
    if (window.findChild<QToolBar*>(name))
        return;
    auto* lead = new QToolBar(&window);
    lead->setObjectName(name);
    lead->setMovable(false);
    lead->setFixedWidth(left);
    lead->setStyleSheet(QStringLiteral("QToolBar { border: none; background: transparent; }"));
    lead->toggleViewAction()->setVisible(false);
    window.insertToolBar(&bar, lead);
}

} // namespace

void TSymbolWindow::FormCreate() {
    // Only the exact text "1" offers the database editor.
    const std::string editor =
        ini::IniFile(main_.DataFolder() / "Version.ini").ReadString("Version", "EditorVisible", "1");
    main_.CreateMainForm(editor == "1");
    LayOutToolWorkArea(*main_.PlToolWorkArea(), *main_.MdiArea());
    TMainFrame& frame = *main_.Frame();
    // The tool's own title in the title bar, where the drawing program's goes.
    QLabel* title = frame.Label(QStringLiteral("LblToolTitle"));
    const QLabel* mainTitle = frame.Label(QStringLiteral("labMainTitle"));
    title->setStyleSheet(mainTitle->styleSheet());
    title->setText(main_.Title());
    // The language sizes the main title to its own, shorter text: the
    // tool's title takes only its place and is sized to the whole title.
    title->move(mainTitle->pos());
    title->ensurePolished();
    title->adjustSize();
    title->show();
    title->raise();

    TDrawingHost& tool = *main_.SymbolToolVecdraft();
    vecdraft::TVecdraftEvents& events = tool.Events();
    events.OnElementAfterAdd = GuardedCallback<vecdraft::IElement*>([this](vecdraft::IElement* element) {
        if (element)
            ElementAfterAdd(*element);
    });
    events.OnViewMouseMove = GuardedCallback<std::int32_t, std::int32_t, std::int32_t, double, double, double>(
        [&frame](std::int32_t, std::int32_t, std::int32_t, double x, double y, double) {
            frame.Label(QStringLiteral("lblCoordinate"))->setText(QString::asprintf("X:%f Y:%f", x, y));
        });
    events.OnViewChanged = GuardedCallback<double, double, double, double, double, double>(
        [this, &tool](double, double, double, double, double, double) { main_.ShowScaleOf(tool.Checked()); });
}

// Every new element of the work area's drawing gets the symbol defaults
// under the program's own lists, which exist from show on.
void TSymbolWindow::ElementAfterAdd(vecdraft::IElement& element) {
    if (!globalNames_)
        return;
    if (ApplyElementDefaults(element, {.names = *globalNames_,
                                       .elementNames = *globalElementNames_,
                                       .control = main_.SymbolToolVecdraft()->Checked(),
                                       .library = main_.DMSymbol(),
                                       .connectorTakesAddedNames = false}))
        main_.ReturnSelectTool();
}

void TSymbolWindow::FormShow() {
    TMainFrame& frame = *main_.Frame();
    // The user library is kept in this program: folders and entries are edited here.
    main_.SetUserLibEditable(true);
    main_.RebuildUserLibTree();
    // The tool offers what drawing a symbol needs, and no files of its own.
    frame.Label(QStringLiteral("labMainTitle"))->hide();
    frame.PlRight()->hide();
    // The drawing tools close up to the shortened standard bar; the zoom bar starts its row.
    PlaceToolBar(main_, frame.ToolBar(QStringLiteral("TbStandard")), *frame.ToolBar(QStringLiteral("TbDrawing")), 180);
    PlaceToolBar(main_, nullptr, *frame.ToolBar(QStringLiteral("TbZoom")), 200);

    if (!main_.LibraryPanes())
        main_.SetLibraryPanes(new TLibraryPanes(main_, frame));
    QStackedWidget& notebook = *frame.Notebook2();
    if (QWidget* parts = notebook.findChild<QWidget*>(QStringLiteral("PartsPage"))) {
        notebook.removeWidget(parts);
        notebook.insertWidget(1, parts);
    }
    QStackedWidget& panel = *frame.Notebook1();
    const auto pane = [&notebook](const char* name) { return notebook.findChild<QWidget*>(QString::fromLatin1(name)); };
    // Highest index first, so the panel's other indexes stay.
    MoveLibraryPage(panel, 6, *pane("pnlUsersLib"));
    MoveLibraryPage(panel, 4, *pane("pnlCircuitLib"));
    MoveLibraryPage(panel, 0, *pane("pnlSymbolLib"));
    frame.BtnSelect8Click(2);
    if (QAction* point = frame.Action(QStringLiteral("TbtnConectionPoint")))
        point->setVisible(true);
    RestoreToolBars();
    globalNames_ = std::make_unique<TPropertyNameLists>();
    globalElementNames_ = std::make_unique<TElementNameList>();
    if (TEditCommands* edit = main_.EditCommands())
        edit->ApplySpanLineType();
    TLibraryPanes& panes = *main_.LibraryPanes();
    for (QListView* list : {static_cast<QListView*>(panes.ListView1), panes.lvParts, panes.lvCircuit}) {
        list->setResizeMode(QListView::Adjust);
        list->setGridSize(list == panes.lvCircuit ? QSize(160, 160) : QSize(72, 92));
    }
    if (auto* userList = main_.findChild<QListView*>(QStringLiteral("LvUserLib")))
        userList->setGridSize(QSize(72, 92));
    Check(main_.SymbolToolVecdraft()->Checked().put_ZoomFactor(std::sqrt(2.0)));
    main_.SetUpClipboardPage();
    panes.LoadSymbolClassTree();
    if (panes.TreeView1->topLevelItemCount() > 0)
        panes.TreeView1Change(panes.TreeView1->topLevelItem(0));
    if (TEditCommands* edit = main_.EditCommands())
        edit->UpdateSpanLineButtons();
    panes.LoadCircuitClassTree();
    if (TUserLibPane* userLib = main_.UserLib())
        userLib->TakeDrops(*main_.UserLibDragDrop());
    panes.LoadPartClassTree();
    panes.SetModelGridColWidths();
    main_.RepaintFrame();
}

// Each View > ToolBar item is checked by its bar's visibility; the bars keep
// their design layout.
void TSymbolWindow::RestoreToolBars() {
    static constexpr const char* kBars[][2] = {
        {"actToolBarStandard", "TbStandard"},   {"actToolBarDrawing", "TbDrawing"}, {"actToolBarZoom", "TbZoom"},
        {"actToolBarRotate", "TbRotate"},       {"actToolBarAlignment", "TbAlignment"}, {"actToolBarNudge", "TbNudge"},
        {"actToolBarLayout", "TbLayout"},       {"actToolBarStruceure", "TbStruceure"}, {"actToolBarSnap", "TbSnap"}};
    TMainFrame& frame = *main_.Frame();
    for (const auto& [action, bar] : kBars) {
        QToolBar* toolBar = frame.ToolBar(QString::fromLatin1(bar));
        if (TCommand* command = main_.Commands().Find(QString::fromLatin1(action)))
            command->SetChecked(toolBar && toolBar->isVisibleTo(&main_));
        else if (QAction* item = frame.Action(QString::fromLatin1(action)))
            item->setChecked(toolBar && toolBar->isVisibleTo(&main_));
    }
}

} // namespace zor::app
