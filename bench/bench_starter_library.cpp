// Writing the starter library, as the build does, and a benchmark library of
// 10,000 symbols.
#include "starter/StarterLibrary.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void WriteLibrary(benchmark::State& state) {
    for (auto _ : state) {
        QTemporaryDir dir;
        zor::app::starter::WriteStarterLibrary(ZOR_STARTER_NAMES, dir.path().toStdString(),
                                               static_cast<int>(state.range(0)));
    }
}
BENCHMARK(WriteLibrary)->Arg(0)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
