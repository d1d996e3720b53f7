// Rebuilding the view's picture of a sheet of symbols (three lines, a circle,
// a text and two connection points each) and connectors on one layer, in a
// 1920 x 1080 view, with page and grid: the whole sheet at display scale 1
// (drawn smaller the more elements it has), and zoomed in on sheets of
// 10,000 to 1,000,000 elements. The document is
// as a file leaves it: every element, group members too, in the document's
// list and in its layer's list.

#include "support/SheetFixture.h"

#include "gdi/ImageCanvas.h"
#include "view/CADView.h"
#include "view/render/CADDrawGeometry.h"
#include "view/render/CADViewPort.h"
#include "view/render/DocumentRenderer.h"

#include <QApplication>
#include <QStyle>

#include <benchmark/benchmark.h>

#include "BenchTimes.h"
#include "InputProbe.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>
#include <ctime>

using namespace zor;
using namespace zor::bench;

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// A shown view whose client area is 1920 x 1080, centred on the sheet.
struct SheetView {
    explicit SheetView(Sheet& shown = TheSheet()) : sheet(shown) {
        view.SetViewData(&sheet.document);
        const int extent = view.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &view);
        view.resize(kWidth + extent, kHeight + extent);
        view.show();
        QApplication::processEvents();
        view.Resize();
        view.SetDisplayScale(1);
        view.SetCenter(MakeCADPoint(240, 135));
    }

    // First: the sheet brings the application that widgets need.
    Sheet& sheet;
    TCADView view;
};

using Clock = std::chrono::steady_clock;

// Seconds of this thread's processor time: the machine is shared, so the
// ratio of two paints is taken in processor time, side by side.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The floor: each group and connector painted once onto the same buffer,
// without page, grid, sorting or visibility tests.
class OnePaint {
public:
    explicit OnePaint(TCADView& view) : view_(view) {}
    void Paint() {
        QImage& buffer = view_.BackBuffer();
        buffer.fill(Qt::white);
        auto painter = TDrawGeometry::CreateForBitmap(buffer, view_.GetViewPort(), dmNormal);
        TCADViewData* document = view_.GetDocument();
        for (TElement* element : document->GetElements().Items())
            if (!element->GetParent())
                painter->DrawElement(*element);
        painter.reset();
        benchmark::DoNotOptimize(buffer.constBits());
    }

private:
    TCADView& view_;
};

// The sheets of state.range(0) elements, fitted into the window whole.
Sheet& FittedSheet(const benchmark::State& state) {
    return FittedSheetOfElements(static_cast<int>(state.range(0)));
}

void BM_PaintSheetOnce(benchmark::State& state) {
    SheetView sheetView(FittedSheet(state));
    OnePaint once(sheetView.view);
    for (auto _ : state)
        once.Paint();
    state.counters["elements"] = sheetView.sheet.document.GetElements().Count();
}

// A refresh of the whole window against the floor, each iteration painting
// both; the ratio (goal 1.0) is of their processor times.
void BM_RefreshSheet(benchmark::State& state) {
    SheetView sheetView(FittedSheet(state));
    TCADView& view = sheetView.view;
    OnePaint once(view);
    view.Refresh(true);
    double refreshSeconds = 0;
    double paintSeconds = 0;
    for (auto _ : state) {
        const double started = ThreadSeconds();
        view.Refresh(true);
        benchmark::DoNotOptimize(view.BackBuffer().constBits());
        const double refreshed = ThreadSeconds();
        state.PauseTiming();
        once.Paint();
        paintSeconds += ThreadSeconds() - refreshed;
        refreshSeconds += refreshed - started;
        state.ResumeTiming();
    }
    state.counters["elements"] = sheetView.sheet.document.GetElements().Count();
    if (paintSeconds > 0)
        state.counters["x_single_paint"] = refreshSeconds / paintSeconds;
}

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Zoomed in to 16 pixels a millimetre (a 120 x 68 mm window) on the middle of
// a sheet of state.range(0) elements; goal: under 30 ms whatever the size.
void BM_RefreshZoomedIn(benchmark::State& state) {
    Sheet& sheet = SheetOfElements(static_cast<int>(state.range(0)));
    SheetView sheetView(sheet);
    TCADView& view = sheetView.view;
    view.SetDisplayScale(4);
    view.SetCenter(MakeCADPoint(240, sheet.document.GetPageHeight() / 2));
    // The first paint builds the element index, as the first after a load does.
    const auto built = Clock::now();
    view.Refresh(true);
    state.counters["first_ms"] = std::chrono::duration<double, std::milli>(Clock::now() - built).count();
    for (auto _ : state) {
        view.Refresh(true);
        benchmark::DoNotOptimize(view.BackBuffer().constBits());
    }
    state.counters["elements"] = sheet.document.GetElements().Count();
    state.counters["goal_ms"] = 30;
    state.counters["peak_MB"] = PeakMegabytes();
}

