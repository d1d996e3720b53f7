// What one pointer move costs on the full sheet: the hit test of the select
// tool (what lies under the pointer) and the snap of the pointer with the edit
// service's settings, with the element index and with a walk of the whole
// drawing.

#include "support/SheetFixture.h"

#include "editing/capture/CADCaptureService.h"
#include "editing/capture/CaptureView.h"
#include "editing/snap/SnapService.h"
#include "model/document/ElementIndex.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace zor;
using namespace zor::bench;

namespace {

// The sheet at display scale 1: 4 pixels a millimetre.
class TSheetView final : public ICaptureView {
public:
    TSheetView(TCADViewData& document, bool indexed) : document_(document) {
        if (indexed)
            index_ = std::make_unique<TElementIndex>(document);
    }
    TCADViewData* Document() const override { return &document_; }
    const TElementIndex* ElementIndex() const override { return index_.get(); }
    double PixelsToWorld(int pixels) const override { return pixels / 4.0; }
    double RulerStep() const override { return 1; }
    double GridStep() const override { return 5; }

private:
    TCADViewData& document_;
    std::unique_ptr<TElementIndex> index_;
};

Sheet& CatchableSheet() {
    Sheet& sheet = TheSheet();
    sheet.layer->SetCapture(true);
    return sheet;
}

// Pointer positions spread over the sheet, on symbols and between them.
std::vector<TCADPoint> Pointer() {
    std::vector<TCADPoint> points;
    for (int i = 0; i < 64; ++i)
        points.push_back(MakeCADPoint(7.3 + (i * 71 % 460), 3.1 + (i * 43 % 260)));
    return points;
}

void Configure(TSnapService& snap) {
    snap.SetMode(183);
    const int pixels[kSnapKinds] = {4, 8, 8, 10, 10, 10, 10, 10, 255};
    for (int kind = 0; kind < kSnapKinds; ++kind)
        snap.SetAperture(kind, pixels[kind]);
}

void HitTest(benchmark::State& state, bool snapToo, bool afterAnEdit = false) {
    Sheet& sheet = CatchableSheet();
    const TSheetView view(sheet.document, state.range(0) != 0);
    TCADCaptureService capture;
    capture.SetAperture(3);
    TSnapService snap(view);
    Configure(snap);
    const std::vector<TCADPoint> points = Pointer();
    TPointGeometry probe;
    std::vector<TElement*> hits;
    std::size_t i = 0;
    std::size_t found = 0;
    for (auto _ : state) {
        const TCADPoint& p = points[i++ % points.size()];
        if (afterAnEdit) {
            // As after an edit and the repaint that sorts the drawing: both
            // lists have a new order.
            state.PauseTiming();
            sheet.document.GetElements().Move(0, 0);
            sheet.layer->GetElements().Move(0, 0);
            state.ResumeTiming();
        }
        probe.SetPointArray({p});
        hits.clear();
        capture.CaptureElements(&probe, view, nullptr, hits);
        found += hits.size();
        if (snapToo) {
            TSnapedRecord record;
            found += snap.SnapPoint(record, p) ? 1 : 0;
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetLabel(state.range(0) ? "indexed" : "walk");
}

void BM_HitTest(benchmark::State& state) {
    HitTest(state, false);
}

void BM_HitTestAndSnap(benchmark::State& state) {
    HitTest(state, true);
}

// The first move after the drawing changed finds the lists' new orders.
void BM_HitTestAndSnapAfterAnEdit(benchmark::State& state) {
    HitTest(state, true, true);
}

void BM_Snap(benchmark::State& state) {
    Sheet& sheet = CatchableSheet();
    const TSheetView view(sheet.document, state.range(0) != 0);
    TSnapService snap(view);
    Configure(snap);
    const std::vector<TCADPoint> points = Pointer();
    std::size_t i = 0;
    for (auto _ : state) {
        TSnapedRecord record;
        benchmark::DoNotOptimize(snap.SnapPoint(record, points[i++ % points.size()]));
    }
    state.SetLabel(state.range(0) ? "indexed" : "walk");
}

} // namespace

BENCHMARK(BM_HitTest)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Snap)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HitTestAndSnap)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HitTestAndSnapAfterAnEdit)->Arg(1)->Unit(benchmark::kMicrosecond);
