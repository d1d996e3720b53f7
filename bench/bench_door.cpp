// Elements added to a drawing one by one through the document's door: the
// cost of an add must not grow with the drawing.

#include "model/document/CADViewData.h"
#include "model/document/Layer.h"
#include "model/elements/ElementFactory.h"
#include "model/geometry/CADGeometries.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace zor;

namespace {

std::unique_ptr<TElement> Shape(TCADViewData& document, std::uint8_t kind, int i) {
    auto element = ElementFactory().CreateElement(kind, &document);
    auto line = std::make_unique<TPolyLineGeometry>();
    line->SetPointArray({{i * 1.0, 0, 0}, {10, 0, 0}});
    element->SetGeometry(std::move(line));
    return element;
}

TLayer* NewLayer(TCADViewData& document) {
    auto* layer = new TLayer(&document);
    document.GetLayers().Add(layer);
    return layer;
}

// N plain shapes, one by one, into a drawing without a parts list.
void BM_AddShapesOneByOne(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto document = std::make_unique<TCADViewData>();
        TLayer* layer = NewLayer(*document);
        state.ResumeTiming();
        for (int i = 0; i < count; ++i)
            document->InsertElement(Shape(*document, etGeometry, i), {.layer = layer});
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// 200 symbols dropped at once (one hold) onto a drawing whose parts list
// already has N rows: one rebuild of the list, not one per symbol.
void BM_DropSymbolsOntoAPartsList(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    constexpr int kDropped = 200;
    for (auto _ : state) {
        state.PauseTiming();
        auto document = std::make_unique<TCADViewData>();
        TLayer* layer = NewLayer(*document);
        {
            const TNoticeHold hold(document->Notices());
            document->InsertElement(ElementFactory().CreateElement(etGrid, document.get()), {.layer = layer});
            for (int i = 0; i < rows; ++i) {
                auto symbol = Shape(*document, etElement, i);
                symbol->SetShowInDetailList(true);
                document->InsertElement(std::move(symbol), {.layer = layer});
            }
        }
        state.ResumeTiming();
        {
            const TNoticeHold hold(document->Notices());
            for (int i = 0; i < kDropped; ++i) {
                auto symbol = Shape(*document, etElement, i);
                symbol->SetShowInDetailList(true);
                document->InsertElement(std::move(symbol), {.layer = layer});
            }
        }
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kDropped);
}

BENCHMARK(BM_AddShapesOneByOne)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DropSymbolsOntoAPartsList)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
