#include "EditCommands.h"
#include "FrmMain.h"
#include "LibraryPanes.h"
#include "MainFrame.h"
#include "UserLibDragDrop.h"
#include "UserLibPane.h"

#include "language/ElementNameList.h"
#include "language/PropertyNames.h"

#include <QAction>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QStackedWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

namespace zor::app {

namespace {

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

void TFrmMain::FormShow() {
    // The user library is kept in this program: folders and entries are edited here.
    SetUserLibEditable(true);
    RebuildUserLibTree();
    // The tool offers what drawing a symbol needs, and no files of its own.
    frame_->Label(QStringLiteral("labMainTitle"))->hide();
    frame_->PlRight()->hide();
    // The drawing tools close up to the shortened standard bar; the zoom bar starts its row.
    PlaceToolBar(*this, frame_->ToolBar(QStringLiteral("TbStandard")), *frame_->ToolBar(QStringLiteral("TbDrawing")), 180);
    PlaceToolBar(*this, nullptr, *frame_->ToolBar(QStringLiteral("TbZoom")), 200);

    if (!libraryPanes_)
        libraryPanes_ = new TLibraryPanes(*this, *frame_);
    QStackedWidget& notebook = *frame_->Notebook2();
    if (QWidget* parts = notebook.findChild<QWidget*>(QStringLiteral("PartsPage"))) {
        notebook.removeWidget(parts);
        notebook.insertWidget(1, parts);
    }
    QStackedWidget& panel = *frame_->Notebook1();
    const auto pane = [&notebook](const char* name) { return notebook.findChild<QWidget*>(QString::fromLatin1(name)); };
    // Highest index first, so the panel's other indexes stay.
    MoveLibraryPage(panel, 6, *pane("pnlUsersLib"));
    MoveLibraryPage(panel, 4, *pane("pnlCircuitLib"));
    MoveLibraryPage(panel, 0, *pane("pnlSymbolLib"));
    frame_->BtnSelect8Click(2);
    if (QAction* point = frame_->Action(QStringLiteral("TbtnConectionPoint")))
        point->setVisible(true);
    RestoreToolBars();
    globalNames_ = std::make_unique<TPropertyNameLists>();
    globalElementNames_ = std::make_unique<TElementNameList>();
    if (editCommands_)
        editCommands_->ApplySpanLineType();
    TLibraryPanes& panes = *libraryPanes_;
    for (QListView* list : {static_cast<QListView*>(panes.ListView1), panes.lvParts, panes.lvCircuit}) {
        list->setResizeMode(QListView::Adjust);
        list->setGridSize(list == panes.lvCircuit ? QSize(160, 160) : QSize(72, 92));
    }
    if (auto* userList = findChild<QListView*>(QStringLiteral("LvUserLib")))
        userList->setGridSize(QSize(72, 92));
    Check(toolHost_->Checked().put_ZoomFactor(std::sqrt(2.0)));
    SetUpClipboardPage();
    panes.LoadSymbolClassTree();
    if (panes.TreeView1->topLevelItemCount() > 0)
        panes.TreeView1Change(panes.TreeView1->topLevelItem(0));
    if (editCommands_)
        editCommands_->UpdateSpanLineButtons();
    panes.LoadCircuitClassTree();
    if (userLib_)
        userLib_->TakeDrops(*userLibDragDrop_);
    panes.LoadPartClassTree();
    panes.SetModelGridColWidths();
    RepaintFrame();
}

// Each View > ToolBar item is checked by its bar's visibility; the bars keep
// their design layout.
void TFrmMain::RestoreToolBars() {
    static constexpr const char* kBars[][2] = {
        {"actToolBarStandard", "TbStandard"},   {"actToolBarDrawing", "TbDrawing"}, {"actToolBarZoom", "TbZoom"},
        {"actToolBarRotate", "TbRotate"},       {"actToolBarAlignment", "TbAlignment"}, {"actToolBarNudge", "TbNudge"},
        {"actToolBarLayout", "TbLayout"},       {"actToolBarStruceure", "TbStruceure"}, {"actToolBarSnap", "TbSnap"}};
    for (const auto& [action, bar] : kBars) {
        QToolBar* toolBar = frame_->ToolBar(QString::fromLatin1(bar));
        if (TCommand* command = commands_->Find(QString::fromLatin1(action)))
            command->SetChecked(toolBar && toolBar->isVisibleTo(this));
        else if (QAction* item = frame_->Action(QString::fromLatin1(action)))
            item->setChecked(toolBar && toolBar->isVisibleTo(this));
    }
}

} // namespace zor::app
