#pragma once

#include <QKeySequence>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace zor::app {

// One action of the main window: its caption, hint, shortcut, tag, group
// and states. Menu items and buttons that show it keep states of their own,
// since some commands hide a button but keep its menu item.
class TCommand : public QObject {
public:
    explicit TCommand(const QString& name, QObject* parent = nullptr);

    QString Caption, Hint;
    QKeySequence ShortCut;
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
};

// The commands of a window. Their update handlers run each time the event
// loop is about to wait, as long as the list lives.
class TCommandList : public QObject {
public:
    explicit TCommandList(QObject* parent = nullptr);

    TCommand& Add(const QString& name);
    TCommand* Find(const QString& name) const;
    void UpdateAll();
    std::size_t Count() const { return commands_.size(); }

private:
    std::vector<TCommand*> commands_;
};

} // namespace zor::app
