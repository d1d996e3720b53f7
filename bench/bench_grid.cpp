// Rebuilding and laying out a parts list of 5,000 symbols with 8 properties
// each: both run on ordinary edits of a drawing that holds a parts list.
// Goal: a layout of the 40,008 cells, the first one included, under 16 ms.

#include "PartsListFixture.h"

#include "view/FontTextMeasurer.h"

#include <benchmark/benchmark.h>

using namespace zor;
using namespace zor::bench;

namespace {

void BM_UpdateRows(benchmark::State& state) {
    TDrawing drawing(state.range(0) != 0);
    for (auto _ : state)
        drawing.grid->UpdateRows();
    state.counters["rows"] = drawing.grid->GetRows().Count();
}
BENCHMARK(BM_UpdateRows)->ArgName("grouped")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_UpdateLayout(benchmark::State& state) {
    TDrawing drawing(state.range(0) != 0);
    for (auto _ : state)
        drawing.grid->UpdateLayout(nullptr);
    state.counters["cells"] = drawing.grid->GetCellRowCount() * drawing.grid->GetCellColumnCount();
}
BENCHMARK(BM_UpdateLayout)->ArgName("grouped")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A layout with no cells of an earlier one to take again, as the first
// layout after a drawing is opened.
void BM_FirstLayout(benchmark::State& state) {
    TDrawing drawing(state.range(0) != 0);
    for (auto _ : state) {
        state.PauseTiming();
        drawing.grid->ClearCells();
        state.ResumeTiming();
        drawing.grid->UpdateLayout(nullptr);
    }
    state.counters["cells"] = drawing.grid->GetCellRowCount() * drawing.grid->GetCellColumnCount();
}
BENCHMARK(BM_FirstLayout)->ArgName("grouped")->Arg(0)->Unit(benchmark::kMillisecond);

// The same two layouts with the texts measured in the fonts they are drawn
// with, as the programs lay them out.
void BM_LayoutWithFonts(benchmark::State& state) {
    TFontTextMeasurer fonts;
    TDrawing drawing(false, &fonts);
    const bool first = state.range(0) != 0;
    for (auto _ : state) {
        if (first) {
            state.PauseTiming();
            drawing.grid->ClearCells();
            state.ResumeTiming();
        }
        drawing.grid->UpdateLayout(nullptr);
    }
    state.counters["cells"] = drawing.grid->GetCellRowCount() * drawing.grid->GetCellColumnCount();
}
BENCHMARK(BM_LayoutWithFonts)->ArgName("first")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
