#pragma once

#include "WalkStep.h"

#include <QStringList>

#include <memory>
#include <optional>

class QAction;
class QMenu;

namespace zor::app {
class TFrmMain;
}

namespace zor::app::walk {

class TWalkAnswers;
class TWalkLibraryDrag;
class TWalkRandom;
struct TWalkDrawing;

// Everything a user can reach in the main window, as steps: the menus'
// items as the menu table lists them, the tool bars' buttons, the context
// menus, the pointer on the sheets, keys, drags from the library pages and
// the page buttons. A step is picked for the window as it is now, and runs
// the same way whether picked or read from a recorded line.
class TWalkActions {
public:
    explicit TWalkActions(TWalkAnswers& answers);
    ~TWalkActions();

    TWalkStep Pick(TFrmMain& main, TWalkRandom& random);
    // Runs the step; false when what it names is not there to use.
    bool Run(TFrmMain& main, const TWalkStep& step);

    // The menu table's items: each item that runs a command.
    static QStringList MenuItems();
    // Those the program shows in its menus now, enabled or not.
    static QStringList ShownMenuItems(TFrmMain& main);

private:
    std::optional<TWalkStep> PickMenu(TFrmMain& main, TWalkRandom& random);
    std::optional<TWalkStep> PickButton(TFrmMain& main, TWalkRandom& random);
    std::optional<TWalkStep> PickSheet(TFrmMain& main, TWalkRandom& random);
    std::optional<TWalkStep> PickKey(TFrmMain& main, TWalkRandom& random);
    std::optional<TWalkStep> PickDrop(TFrmMain& main, TWalkRandom& random);
    std::optional<TWalkStep> PickPage(TFrmMain& main, TWalkRandom& random);

    bool RunMenu(TFrmMain& main, const TWalkStep& step);
    bool RunButton(TFrmMain& main, const TWalkStep& step);
    bool RunSheet(TFrmMain& main, const TWalkStep& step);
    bool RunPopup(TFrmMain& main, const TWalkStep& step);
    bool RunKey(TFrmMain& main, const TWalkStep& step);
    bool RunPage(TFrmMain& main, const TWalkStep& step);
    // Chooses an item of the open context menu by the step's answer and runs it.
    bool ChooseInPopup(QMenu& menu);

    TWalkAnswers& answers_;
    std::unique_ptr<TWalkLibraryDrag> library_;
};

// Whether a user can reach the item now: it and every menu above it shown and enabled.
bool Reachable(const QAction* item);
// Opens the menus above the item as a user's pointer does, clicks it, closes them.
void TriggerInMenus(QAction* item);

} // namespace zor::app::walk
