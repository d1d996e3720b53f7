/*
 * Turns what a user can reach in the main window into walk steps and runs them. Pick rolls 0 to 99
 * and tries the kind of step whose band holds the roll, repeating up to 30 times while that kind
 * has nothing to offer. Run dispatches on the verb; a step names its control by object name or
 * list index, so the control is looked up again when the step runs and the step fails if it is
 * gone.
 */
#include "WalkActions.h"

#include "WalkAnswers.h"
#include "WalkDrawings.h"
#include "WalkInput.h"
#include "WalkLibraryDrag.h"
#include "WalkRandom.h"

#include "EditCommands.h"
#include "FrmMain.h"
#include "MainFrame.h"
#include "MainMenuTable.h"

#include "skin/ChildrenOfType.h"
#include "skin/SkinButton.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <set>

namespace zor::app::walk {

namespace {

// Tool bar items IsDrawingTool accepts; only these may be picked with Shift held.
const char* const kDrawingTools[] = {"TbtnSelect", "TbtnLine",  "TbtnRectangle", "TbtnEllipse", "TbtnTriangle", "ToolButton1",
                                     "ToolButton2", "TbtnArc", "TbtnArrow", "TbtnText", "TbtnImage"};

bool IsDrawingTool(const QString& name) {
    return std::any_of(std::begin(kDrawingTools), std::end(kDrawingTools),
                       [&](const char* tool) { return name == QLatin1StringView(tool); });
}

// The first menu the action sits in; nullptr when it sits in no menu, as a top-level menu's own
// action in the menu bar does, which ends the climb in MenusAbove.
QMenu* MenuOf(const QAction* item) {
    for (QObject* object : item->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(object))
            return menu;
    return nullptr;
}

// The menus above the item, the outermost first.
QList<QMenu*> MenusAbove(const QAction* item) {
    QList<QMenu*> menus;
    // Climbs through each menu's own action; prepending puts the outermost first, so an item in
    // File > Export gives File then Export, and the contains check stops at a menu reached twice.
    for (QMenu* menu = MenuOf(item); menu && !menus.contains(menu); menu = MenuOf(menu->menuAction()))
        menus.prepend(menu);
    return menus;
}

QAction* WindowItem(TFrmMain& main, const TWalkStep& step) {
    // A two-word step names a list and an index; any first word but "window" reads the recent
    // files.
    const QList<QAction*>& items = step.Word(0) == u"window" ? main.WindowMenuItems() : main.RecentFileItems();
    const int index = step.Word(1).toInt();
    // An index outside the list gives nullptr, which Reachable turns into a failed step.
    return index >= 0 && index < items.size() ? items[index] : nullptr;
}

// The skinned buttons a user clicks: the library's page buttons, the title
// bar's and a maximised drawing window's own. Minimising the program is left
// out: nothing in the walk would bring it back.
QList<TSkinButton*> SkinButtons(TFrmMain& main) {
    QList<TSkinButton*> buttons;
    for (TSkinButton* button : ChildrenOfType<TSkinButton>(main)) {
        const QString name = button->objectName();
        if (button->isVisible() && button->isEnabled() &&
            (name.startsWith(QLatin1StringView("BtnSelect")) || name.startsWith(QLatin1StringView("Mdi")) ||
             name == u"BtnClose" || name == u"BtnHelp" || name == u"BtnMax"))
            buttons << button;
    }
    return buttons;
}

// The button a user clicks for the tool bar's item, when it shows and can be
// clicked: not hidden behind the bar's extension.
QWidget* ButtonWidget(TFrmMain& main, const QString& name) {
    QAction* button = main.Frame()->Action(name);
    if (!button || !button->isVisible() || !button->isEnabled())
        return nullptr;
    for (QObject* object : button->associatedObjects()) {
        auto* bar = qobject_cast<QToolBar*>(object);
        // The action may sit in several bars; the first visible bar whose widget for it is shown
        // and enabled wins, and menus among the associated objects fail the cast.
        QWidget* widget = bar && bar->isVisible() ? bar->widgetForAction(button) : nullptr;
        if (widget && widget->isVisible() && widget->isEnabled())
            return widget;
    }
    return nullptr;
}

} // namespace

bool Reachable(const QAction* item) {
    // Separators are never reachable, even when visible and enabled.
    if (!item || !item->isVisible() || !item->isEnabled() || item->isSeparator())
        return false;
    for (const QMenu* menu : MenusAbove(item))
        if (!menu->isEnabled() || !menu->menuAction()->isVisible() || !menu->menuAction()->isEnabled())
            return false;
    return true;
}

void TriggerInMenus(QAction* item) {
    const QList<QMenu*> menus = MenusAbove(item);
    QList<QPointer<QMenu>> opened;
    for (QMenu* menu : menus) {
        // Emitted only for menus not already open, so handlers that fill or enable items run
        // before the item is triggered.
        if (!menu->isVisible())
            emit menu->aboutToShow();
        opened.prepend(menu);
    }
    // The menus close before the item runs, as Qt's do.
    for (const QPointer<QMenu>& menu : opened)
        if (menu) {
            if (menu->isVisible())
                menu->close();
            else
                emit menu->aboutToHide();
        }
    // Checked again because the menus' show and hide handlers may have disabled the item.
    if (item->isEnabled())
        item->trigger();
}

// The answers are held by reference and must outlive this object; the library drag helper is
// owned.
TWalkActions::TWalkActions(TWalkAnswers& answers)
    : answers_(answers), library_(std::make_unique<TWalkLibraryDrag>()) {}

TWalkActions::~TWalkActions() = default;

QStringList TWalkActions::MenuItems() {
    // An entry named as another's parent is a submenu; it and any entry with an empty caption are
    // left out.
    std::set<QString> parents;
    for (const TMenuEntry& entry : MainMenuEntries())
        parents.insert(QString::fromLatin1(entry.parent));
    QStringList items;
    for (const TMenuEntry& entry : MainMenuEntries())
        if (*entry.caption && !parents.count(QString::fromLatin1(entry.name)))
            items << QString::fromLatin1(entry.name);
    return items;
}

QStringList TWalkActions::ShownMenuItems(TFrmMain& main) {
    QStringList shown;
    for (const QString& name : MenuItems()) {
        const QAction* item = main.Frame()->Action(name);
        if (!item || !item->isVisible())
            continue;
        const QList<QMenu*> menus = MenusAbove(item);
        // all_of holds for an empty list, so a visible item in no menu counts as shown.
        if (std::all_of(menus.begin(), menus.end(), [](const QMenu* menu) { return menu->menuAction()->isVisible(); }))
            shown << name;
    }
    return shown;
}

TWalkStep TWalkActions::Pick(TFrmMain& main, TWalkRandom& random) {
    for (int attempt = 0; attempt < 30; ++attempt) {
        // Bands: 0-25 menu, 26-41 button, 42-69 sheet, 70-79 key, 80-92 drop, 93-99 page; a roll
        // of 50 tries a sheet step.
        const int roll = random.Below(100);
        std::optional<TWalkStep> step;
        if (roll < 26)
            step = PickMenu(main, random);
        else if (roll < 42)
            step = PickButton(main, random);
        else if (roll < 70)
            step = PickSheet(main, random);
        else if (roll < 80)
            step = PickKey(main, random);
        else if (roll < 93)
            step = PickDrop(main, random);
        else
            step = PickPage(main, random);
        if (step)
            return *step;
    }
    // Thirty empty picks in a row give an idle step, which Run reports as done.
    return {QStringLiteral("idle"), {}, {}};
}

bool TWalkActions::Run(TFrmMain& main, const TWalkStep& step) {
    if (step.verb == u"menu")
        return RunMenu(main, step);
    if (step.verb == u"button")
        return RunButton(main, step);
    if (step.verb == u"skin")
        return RunPage(main, step);
    if (step.verb == u"key" || step.verb == u"type")
        return RunKey(main, step);
    if (step.verb == u"popup")
        return RunPopup(main, step);
    if (step.verb == u"drop")
        return library_->Run(main, step);
    if (step.verb == u"click" || step.verb == u"dclick" || step.verb == u"drag" || step.verb == u"xdrag")
        return RunSheet(main, step);
    // An unknown verb fails; idle always succeeds.
    return step.verb == u"idle";
}

std::optional<TWalkStep> TWalkActions::PickMenu(TFrmMain& main, TWalkRandom& random) {
    QList<TWalkStep> steps;
    for (const QString& name : MenuItems())
        if (Reachable(main.Frame()->Action(name)))
            steps << TWalkStep{QStringLiteral("menu"), {name}, {}};
    // Window-menu and recent-file items are named by list and index, as WindowItem reads them
    // back.
    for (const char* list : {"window", "recent"}) {
        const QList<QAction*>& items =
            QLatin1StringView(list) == QLatin1StringView("window") ? main.WindowMenuItems() : main.RecentFileItems();
        for (int i = 0; i < items.size(); ++i)
            if (Reachable(items[i]))
                steps << TWalkStep{QStringLiteral("menu"), {QString::fromLatin1(list), QString::number(i)}, {}};
    }
    if (steps.isEmpty())
        return std::nullopt;
    return steps[random.Below(int(steps.size()))];
}

bool TWalkActions::RunMenu(TFrmMain& main, const TWalkStep& step) {
    // Two words name a list entry; otherwise the first word is an action name.
    QAction* item = step.words.size() == 2 ? WindowItem(main, step) : main.Frame()->Action(step.Word(0));
    if (!Reachable(item))
        return false;
    // The click that opens the menu activates the window.
    TWalkInput::Activate(&main);
    TriggerInMenus(item);
    return true;
}

std::optional<TWalkStep> TWalkActions::PickButton(TFrmMain& main, TWalkRandom& random) {
    QList<TWalkStep> steps;
    for (const TMenuEntry& entry : ToolButtonEntries()) {
        const QString name = QString::fromLatin1(entry.name);
        if (!ButtonWidget(main, name))
            continue;
        // A drawing tool's step gets a second word, shift, in 15 percent of picks, which RunButton
        // turns into the Shift modifier.
        TWalkStep step{QStringLiteral("button"), {name}, {}};
        // Chosen with Shift held, a drawing tool stays for several elements.
        if (IsDrawingTool(name) && random.Percent(15))
            step.words << QStringLiteral("shift");
        steps << step;
    }
    if (steps.isEmpty())
        return std::nullopt;
    return steps[random.Below(int(steps.size()))];
}

bool TWalkActions::RunButton(TFrmMain& main, const TWalkStep& step) {
    QWidget* widget = ButtonWidget(main, step.Word(0));
    if (!widget)
        return false;
    // Any second word other than shift, or none, clicks with no modifier.
    const Qt::KeyboardModifiers modifiers = step.Word(1) == u"shift" ? Qt::ShiftModifier : Qt::KeyboardModifiers{};
    TWalkInput::Click(widget, widget->rect().center(), Qt::LeftButton, modifiers);
    return true;
}

std::optional<TWalkStep> TWalkActions::PickDrop(TFrmMain& main, TWalkRandom& random) {
    return library_->Pick(main, random);
}

std::optional<TWalkStep> TWalkActions::PickPage(TFrmMain& main, TWalkRandom& random) {
    const QList<TSkinButton*> buttons = SkinButtons(main);
    if (buttons.isEmpty())
        return std::nullopt;
    // The step keeps the button's object name, so RunPage finds it again among the buttons that
    // qualify then.
    return TWalkStep{QStringLiteral("skin"), {buttons[random.Below(int(buttons.size()))]->objectName()}, {}};
}

bool TWalkActions::RunPage(TFrmMain& main, const TWalkStep& step) {
    // Collected afresh: a button hidden or disabled since the pick makes the step fail.
    for (TSkinButton* button : SkinButtons(main))
        if (button->objectName() == step.Word(0)) {
            TWalkInput::Click(button, button->rect().center());
            return true;
        }
    return false;
}

} // namespace zor::app::walk
