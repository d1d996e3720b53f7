#pragma once

// A drawing of 5,000 symbols with 8 properties each and a parts list over
// them, laid out: the grid benchmarks' and the parts-list export's.

#include "com/Variant.h"
#include "model/document/CADViewData.h"
#include "model/document/Layer.h"
#include "model/elements/ElementFactory.h"
#include "model/grid/GridElement.h"
#include "model/styles/ComplexStyle.h"

#include <memory>
#include <string>

namespace zor::bench {

constexpr int kSymbols = 5000;

inline void AddSymbol(TCADViewData& document, TLayer& layer, int i) {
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

    // measurer: what lays the texts out; none takes the model's own estimate.
    explicit TDrawing(bool grouped, ITextMeasurer* measurer = nullptr) {
        document.SetTextMeasurer(measurer);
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

} // namespace zor::bench
