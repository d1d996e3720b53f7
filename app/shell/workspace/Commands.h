#pragma once

#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QAction;

namespace zor::app {

// One action of the main window: its caption, hint, shortcut, tag, group
// and states. Menu items and buttons that show it keep states of their own,
// since some commands hide a button but keep its menu item.
class TCommand : public QObject {
public:
    explicit TCommand(const QString& name, QObject* parent = nullptr);

    QString Caption, Hint;
    QKeySequence ShortCut;
    // Keys that run the command beside ShortCut: the platform's standard ones.
    QList<QKeySequence> SecondaryShortCuts;
    int Tag = 0;
    int GroupIndex = 0;
    bool Checked = false;
    bool Enabled = true;
    bool Visible = true;

    std::function<void()> OnExecute;
    // Sets the states from what the program holds now.
    std::function<void(TCommand&)> OnUpdate;

    // Runs OnExecute when enabled, in the error guard. False when it did not
    // run or failed.
    bool Execute();

    // A menu item or button that shows the command: its click runs the
    // command, and it takes the command's states now and whenever they
    // change. Setting the item's own state afterwards leaves the command alone.
    void Link(QAction* item);
    const std::vector<QPointer<QAction>>& Items() const { return items_; }
    // Carries the states that changed since the last call to the linked
    // items; checking a command of a group unchecks the others of its group.
    void Apply();
    void SetEnabled(bool value);
    void SetChecked(bool value);
    void SetVisible(bool value);

private:
    std::vector<QPointer<QAction>> items_;
    struct TApplied {
        bool checked, enabled, visible;
    } applied_{false, true, true};
};

// The commands of a window. Their update handlers run each time the event
// loop is about to wait, as long as the list lives.
class TCommandList : public QObject {
public:
    explicit TCommandList(QObject* parent = nullptr);

    // The command of that name, made when it is not there yet.
    TCommand& Add(const QString& name);
    // The command's handler: its row in the command table says the rest.
    TCommand& Handle(const char* name, std::function<void()> execute);
    TCommand* Find(const QString& name) const;
    // Sets the ruled commands' states from what the program holds now, found
    // once per update.
    std::function<void()> OnUpdateRules;
    // Runs the rules and every update handler, then carries the states to the
    // linked items.
    void UpdateAll();
    std::size_t Count() const { return commands_.size(); }

private:
    std::vector<TCommand*> commands_;
};

} // namespace zor::app
