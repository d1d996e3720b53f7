/*
 * Builds the two context menus from the frame places and the commands' entries, and recomputes
 * their states each time one opens. CreateContextMenus makes PopupMenu1 and PopupMenu2, then walks
 * ContextEntries in order. An entry that another entry names as its parent becomes a submenu; any
 * other entry becomes an action, or a separator when it has no caption. Each item is recorded in
 * contextItems_ under its object name. PopupMenu1 opens on each drawing window's view once
 * AttachDrawingWindow has run for it, and PopupMenu2 opens on the Vecdraft1 host's view.
 * CreateContextMenus must therefore run before any AttachDrawingWindow call, since that connects
 * to popupMenu1_.
 */
#include "EditCommands.h"

#include "CommandWorkspace.h"
#include "Commands.h"
#include "IDrawing.h"
#include "SelectionAccess.h"

#include "language/LanguageFile.h"
#include "language/LanguageForm.h"
#include "language/LanguageStrings.h"
#include "settings/CADInfo.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>

#include <algorithm>
#include <iterator>

namespace zor::app {

namespace {

// The context menus' own places, between the commands' items: a parent that
// other entries name is a submenu; an item without a caption is a separator.
constexpr TFramePlace kContextFrame[] = {
    {"PopupMenu1", 20, "NPrevActionBreakLine", ""},       {"PopupMenu1", 50, "NInsert1", "Insert", ipWithNone},
    {"PopupMenu1", 100, "NRightMenuBreak1", ""},          {"NRightMenuShpae", 60, "NRightMenuShapeBreak", ""},
    {"NRightMenuShpae", 100, "NRightMenuOrderBreak", ""}, {"PopupMenu1", 170, "NRightMenuBreak2", ""},
};

} // namespace

// The same static table ContextEntries places the entries around, with no copy made.
std::span<const TFramePlace> TEditCommands::ContextFrame() {
    return kContextFrame;
}

namespace {

const std::vector<TMenuEntry>& ContextEntries() {
    // Built once, on first use: PopupMenu1's entries first, then PopupMenu2's, each in the order
    // PlacedEntries gives for its root. CreateContextMenus looks each parent up among the menus
    // made so far, so a submenu's entry has to come before the entries it holds.
    static const std::vector<TMenuEntry> entries = [] {
        std::vector<TMenuEntry> all = PlacedEntries(kContextFrame, "PopupMenu1");
        std::ranges::copy(PlacedEntries(kContextFrame, "PopupMenu2"), std::back_inserter(all));
        return all;
    }();
    return entries;
}

// True when any entry names this one as its parent. It scans every entry on each call.
bool IsParent(const char* name) {
    for (const TMenuEntry& entry : ContextEntries())
        if (QLatin1StringView(entry.parent) == QLatin1StringView(name))
            return true;
    return false;
}

} // namespace

void TEditCommands::CreateContextMenus() {
    // Maps object names to menus. It starts with the two roots and gains each submenu as it is
    // made, so later entries can find it as their parent.
    QHash<QString, QMenu*> menus;
    for (const char* name : {"PopupMenu1", "PopupMenu2"}) {
        auto* menu = new QMenu(&main_.Window());
        menu->setObjectName(QString::fromLatin1(name));
        menus.insert(menu->objectName(), menu);
    }
    popupMenu1_ = menus.value(QStringLiteral("PopupMenu1"));
    popupMenu2_ = menus.value(QStringLiteral("PopupMenu2"));
    for (const TMenuEntry& entry : ContextEntries()) {
        // The parent has to be either a root or a submenu made by an earlier entry.
        QMenu* parent = menus.value(QString::fromLatin1(entry.parent));
        const QString name = QString::fromLatin1(entry.name);
        const QString caption = QString::fromUtf8(entry.caption);
        QAction* item = nullptr;
        if (IsParent(entry.name)) {
            QMenu* menu = parent->addMenu(caption);
            menu->setObjectName(name);
            menus.insert(name, menu);
            // A submenu's item is its menuAction, so hiding or retitling that item acts on the
            // whole submenu.
            item = menu->menuAction();
        } else {
            // Separators are named and recorded too, so they can be hidden with their neighbours,
            // as NPrevActionBreakLine is in PopupMenu1Popup.
            item = caption.isEmpty() ? parent->addSeparator() : parent->addAction(caption);
            item->setParent(parent);
            item->setCheckable(entry.checkable);
        }
        item->setObjectName(name);
        contextItems_.insert(name, item);
    }
    // Runs only after every item exists and has its object name, so the language file reaches all
    // of them.
    LoadComponentLanguage(&main_.Window(), popupMenu1_, TLanguageFile::Open(GLanguageName));
    LoadComponentLanguage(&main_.Window(), popupMenu2_, TLanguageFile::Open(GLanguageName));
    // Neither menu's states are kept current between openings; they are recomputed just before
    // each one shows.
    connect(popupMenu1_, &QMenu::aboutToShow, this, [this] { Guarded([this] { PopupMenu1Popup(); }); });
    connect(popupMenu2_, &QMenu::aboutToShow, this, [this] { Guarded([this] { PopupMenu2Popup(); }); });
    // Opening the labels submenu runs actLabels first. Both that submenu and that command have to
    // exist, since neither lookup is checked.
    connect(menus.value(QStringLiteral("NRightMenuLables")), &QMenu::aboutToShow, this,
            [this] { main_.Commands().Find(QStringLiteral("actLabels"))->Execute(); });
    // The Vecdraft1 host gets PopupMenu2, but only if it and its view already exist when the menus
    // are created.
    if (TDrawingHost* clipboard = main_.Vecdraft1(); clipboard && clipboard->View()) {
        QWidget* view = clipboard->View();
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, popupMenu2_,
                [this, view](const QPoint& pos) { popupMenu2_->popup(view->mapToGlobal(pos)); });
    }
    // The previous tool's item runs whichever tool it stands for when clicked.
    Command("ActPreviousTool").OnExecute = [this] {
        // Null until a tool other than the select or connector-line tool has been chosen; until
        // then the item does nothing.
        if (previousTool_)
            previousTool_->Execute();
    };
}

