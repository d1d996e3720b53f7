#pragma once

// How long input waits while the main thread works between events: another
// thread posts a stamped event every millisecond, as the window system hands
// on input, and each is timed when the main thread's event loop delivers it.
// On a loaded machine the posting thread may not run for a while; the main
// thread's processor time between two deliveries then counts work during
// which no input waited. Each event also carries the main thread's processor
// time when it was posted: what the main thread spent while it waited.

#include "BenchTimes.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include <pthread.h>
#include <time.h>

namespace zor::bench {

class TInputProbe : public QObject {
public:
    // Starts posting.
    void Start() {
        waitMax_ = 0;
        cpuGapMax_ = 0;
        waitCpuMax_ = 0;
        lastCpu_ = ThreadCpuSeconds();
        pthread_getcpuclockid(pthread_self(), &mainClock_);
        posting_ = true;
        poster_ = std::thread([this] {
            while (posting_) {
                QCoreApplication::postEvent(this, new TStamped(MainCpuSeconds()));
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    // Stops posting and delivers what is still queued, which waited too.
    void Stop() {
        posting_ = false;
        poster_.join();
        QCoreApplication::sendPostedEvents(this, kType);
    }
    // The longest any event waited, in wall time.
    double WaitMaxSeconds() const { return waitMax_; }
    // The most processor time the main thread spent between two deliveries.
    double CpuGapMaxSeconds() const { return cpuGapMax_; }
    // The most processor time the main thread spent while one event waited.
    double WaitCpuMaxSeconds() const { return waitCpuMax_; }

protected:
    bool event(QEvent* event) override {
        if (event->type() != kType)
            return QObject::event(event);
        const double waited =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - static_cast<TStamped*>(event)->posted)
                .count();
        waitMax_ = std::max(waitMax_, waited);
        const double cpu = ThreadCpuSeconds();
        cpuGapMax_ = std::max(cpuGapMax_, cpu - lastCpu_);
        waitCpuMax_ = std::max(waitCpuMax_, cpu - static_cast<TStamped*>(event)->postedCpu);
        lastCpu_ = cpu;
        return true;
    }

private:
    static constexpr QEvent::Type kType = static_cast<QEvent::Type>(QEvent::User + 1);
    struct TStamped : QEvent {
        explicit TStamped(double mainCpu) : QEvent(kType), postedCpu(mainCpu) {}
        std::chrono::steady_clock::time_point posted = std::chrono::steady_clock::now();
        double postedCpu;
    };

    double MainCpuSeconds() const {
        timespec now{};
        clock_gettime(mainClock_, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
    }

    std::atomic<bool> posting_ = false;
    std::thread poster_;
    double waitMax_ = 0;
    double cpuGapMax_ = 0;
    double waitCpuMax_ = 0;
    clockid_t mainClock_{};
    double lastCpu_ = 0;
};

} // namespace zor::bench
