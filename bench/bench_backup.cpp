// How long the backup and the auto-save hold up input on a drawing of about
// 100,000 elements, as a probe timer every 5 ms sees it: the longest gap
// between its ticks while a timer's backup (in slices) or one auto-save runs.
// The control calls each slice makes are measured alone beside them.

#include "support/SheetFixture.h"

#include "AutoBackup.h"
#include "AutoSave.h"
#include "FrmDrawCAD.h"
#include "FrmMain.h"

#include "registration/RegisterControl.h"

#include "com/WideString.h"
#include "io/MemoryStream.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace zor;
using namespace zor::app;

// SheetOfElements(100000) builds a sheet of 100000 * 5 / 31 = 16129 symbols, which ElementsOf
// counts as 16129 * 6 + 3225 = 99999 elements.
constexpr int kElements = 100000;

// Built once by Setup and shared by every benchmark of this program, so the drawing, the main form
// and their timers persist from one benchmark to the next.
struct BackupSetup {
    BackupSetup() {
        // Set before the control is registered and the main form is made, pointing the registry at
        // a file inside the scratch folder that the destructor removes.
        setenv("ZORDRAW_REGISTRY", (folder / "registry.reg").c_str(), 1);
        fs::create_directories(folder);
        // The main form gets this folder as its data folder below, with the AutoSave and AutoBack
        // entries of Version.ini set to 1.
        std::ofstream(folder / "Version.ini") << "[Version]\r\nEnglish=1\r\nAutoSave=1\r\nAutoBack=1\r\n";
        bench::Sheet& sheet = bench::SheetOfElements(kElements);
        elements = sheet.document.GetElements().Count();
        io::MemoryStream stream;
        // The bytes of the file are the saved document followed by the double written next;
        // megabytes counts them in millions of bytes.
        sheet.document.SaveToStream(stream);
        stream.WriteDouble(10);
        const std::vector<std::uint8_t>& bytes = stream.Bytes();
        megabytes = static_cast<double>(bytes.size()) / 1e6;
        std::ofstream(drawing, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                       static_cast<std::streamsize>(bytes.size()));
        std::string error;
        // A failed registration throws with its message, so the first benchmark to call Setup
        // fails before any form exists.
        if (!RegisterControl(&error))
            throw std::runtime_error(error);
        TFrmMain::TOptions options;
        options.dataFolder = folder;
        main = std::make_unique<TFrmMain>(options);
        main->show();
        // A pointer into the main form, valid while main lives.
        window = main->ActiveDrawingWindow();
        // Loaded from the file just written rather than taken from the sheet in memory, so the
        // window holds the drawing as a load leaves it.
        if (window->Control().LoadFromFile(com::Utf8ToUtf16(drawing.string())) != com::S_OK)
            throw std::runtime_error("The benchmark's drawing does not load");
        // Besides loading its contents, the window is given the file's path as its file name.
        window->SetFileName(QString::fromStdString(drawing.string()));
        // Lets the events queued by show and the load run before any measurement starts.
        QApplication::processEvents();
    }
    // Runs at program exit, as a function-local static: the form is closed and destroyed first,
    // then the folder with the drawing and registry goes.
    ~BackupSetup() {
        main->close();
        main.reset();
        fs::remove_all(folder);
    }

    fs::path folder = fs::temp_directory_path() / ("zor_bench_backup_" + std::to_string(::getpid()));
    fs::path drawing = folder / "sheet.zord";
    std::unique_ptr<TFrmMain> main;
    TFrmDrawCAD* window = nullptr;
    int elements = 0;
    double megabytes = 0;
};

BackupSetup& Setup() {
    static BackupSetup setup;
    return setup;
}

// The longest time in milliseconds the event loop went without serving a
// 5 ms probe timer, from start until busy answers false.
double LongestGap(const std::function<void()>& start, const std::function<bool()>& busy) {
    // The clock starts after the probe, but ticks are served only inside processEvents, so every
    // tick sees a started clock and the first gap counts from its start.
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(5);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        // In nanoseconds; with ticks at 5, 10 and 62 ms the longest gap is 52 ms.
        longest = std::max(longest, now - last);
        last = now;
    });
    probe.start();
    clock.start();
    start();
    // Events are served for at most 5 ms between checks, so a long-running slice shows up as a
    // long gap.
    while (busy())
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    QApplication::processEvents();
    // The time since the last tick counts as a gap too, so a stall at the very end is not lost.
    longest = std::max(longest, clock.nsecsElapsed() - last);
    return static_cast<double>(longest) / 1e6;
}

void Counters(benchmark::State& state, double longest) {
    const BackupSetup& setup = Setup();
    state.counters["elements"] = setup.elements;
    state.counters["MB"] = setup.megabytes;
    state.counters["longest_gap_ms"] = longest;
}

void BM_TimerBackupInSlices(benchmark::State& state) {
    BackupSetup& setup = Setup();
    TAutoBackup& backup = *setup.main->AutoBackup();
    double longest = 0;
    // Only the worst of the five runs is kept.
    for (auto _ : state)
        longest = std::max(longest, LongestGap([&] { backup.TimAutoBackTimer(); }, [&] { return backup.Busy(); }));
    Counters(state, longest);
}
BENCHMARK(BM_TimerBackupInSlices)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_AutoSaveTickOneDrawing(benchmark::State& state) {
    BackupSetup& setup = Setup();
    TAutoSave& saver = *setup.main->AutoSaver();
    double longest = 0;
    for (auto _ : state)
        longest = std::max(longest, LongestGap([&] { saver.TimAutoSaveTimer(); }, [&] { return saver.Busy(); }));
    Counters(state, longest);
}
BENCHMARK(BM_AutoSaveTickOneDrawing)->Unit(benchmark::kMillisecond)->Iterations(5);

// The slices' control calls one at a time.
void BM_SliceCopy(benchmark::State& state) {
    BackupSetup& setup = Setup();
    // The temporary path goes from the Qt string through UTF-8 to the UTF-16 string the control
    // takes.
    const com::BString temp = com::Utf8ToUtf16(setup.main->AutoBackup()->Slot().TemporaryPath().toStdString());
    for (auto _ : state)
        if (setup.window->Control().SaveCopyToFile(temp) != com::S_OK)
            state.SkipWithError("copy failed");
    // No gap is measured here, so the gap counter is reported as 0.
    Counters(state, 0);
}
BENCHMARK(BM_SliceCopy)->Unit(benchmark::kMillisecond);

void BM_SliceCopyAndReadBack(benchmark::State& state) {
    BackupSetup& setup = Setup();
    TAutoBackup& backup = *setup.main->AutoBackup();
    for (auto _ : state)
        if (!backup.CheckDrawingRoundTrip(*setup.window))
            state.SkipWithError("round trip failed");
    Counters(state, 0);
}
BENCHMARK(BM_SliceCopyAndReadBack)->Unit(benchmark::kMillisecond);

void BM_StepBeforeASave(benchmark::State& state) {
    BackupSetup& setup = Setup();
    TAutoBackup& backup = *setup.main->AutoBackup();
    for (auto _ : state)
        if (!backup.AutoBackupStep(*setup.window))
            state.SkipWithError("step failed");
    Counters(state, 0);
}
BENCHMARK(BM_StepBeforeASave)->Unit(benchmark::kMillisecond);

} // namespace
