// Rebuilding the view's picture of a full sheet: 10,000 symbols (three lines,
// a circle, a text and two connection points each) and 2,000 connectors on
// one layer, in a 1920 x 1080 view at display scale 1, with page and grid.
// The document is as a file leaves it: every element, group members too, in
// the document's list and in its layer's list, so a refresh paints each group
// in both passes and each member also on its own.

#include "SheetFixture.h"

#include "view/CADView.h"
#include "view/render/CADDrawGeometry.h"
#include "view/render/CADViewPort.h"

#include <QApplication>
#include <QStyle>

#include <benchmark/benchmark.h>

#include <chrono>

using namespace zor;
using namespace zor::bench;

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// A shown view whose client area is 1920 x 1080, centred on the sheet.
struct SheetView {
    SheetView() {
        view.SetViewData(&sheet.document);
        const int extent = view.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &view);
        view.resize(kWidth + extent, kHeight + extent);
        view.show();
        QApplication::processEvents();
        view.Resize();
        view.SetDisplayScale(1);
        view.SetCenter(MakeCADPoint(240, 135));
    }

    // First: it brings the application that widgets need.
    Sheet& sheet = TheSheet();
    TCADView view;
};

using Clock = std::chrono::steady_clock;

double SecondsPerIteration(const benchmark::State& state, Clock::time_point started) {
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    return state.iterations() > 0 ? seconds / static_cast<double>(state.iterations()) : 0;
}

// Per picture, from the single-paint run, for the refresh's ratio.
double singlePaintSeconds = 0;

// The floor: each group and connector painted once onto the same buffer,
// without page, grid, sorting or visibility tests.
void BM_PaintSheetOnce(benchmark::State& state) {
    SheetView sheetView;
    TCADView& view = sheetView.view;
    QImage& buffer = view.BackBuffer();
    const auto started = Clock::now();
    for (auto _ : state) {
        buffer.fill(Qt::white);
        auto painter = TDrawGeometry::CreateForBitmap(buffer, view.GetViewPort(), dmNormal);
        for (TElement* element : TheSheet().document.GetElements().Items())
            if (!element->GetParent())
                painter->DrawElement(*element);
        painter.reset();
        benchmark::DoNotOptimize(buffer.constBits());
    }
    singlePaintSeconds = SecondsPerIteration(state, started);
}

void BM_RefreshSheet(benchmark::State& state) {
    SheetView sheetView;
    TCADView& view = sheetView.view;
    const auto started = Clock::now();
    for (auto _ : state) {
        view.Refresh(true);
        benchmark::DoNotOptimize(view.BackBuffer().constBits());
    }
    state.counters["elements"] = TheSheet().document.GetElements().Count();
    if (singlePaintSeconds > 0)
        state.counters["x_single_paint"] = SecondsPerIteration(state, started) / singlePaintSeconds;
}

} // namespace

BENCHMARK(BM_PaintSheetOnce)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshSheet)->Unit(benchmark::kMillisecond);
