// A 10 MB file fetched in 2048-byte ranges from the loopback https server,
// with a 10 ms timer running beside it: the time, how late the timer came at
// worst (the interface's longest stall) and how much the resident memory grew.
#include "update/UpdateDownloader.h"
#include "update/UpdateList.h"

#include "UpdateTestServer.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <fstream>
#include <unistd.h>

using namespace zor::app;

namespace {

// The second number in /proc/self/statm is the count of resident pages. For example, 2560 pages
// times a 4096-byte page size gives 10 MB. If the file cannot be read, both numbers stay 0 and so
// does the result.
double ResidentMegabytes() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_FetchTenMegabytesInRanges(benchmark::State& state) {
    int argc = 1;
    char name[] = "bench_update";
    char* argv[] = {name, nullptr};
    // Made only on the first call and kept for the whole process, since the event loop and timers
    // below need an application object to exist.
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    (void)app;
    // Without test certificates the https server cannot serve, so the run is marked skipped
    // instead of timed.
    if (!zor::test::TestCertificates::Get().error.empty()) {
        state.SkipWithError(zor::test::TestCertificates::Get().error.c_str());
        return;
    }
    // 10,485,760 bytes of a varying pattern. The hash and size in the list below are computed from
    // these same bytes, so the served file matches its entry.
    QByteArray bytes(10 * 1024 * 1024, '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 7919) >> 5);
    const std::string text = "[FileInfo]\r\nFileCount=1\r\nFileName[1]=Data/big.bin;2024-01-02 03:04;big;" +
                             std::to_string(bytes.size()) + ";" +
                             QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString() + "\r\n";
    // Both values are overwritten on each iteration. With Iterations(1) they hold that single
    // run's results.
    double stallMs = 0;
    double growthMb = 0;
    for (auto _ : state) {
        QTemporaryDir folder;
        // A fresh server and empty folder on each iteration, so nothing from an earlier download
        // is reused.
        zor::test::UpdateTestServer server(true);
        server.SetFile("/ZORDraw/Data/big.bin", bytes);
        std::optional<TUpdateList> list = ReadUpdateList(text, nullptr);
        const std::filesystem::path data = folder.path().toStdString();
        TUpdateDownloader downloader({.url = server.BaseUrl(), .webPath = "ZORDraw", .proxy = {},
                                      .folders = {.install = data, .code = data},
                                      .caCertificates = zor::test::TestCertificates::Get().ca,
                                      .transferTimeoutMs = 30000});
        // worst is the largest gap between two ticks minus the 10 ms period. For example, ticks at
        // 10, 20 and 45 ms give a stall of 15 ms.
        QElapsedTimer clock;
        qint64 last = 0;
        qint64 worst = 0;
        QTimer tick;
        // A precise timer, so a late tick reflects work blocking the event loop and not the
        // timer's coarseness.
        tick.setTimerType(Qt::PreciseTimer);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const qint64 now = clock.elapsed();
            worst = std::max(worst, now - last - 10);
            last = now;
        });
        const double before = ResidentMegabytes();
        QEventLoop loop;
        bool ok = false;
        clock.start();
        tick.start(10);
        // The ticks and the download share one event loop, so a long handler in the download
        // delays ticks. The finished callback records success only when the download finished with
        // no failed file, then quits loop.exec().
        downloader.FetchFiles(*list, {.fileStarted = {}, .fileProgress = {}, .filesProgress = {},
                                      .finished = [&](TDownloadEnd end) {
                                          ok = end == TDownloadEnd::Finished && downloader.FailedCount() == 0;
                                          loop.quit();
                                      }});
        loop.exec();
        tick.stop();
        growthMb = ResidentMegabytes() - before;
        stallMs = static_cast<double>(worst);
        if (!ok)
            state.SkipWithError("the download failed");
    }
    state.counters["stall_ms"] = stallMs;
    state.counters["rss_growth_MB"] = growthMb;
}
// Real time, since the work happens inside the event loop rather than on a benchmark thread.
BENCHMARK(BM_FetchTenMegabytesInRanges)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
