// Rebuilding and laying out a parts list of 5,000 symbols with 8 properties
// each: both run on ordinary edits of a drawing that holds a parts list.

#include "com/Variant.h"
#include "model/document/CADViewData.h"
#include "model/document/Layer.h"
#include "model/elements/ElementFactory.h"
#include "model/grid/GridElement.h"
#include "model/styles/ComplexStyle.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace zor;

namespace {

constexpr int kSymbols = 5000;

void AddSymbol(TCADViewData& document, TLayer& layer, int i) {
    auto symbol = ElementFactory().CreateElement(etElement, &document);
    symbol->SetShowInDetailList(true);
    symbol->SetStyle(std::make_unique<TComplexStyle>());
    TCustomProperties& p = symbol->GetProperties();
    const std::string n = std::to_string(i);
    p.SetValue("Code", com::Variant::FromUtf8("V" + n));
    p.SetValue("Model", com::Variant::FromUtf8("Cylinder " + std::to_string(i % 40)));
    p.SetValue("Maker", com::Variant::FromUtf8("Maker " + std::to_string(i % 6)));
    p.SetValue("Bore", com::Variant::FromInt32(16 + i % 10 * 4));
    p.SetValue("Stroke", com::Variant::FromInt32(25 + i % 8 * 25));
    p.SetValue("Price", com::Variant::FromDouble(10.5 + i % 97));
    p.SetValue("Pressure", com::Variant::FromUtf8("0.1-1.0 MPa"));
    p.SetValue("Note", com::Variant::FromUtf8(i % 3 ? "" : "with cushion"));
    document.InsertElement(std::move(symbol), {.layer = &layer});
}

struct TDrawing {
    TCADViewData document;
    TGridElement* grid = nullptr;

    explicit TDrawing(bool grouped) {
        auto* layer = new TLayer(&document);
        document.GetLayers().Add(layer);
        for (int i = 0; i < kSymbols; ++i)
            AddSymbol(document, *layer, i);
        // Added last, so that building the drawing does not rebuild it.
        auto grid_ = ElementFactory().CreateElement(etGrid, &document);
        grid = static_cast<TGridElement*>(document.InsertElement(std::move(grid_), {.layer = layer}));
        grid->SetSorted(true);
        grid->SetSortKey(grouped ? "Model" : "Price");
        grid->SetGroup(grouped);
        grid->SetGroupBy("Model, Maker");
        grid->SetGroupTitle("Qty");
        grid->UpdateRows();
        grid->UpdateLayout(nullptr);
    }
};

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

} // namespace
