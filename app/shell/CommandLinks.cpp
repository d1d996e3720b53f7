/*
 * Finds or creates the main window's named command, gives it its run handler and links to it those
 * named edit-command items that the frame has.
 */
#include "CommandLinks.h"

#include "Commands.h"
#include "EditCommands.h"
#include "FrmMain.h"

namespace zor::app {

TCommand& LinkCommand(TFrmMain& main, const char* name, std::initializer_list<const char*> items,
                      std::function<void()> execute) {
    const QString key = QString::fromLatin1(name);
    TCommand* command = main.Commands().Find(key);
    if (!command)
        command = &main.Commands().Add(key);
    // Replaces any handler an earlier caller gave a found command.
    command->OnExecute = std::move(execute);
    if (TEditCommands* edit = main.EditCommands())
        for (const char* item : items)
            if (QAction* action = edit->Item(QString::fromLatin1(item)))
                command->Link(action);
    return *command;
}

} // namespace zor::app