// The document's share of that: the renderer alone onto an image of the window's size.
void BM_PaintDocumentZoomedIn(benchmark::State& state) {
    Sheet& sheet = SheetOfElements(static_cast<int>(state.range(0)));
    TCADViewPort screen(gdi::Rect{0, 0, kWidth, kHeight}, false, 0);
    screen.SetDisplayScale(4);
    screen.SetCenter(MakeCADPoint(240, sheet.document.GetPageHeight() / 2));
    TDocumentRenderer renderer(screen);
    renderer.SetDocument(&sheet.document);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    gdi::ImageCanvas canvas(image);
    renderer.PaintDocument(canvas, false, screen);
    for (auto _ : state) {
        image.fill(Qt::white);
        renderer.PaintDocument(canvas, false, screen);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["elements"] = sheet.document.GetElements().Count();
}

// One zoom step on the fitted sheet, in and out by turns: the time until the
// first picture of the new zoom shows and until the repaint behind it is
// done, beside a whole paint at the same zoom (the step as it was), the two
// interleaved; wall and processor time. While the repaint runs, input posted
// every millisecond from another thread: the longest it waited (wall), the
// most processor time between two deliveries, and the most the main thread
// spent while one input waited (no posting thread starved by the machine's
// load counts), the median and the worst over the steps.
void BM_ZoomStep(benchmark::State& state) {
    SheetView sheetView(FittedSheet(state));
    TCADView& view = sheetView.view;
    view.Refresh(true);
    QApplication::processEvents();
    TSpans first, full, whole;
    TInputProbe probe;
    std::vector<double> waits;
    std::vector<double> gaps;
    std::vector<double> waitCpus;
    bool zoomOut = false;
    for (auto _ : state) {
        const TSpanStart step;
        view.Zoom(zoomOut);
        view.repaint();
        first.Add(step);
        probe.Start();
        while (view.RepaintRunning())
            QApplication::processEvents(QEventLoop::AllEvents);
        probe.Stop();
        waits.push_back(probe.WaitMaxSeconds());
        gaps.push_back(probe.CpuGapMaxSeconds());
        waitCpus.push_back(probe.WaitCpuMaxSeconds());
        view.repaint();
        full.Add(step);
        const TSpanStart anchor;
        view.Refresh(true);
        view.repaint();
        whole.Add(anchor);
        zoomOut = !zoomOut;
    }
    first.Report(state, "first");
    full.Report(state, "full");
    whole.Report(state, "whole_paint");
    const auto report = [&state](std::vector<double> values, const std::string& name) {
        std::sort(values.begin(), values.end());
        state.counters[name + "_med_ms"] = values[values.size() / 2] * 1000;
        state.counters[name + "_worst_ms"] = values.back() * 1000;
    };
    report(waits, "input_wait");
    report(gaps, "input_gap_cpu");
    report(waitCpus, "input_wait_cpu");
    first.ReportAgainst(state, whole, "first_per_whole");
    full.ReportAgainst(state, whole, "full_per_whole");
    state.counters["goal_first_ms"] = 16;
}

} // namespace

BENCHMARK(BM_ZoomStep)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_RefreshZoomedIn)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintDocumentZoomedIn)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// Side by side at each size; a size's sheet is made once for both. After
// the zoomed-in runs, whose peak memory leaves these sheets out.
[[maybe_unused]] const bool sheetsRegistered = [] {
    for (const int elements : {10'000, 100'000, 1'000'000}) {
        benchmark::RegisterBenchmark("BM_PaintSheetOnce", BM_PaintSheetOnce)
            ->Arg(elements)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_RefreshSheet", BM_RefreshSheet)->Arg(elements)->Unit(benchmark::kMillisecond);
    }
    return true;
}();
