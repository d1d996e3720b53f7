/*
 * Turns each tool bar that has a show action into a command of the same name, and wires its menu
 * item, its show action and its check together.
 */
#include "ToolBarCommands.h"

#include "Commands.h"
#include "FrameParts.h"
#include "MainMenuTable.h"

#include <QAction>

namespace zor::app {

void LinkToolBarCommands(TCommandList& commands, const IFrameParts& frame) {
    for (const TToolBarEntry& entry : ToolBarEntries()) {
        if (!entry.action)
            continue;
        QAction* show = frame.Action(QString::fromLatin1(entry.action));
        TCommand& command = commands.Add(QString::fromLatin1(entry.action));
        command.OnExecute = [show, &command, item = frame.Action(QString::fromLatin1(entry.menuItem))] {
            command.Checked = item->isChecked();
            show->setChecked(command.Checked);
        };
        QObject::connect(show, &QAction::toggled, &command, &TCommand::SetChecked);
        // Seeds the check from the bar's current state, since toggled fires only on later changes.
        command.SetChecked(show->isChecked());
    }
}

} // namespace zor::app
