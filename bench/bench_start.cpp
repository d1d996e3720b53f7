// How long ZORDraw takes to start: from exec to its main window shown with
// the drawing painted (agreement and modal splash off, warm), from exec to
// the agreement window at a first start, the resident memory once the main
// window shows, and where the time of the start sequence goes.
// Run under an X server: xvfb-run -a -s "-screen 0 1280x900x24" build/release/bench/bench_start
#include "StartSequence.h"

#include "FrmMain.h"

#include <QApplication>
#include <QElapsedTimer>

#include "BenchMain.h"
#include "ProgramStart.h"

#include <map>

namespace {

using namespace zor::bench;

constexpr const char* kNoAgreementNoSplash = "DisplayAgree=0\r\nSplashShowSet=0\r\n";

// Warm: the user's home with its font caches; each start its own data folder.
void BM_ExecToMainWindow(benchmark::State& state) {
    static const bool warmed = (StartUntil(DataFolder("warm", kNoAgreementNoSplash), "Diagram1-Diagram"), true);
    (void)warmed;
    Measure(state, "Diagram1-Diagram", FreshDataFolders("warm", kNoAgreementNoSplash));
}
BENCHMARK(BM_ExecToMainWindow)->UseManualTime()->Iterations(1)->Repetitions(10)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)->Apply(RangeStatistics);

// Each start with a home of its own that holds nothing yet: no font cache,
// no settings, no registry.
void BM_ExecToMainWindowFreshHome(benchmark::State& state) {
    Measure(state, "Diagram1-Diagram", FreshDataFolders("fresh", kNoAgreementNoSplash), "ZORDraw", true);
}
BENCHMARK(BM_ExecToMainWindowFreshHome)->UseManualTime()->Iterations(1)->Repetitions(10)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)->Apply(RangeStatistics);

// The same for a program other than ours: the least Qt Widgets program
// (start_floor) and, when ZOR_BENCH_PEER names one, a peer program with
// ZOR_BENCH_PEER_TITLE in its first window's name; each warmed once.
struct TOtherProgram {
    fs::path program;
    std::string title;
};

TOtherProgram Floor() { return {ZOR_START_FLOOR, "Start floor"}; }

TOtherProgram Peer() {
    const char* program = std::getenv("ZOR_BENCH_PEER");
    const char* title = std::getenv("ZOR_BENCH_PEER_TITLE");
    return {program ? program : "", title ? title : ""};
}

void MeasureOther(benchmark::State& state, const TOtherProgram& other, bool freshHome) {
    if (other.program.empty() || other.title.empty()) {
        state.SkipWithError("set ZOR_BENCH_PEER and ZOR_BENCH_PEER_TITLE");
        return;
    }
    static std::map<fs::path, bool> warmed;
    if (!freshHome && !warmed[other.program]) {
        StartUntil(DataFolder("other", kNoAgreementNoSplash), other.title, other.program);
        warmed[other.program] = true;
    }
    Measure(state, other.title, FreshDataFolders("other", kNoAgreementNoSplash), other.program, freshHome);
}

[[maybe_unused]] const bool othersRegistered = [] {
    struct TOther {
        const char* name;
        TOtherProgram (*program)();
        bool freshHome;
    };
    for (const TOther& other : {TOther{"BM_FloorExecToWindow", &Floor, false},
                                TOther{"BM_FloorExecToWindowFreshHome", &Floor, true},
                                TOther{"BM_PeerExecToWindow", &Peer, false},
                                TOther{"BM_PeerExecToWindowFreshHome", &Peer, true}})
        benchmark::RegisterBenchmark(other.name, [other](benchmark::State& state) {
            MeasureOther(state, other.program(), other.freshHome);
        })->UseManualTime()->Iterations(1)->Repetitions(10)->ReportAggregatesOnly(true)
            ->Unit(benchmark::kMillisecond)->Apply(RangeStatistics);
    return true;
}();

void BM_FirstStartToAgreement(benchmark::State& state) {
    Measure(state, "End-User Agreement", FreshDataFolders("first", ""));
}
BENCHMARK(BM_FirstStartToAgreement)->UseManualTime()->Iterations(1)->Repetitions(10)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)->Apply(RangeStatistics);

// The start sequence inside this process, each step's share as a counter in
// milliseconds (the step named runs until the next one starts).
void BM_StartSequenceSteps(benchmark::State& state) {
    const fs::path home = DataFolder("steps", kNoAgreementNoSplash);
    setenv("ZORDRAW_REGISTRY", (home.parent_path() / "steps_registry.reg").c_str(), 1);
    std::map<std::string, double> totals;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        std::string current;
        zor::app::TStartSequence start(
            {.dataFolder = home, .arguments = {}, .updates = nullptr, .openDatabase = nullptr, .registry = nullptr});
        start.OnStep = [&](const QString& step) {
            if (!current.empty())
                totals[current] += timer.nsecsElapsed() / 1e6;
            timer.restart();
            current = step.toStdString();
        };
        if (start.Start()) {
            state.SkipWithError("the start failed");
            return;
        }
        // Until the main window and its drawing are painted.
        QApplication::processEvents();
        start.Main()->grab();
        totals[current] += timer.nsecsElapsed() / 1e6;
        start.Main()->close();
    }
    for (const auto& [step, total] : totals)
        state.counters[step] = total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StartSequenceSteps)->Unit(benchmark::kMillisecond)->Iterations(10);

// The view settings from CAD.ini to twenty open drawing windows.
void BM_ApplyViewSettingsTwentyWindows(benchmark::State& state) {
    const fs::path home = DataFolder("view", kNoAgreementNoSplash);
    setenv("ZORDRAW_REGISTRY", (home.parent_path() / "view_registry.reg").c_str(), 1);
    zor::app::TStartSequence start(
        {.dataFolder = home, .arguments = {}, .updates = nullptr, .openDatabase = nullptr, .registry = nullptr});
    if (start.Start()) {
        state.SkipWithError("the start failed");
        return;
    }
    QApplication::processEvents();
    while (start.Main()->DrawingWindows().size() < 20)
        start.Main()->NewDrawingWindow();
    for (auto _ : state)
        start.Main()->ApplyViewSettings();
    start.Main()->close();
}
BENCHMARK(BM_ApplyViewSettingsTwentyWindows)->Unit(benchmark::kMillisecond);

// In-process steps run on the X server too; the data folders go at the end.
const TBenchMainSetup setup({.ownPlatform = true, .afterRun = RemoveScratchFolder});

} // namespace
