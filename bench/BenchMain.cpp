// The benchmarks' main: every benchmark runs inside an application object on
// the offscreen platform, as the code it measures runs in the programs (an
// application sets the locale, loads fonts and starts threads, which changes
// what the code costs).

#include "BenchMain.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace zor::bench {

namespace {

TBenchMainHooks& Hooks() {
    static TBenchMainHooks hooks;
    return hooks;
}

} // namespace

TBenchMainSetup::TBenchMainSetup(TBenchMainHooks hooks) { Hooks() = std::move(hooks); }

} // namespace zor::bench

int main(int argc, char** argv) {
    const zor::bench::TBenchMainHooks& hooks = zor::bench::Hooks();
    if (!hooks.ownPlatform && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (hooks.afterRun)
        hooks.afterRun();
    return 0;
}