void TEditCommands::AttachDrawingWindow(IDrawing& window) {
    QWidget* view = window.Host().View();
    // A view already set to CustomContextMenu counts as attached, so activating the same window
    // again adds no second connection.
    if (!view || view->contextMenuPolicy() == Qt::CustomContextMenu)
        return;
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // The window's own handler, when it has one, is the one that recomputes the states.
    vecdraft::TVecdraftEvents& events = window.Host().Events();
    if (!events.OnSelectionChange)
        events.OnSelectionChange = [this] { Guarded([this] { UpdateCommandStates(false); }); };
    // The connection is tied to popupMenu1_, so it ends when that menu is destroyed.
    connect(view, &QWidget::customContextMenuRequested, popupMenu1_,
            [this, view](const QPoint& pos) { popupMenu1_->popup(view->mapToGlobal(pos)); });
}

void TEditCommands::PopupMenu1Popup() {
    QAction* previous = Item(QStringLiteral("NPrevAction"));
    const bool hasPrevious = previousTool_ != nullptr;
    // The previous-tool item and its separator show or hide together.
    previous->setVisible(hasPrevious);
    Item(QStringLiteral("NPrevActionBreakLine"))->setVisible(hasPrevious);
    if (hasPrevious) {
        previous->setText(previousTool_->Caption);
        const auto& items = previousTool_->Items();
        // The icon is blank when the tool command has no items or its first item is null.
        previous->setIcon(items.empty() || !items.front() ? QIcon() : items.front()->icon());
    }
    vecdraft::IVecdraft* control = CurrentControl();
    // The label checks follow the first selected element only. With nothing selected, they keep
    // whatever marks they last had.
    if (SelectionCount(control) > 0) {
        com::ComPtr<vecdraft::IElement> first = ItemOf(*SelectionOf(*control).Get(), 0);
        for (const char* name : {"NLabelName", "NLabelModel", "NLabelCode"})
            Item(QString::fromLatin1(name))->setChecked(IsLabel(*first.Get(), LabelProperty(name)));
        com::VARIANT_BOOL code = com::VARIANT_FALSE;
        Check(first->get_BConnectorCode(&code));
        Item(QStringLiteral("NLabelConnectorCode"))->setChecked(code != com::VARIANT_FALSE);
    }
    // True for drawing, since this menu only opens on a drawing window's view.
    UpdateRuledStates(true);
}

void TEditCommands::UpdateRuledStates(bool drawing, bool change, bool clipboard, bool tool) {
    // Paste is offered whenever the clipboard holds a picture: the engine's copy puts one beside its elements.
    const QMimeData* data = QApplication::clipboard()->mimeData();
    // Refreshed on every call, whatever the flags say.
    picture_ = data && data->hasImage();
    FindState(drawing);
    // The settings are read on a change, not at each idle update.
    if (change)
        state_.codes = TCADInfo(main_.DataFolder()).GetShowConnectorCodeType() == 0;
    if (clipboard) {
        TDrawingHost* page = main_.Vecdraft1();
        // True only on a drawing, and only when the Vecdraft1 page has a selection.
        state_.clipboard = drawing && page && SelectionCount(page->Control()) > 0;
    }
    if (tool) {
        TDrawingHost* work = main_.SymbolToolVecdraft();
        // True when there is no symbol-tool host at all, or when that host has a selection.
        state_.toolSelection = !work || SelectionCount(work->Control()) > 0;
    }
    ApplyRules(change);
}

// Without a drawing window the commands have no control to act on, the
// page's own items included: they are offered only beside one.
void TEditCommands::PopupMenu2Popup() {
    // Leaves the settings unread, recomputes the clipboard state and leaves tool at its default.
    UpdateRuledStates(CurrentControl() != nullptr, false, true);
}

} // namespace zor::app
