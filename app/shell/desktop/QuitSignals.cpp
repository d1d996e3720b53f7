/*
 * Turns a quit signal into a call on the Qt event loop through a self-pipe. The pipe is made only
 * when none is open. If installing a handler fails part way, the ones already replaced are
 * restored and the pipe is closed. The notifier on the read end calls Drain, which empties the
 * pipe before calling onQuit. The destructor removes the notifier before it closes the pipe.
 */
#include "QuitSignals.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace zor::app {

namespace {

constexpr std::array<int, 2> kSignals{SIGTERM, SIGHUP};

// Shared with the handler, which may use nothing else.
int gPipe[2] = {-1, -1};
struct sigaction gPrevious[kSignals.size()];

extern "C" void OnQuitSignal(int signal) {
    // errno is put back so the interrupted code never sees an error from the write.
    const int saved = errno;
    const char number = static_cast<char>(signal);
    // A full pipe already holds a request to quit.
    [[maybe_unused]] const ssize_t written = ::write(gPipe[1], &number, 1);
    errno = saved;
}

void ClosePipe() {
    for (int& fd : gPipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

} // namespace

TQuitSignals::TQuitSignals(std::function<void()> onQuit) : onQuit_(std::move(onQuit)) {
    if (gPipe[0] >= 0 || ::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        if (::sigaction(kSignals[i], &action, &gPrevious[i]) != 0) {
            for (std::size_t j = 0; j < i; ++j)
                ::sigaction(kSignals[j], &gPrevious[j], nullptr);
            ClosePipe();
            return;
        }
    notifier_ = std::make_unique<QSocketNotifier>(gPipe[0], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { Drain(); });
    installed_ = true;
}

TQuitSignals::~TQuitSignals() {
    if (!installed_)
        return;
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        ::sigaction(kSignals[i], &gPrevious[i], nullptr);
    notifier_.reset();
    ClosePipe();
}

void TQuitSignals::Drain() {
    char numbers[16];
    // The read end is non-blocking, so the loop stops once the pipe is empty, and several queued
    // signals lead to one onQuit call.
    while (::read(gPipe[0], numbers, sizeof numbers) > 0) {
    }
    if (onQuit_)
        onQuit_();
}

} // namespace zor::app
