/*
 * Keeps each main-window command's states and handler and carries those states to the menu items
 * and buttons linked to it. Apply compares the states with the snapshot last carried, so an item's
 * own state stays as set until the command's state really changes. A list owns its commands as Qt
 * children and updates them each time its thread's event loop is about to wait: rules first, then
 * each command's update handler, then Apply on every command.
 */
#include "Commands.h"

#include "DrawingHost.h"

#include "skin/ChildrenOfType.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QThread>

namespace zor::app {

TCommand::TCommand(const QString& name, QObject* parent) : QObject(parent) {
    setObjectName(name);
}

bool TCommand::Execute() {
    // A disabled command or one without a handler answers false and runs nothing.
    if (!Enabled || !OnExecute)
        return false;
    return Guarded(OnExecute);
}

void TCommand::Link(QAction* item) {
    // A guarded pointer turns null when the item is deleted elsewhere, and Apply then skips it.
    items_.emplace_back(item);
    item->setEnabled(Enabled);
    // An item hidden by itself stays hidden.
    if (!Visible)
        item->setVisible(false);
    if (item->isCheckable())
        item->setChecked(Checked);
    // The connection has this command as context, so it ends when the command is destroyed.
    connect(item, &QAction::triggered, this, [this, item] {
        Execute();
        // A checkable item toggles itself on a click; the command decides.
        if (item->isCheckable())
            item->setChecked(Checked);
    });
}

void TCommand::Apply() {
    const TApplied now{Checked, Enabled, Visible};
    // Runs only when the command turns checked since the last Apply, and only for a group above
    // zero. The parent must exist: with commands A and B in group 2 and B checked, checking A
    // unchecks B, and B's items follow at once.
    if (now.checked && !applied_.checked && GroupIndex > 0)
        for (TCommand* other : ChildrenOfType<TCommand>(*parent(), Qt::FindDirectChildrenOnly))
            if (other != this && other->GroupIndex == GroupIndex && other->Checked)
                other->SetChecked(false);
    for (QAction* item : items_) {
        if (!item)
            continue;
        // Only states that changed are carried, so a button an update hid by itself stays hidden
        // while the command stays visible.
        if (now.enabled != applied_.enabled)
            item->setEnabled(now.enabled);
        if (now.visible != applied_.visible)
            item->setVisible(now.visible);
        if (now.checked != applied_.checked && item->isCheckable())
            item->setChecked(now.checked);
    }
    applied_ = now;
}

void TCommand::SetEnabled(bool value) {
    Enabled = value;
    Apply();
}

void TCommand::SetChecked(bool value) {
    Checked = value;
    Apply();
}

void TCommand::SetVisible(bool value) {
    Visible = value;
    Apply();
}

TCommandList::TCommandList(QObject* parent) : QObject(parent) {
    // A thread without an event dispatcher gets no automatic updates; UpdateAll must then be
    // called by hand.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(thread()))
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &TCommandList::UpdateAll);
}

TCommand& TCommandList::Add(const QString& name) {
    // A name already there answers the existing command, so calling Handle twice with one name
    // replaces its handler.
    if (TCommand* command = Find(name))
        return *command;
    // The list as parent deletes the commands with it; the vector keeps them in the order they
    // were added.
    commands_.push_back(new TCommand(name, this));
    return *commands_.back();
}

TCommand& TCommandList::Handle(const char* name, std::function<void()> execute) {
    TCommand& command = Add(QString::fromLatin1(name));
    command.OnExecute = std::move(execute);
    return command;
}

TCommand* TCommandList::Find(const QString& name) const {
    for (TCommand* command : commands_)
        if (command->objectName() == name)
            return command;
    return nullptr;
}

void TCommandList::UpdateAll() {
    // The rules run first, so an update handler can override what a rule set before Apply carries
    // the result.
    if (OnUpdateRules)
        Guarded(OnUpdateRules);
    for (TCommand* command : commands_)
        if (command->OnUpdate)
            Guarded([command] { command->OnUpdate(*command); });
    for (TCommand* command : commands_)
        command->Apply();
}

} // namespace zor::app
