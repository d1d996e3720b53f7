/*
 * Keeps a window's commands as children of the list, finds them by object name, and refreshes
 * their states through their update handlers whenever the thread's event loop is about to block.
 */
#include "Commands.h"

#include "DrawingHost.h"

#include <QAbstractEventDispatcher>
#include <QThread>

namespace zor::app {

TCommand::TCommand(const QString& name, QObject* parent) : QObject(parent) {
    setObjectName(name);
}

bool TCommand::Execute() {
    // A disabled command, or one without a handler, reports false without running.
    if (!Enabled || !OnExecute)
        return false;
    return Guarded(OnExecute);
}

TCommandList::TCommandList(QObject* parent) : QObject(parent) {
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(thread()))
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &TCommandList::UpdateAll);
}

TCommand& TCommandList::Add(const QString& name) {
    // Always appends, even when the name is already there; Find then returns the one added first.
    commands_.push_back(new TCommand(name, this));
    return *commands_.back();
}

TCommand* TCommandList::Find(const QString& name) const {
    for (TCommand* command : commands_)
        if (command->objectName() == name)
            return command;
    return nullptr;
}

void TCommandList::UpdateAll() {
    for (TCommand* command : commands_)
        if (command->OnUpdate)
            Guarded([command] { command->OnUpdate(*command); });
}

} // namespace zor::app
