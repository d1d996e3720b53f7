#pragma once

#include <QString>

#include <exception>
#include <functional>

class QWidget;

namespace zor::app {

// How the editors ask for files: the desktop's file dialogs in the programs,
// scripted answers in tests. An empty answer is a cancelled choice.
struct TEditorFileChooser {
    std::function<QString(QWidget* owner, const QString& filter)> open;
    std::function<QString(QWidget* owner, const QString& filter)> save;

    // The desktop's dialogs.
    static TEditorFileChooser Desktop();
};

// An error box with the application's title, through the message-box seam.
void ShowEditorError(const QString& text);

// Runs an event's handler; whatever it raises is shown as an error box, so no
// exception reaches Qt's event dispatch.
void GuardEditorEvent(const std::function<void()>& handler) noexcept;

} // namespace zor::app
