#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <filesystem>

namespace zor::app {

class IDrawing;
class IWorkspace;

// A timer's interval in milliseconds for a setting in minutes: 0 (the timer
// stays off) for 0 or less, at most a day.
int TimerInterval(int minutes);
// Sets timer's interval from minutes and runs it when on and the interval is not 0.
void SetUpTimer(QTimer& timer, bool on, int minutes);

// The auto-save: every drawing with a file name is saved to it, one window
// per turn of the event loop so input is not held up by many drawings. A
// saved drawing counts as unchanged and keeps its undo history. A failed
// save leaves the file and the drawing as they were and shows on the status
// label; a timer never opens a message box.
class TAutoSave : public QObject {
public:
    TAutoSave(IWorkspace& main, std::filesystem::path dataFolder);

    // Reads "AutoSave" and "AutoSaveInterval"; changes later take effect at
    // the next start.
    void Start();
    QTimer& TimAutoSave() { return timer_; }
    void TimAutoSaveTimer();
    // Whether windows of the last tick are still waiting for their turn.
    bool Busy() const { return !queue_.isEmpty(); }

    // The status label's text, from the settings as they are now.
    QString StateText() const;
    void ShowAutoSaveState();

private:
    void SaveNext();

    IWorkspace& main_;
    std::filesystem::path dataFolder_;
    QTimer timer_;
    // A drawing waiting for its turn, and its window, which may go before it.
    struct TQueued {
        IDrawing* drawing;
        QPointer<QObject> window;
    };
    QList<TQueued> queue_;
    QString failed_; // the file of the last save that failed, until one succeeds
};

} // namespace zor::app
