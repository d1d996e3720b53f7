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

void BM_ExecToMainWindow(benchmark::State& state) {
    static const fs::path home = DataFolder("warm", "DisplayAgree=0\r\nSplashShowSet=0\r\n");
    static const bool warmed = (StartUntil(home, "Diagram1-Diagram"), true);
    (void)warmed;
    Measure(state, "Diagram1-Diagram", [] { return home; });
}
BENCHMARK(BM_ExecToMainWindow)->UseManualTime()->Iterations(1)->Repetitions(10)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

void BM_FirstStartToAgreement(benchmark::State& state) {
    Measure(state, "End-User Agreement", [] { return DataFolder("first", ""); });
}
BENCHMARK(BM_FirstStartToAgreement)->UseManualTime()->Iterations(1)->Repetitions(10)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// The start sequence inside this process, each step's share as a counter in
// milliseconds (the step named runs until the next one starts).
void BM_StartSequenceSteps(benchmark::State& state) {
    const fs::path home = DataFolder("steps", "DisplayAgree=0\r\nSplashShowSet=0\r\n");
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
    const fs::path home = DataFolder("view", "DisplayAgree=0\r\nSplashShowSet=0\r\n");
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
