#pragma once

#include <QObject>

#include <functional>
#include <memory>

class QSocketNotifier;

namespace zor::app {

// Turns SIGTERM and SIGHUP (a logout, a shutdown) into a call on the event
// loop. The handler only writes the signal's number to a pipe, which is safe
// inside a handler; a notifier on the pipe's other end calls onQuit. One at a
// time; the earlier handlers come back when it goes.
class TQuitSignals : public QObject {
public:
    explicit TQuitSignals(std::function<void()> onQuit);
    ~TQuitSignals() override;
    TQuitSignals(const TQuitSignals&) = delete;
    TQuitSignals& operator=(const TQuitSignals&) = delete;

    // False when the pipe or a handler could not be set up: the signals then
    // end the program as they always do.
    bool Installed() const { return installed_; }

private:
    void Drain();

    std::function<void()> onQuit_;
    std::unique_ptr<QSocketNotifier> notifier_;
    bool installed_ = false;
};

} // namespace zor::app
