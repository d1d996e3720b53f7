// Saving a drawing of 100,000 elements to memory and loading it back.

#include "io/MemoryStream.h"
#include "model/connectors/ConnectorElement.h"
#include "model/document/CADViewData.h"
#include "model/document/Layer.h"
#include "model/geometry/CADGeometries.h"
#include "model/styles/ComplexStyle.h"
#include "model/styles/LineStyle.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace zor;

namespace {

constexpr int kLayers = 8;
constexpr int kMembersPerSymbol = 3;
constexpr int kSymbolsPerRow = 200;
constexpr int kSymbols = 20000;
// Each symbol but the last of a row is joined to its right-hand neighbour.
constexpr int kConnectors = kSymbols - kSymbols / kSymbolsPerRow;
constexpr int kElements = kSymbols * (1 + kMembersPerSymbol) + kConnectors;

std::unique_ptr<TStyle> LineStyle(std::int32_t color) {
    auto style = std::make_unique<TLineStyle>();
    style->GetLineProperties().SetColor(color);
    return style;
}

TElement* Add(TCADViewData& document, std::unique_ptr<TElement> element, TElement* group) {
    return document.InsertElement(std::move(element), {.layer = document.GetLayers().GetItem(1), .parent = group});
}

std::unique_ptr<TElement> Member(TCADViewData& document, std::unique_ptr<TSimpleGeometry> geometry,
                                 const TCADArrayPoint& points) {
    geometry->SetPointArray(points);
    auto member = std::make_unique<TElement>(&document);
    member->SetGeometry(std::move(geometry));
    member->SetStyle(LineStyle(0x202020));
    return member;
}

// Symbols of a rectangle, a circle and a line, each with the properties a
// library part carries, laid out on a grid.
void BuildDrawing(TCADViewData& document) {
    for (int i = 0; i < kLayers; ++i) {
        auto* layer = new TLayer(&document);
        layer->SetName("Layer " + std::to_string(i));
        layer->SetVisible(i == 0);
        document.GetLayers().Add(layer);
    }
    // As a paste does: one parts-list update at the end, not one per symbol.
    const TNoticeHold hold(document.Notices());
    std::vector<TElement*> symbols;
    symbols.reserve(kSymbols);
    for (int s = 0; s < kSymbols; ++s) {
        const double x = (s % kSymbolsPerRow) * 30.0;
        const double y = (s / kSymbolsPerRow) * 30.0;
        auto symbol = std::make_unique<TElement>(&document);
        symbol->SetKind(etElement);
        symbol->SetName("V" + std::to_string(s + 1));
        symbol->SetShowInDetailList(true);
        symbol->SetStyle(std::make_unique<TComplexStyle>());
        TCustomProperties& properties = symbol->GetProperties();
        properties.SetValue("Code", com::Variant::FromUtf8("V" + std::to_string(s + 1)));
        properties.SetValue("Name", com::Variant::FromUtf8("两位三通电磁阀"));
        properties.SetValue("Model", com::Variant::FromUtf8("PV-206"));
        properties.SetValue("Count", com::Variant::FromInt32(1));
        properties.SetValue("Price", com::Variant::FromDouble(128.5));
        symbol->GetConnectionPoints().Add(MakeCADPoint(-10, 0));
        symbol->GetConnectionPoints().Add(MakeCADPoint(10, 0));
        TElement* group = Add(document, std::move(symbol), nullptr);
        symbols.push_back(group);
        Add(document, Member(document, std::make_unique<TRectangleGeometry>(), {{x, y, 0}, {8, 0, 0}, {0, 5, 0}}),
            group);
        Add(document, Member(document, std::make_unique<TCircleGeometry>(), {{x, y, 0}, {3, 0, 0}}), group);
        Add(document, Member(document, std::make_unique<TPolyLineGeometry>(), {{x - 10, y, 0}, {20, 0, 0}}), group);
    }
    for (int s = 0; s < kSymbols; ++s) {
        if (s % kSymbolsPerRow == kSymbolsPerRow - 1)
            continue;
        const double x = (s % kSymbolsPerRow) * 30.0;
        const double y = (s / kSymbolsPerRow) * 30.0;
        auto line = std::make_unique<TPolyLineGeometry>();
        line->SetPointArray({{x + 10, y, 0}, {5, 0, 0}, {5, 4, 0}, {10, 4, 0}, {10, 0, 0}});
        auto connector = std::make_unique<TConnectorElement>(&document);
        connector->SetGeometry(std::move(line));
        connector->SetStyle(LineStyle(0x800000));
        connector->SetBeginElement(symbols[s]);
        connector->SetBeginIndex(1);
        connector->SetEndElement(symbols[s + 1]);
        connector->SetEndIndex(0);
        Add(document, std::move(connector), nullptr);
    }
}

const TCADViewData& Drawing() {
    static const auto document = [] {
        auto d = std::make_unique<TCADViewData>();
        BuildDrawing(*d);
        return d;
    }();
    return *document;
}

const std::vector<std::uint8_t>& DrawingBytes() {
    static const std::vector<std::uint8_t> bytes = [] {
        io::MemoryStream stream;
        Drawing().SaveToStream(stream);
        return stream.TakeBytes();
    }();
    return bytes;
}

void BM_SaveDocument(benchmark::State& state) {
    const TCADViewData& document = Drawing();
    std::int64_t size = 0;
    for (auto _ : state) {
        io::MemoryStream stream;
        document.SaveToStream(stream);
        size = stream.Size();
        benchmark::DoNotOptimize(stream.Bytes().data());
    }
    state.SetBytesProcessed(state.iterations() * size);
    state.SetItemsProcessed(state.iterations() * kElements);
}

void BM_LoadDocument(benchmark::State& state) {
    const auto& bytes = DrawingBytes();
    for (auto _ : state) {
        state.PauseTiming();
        io::MemoryStream stream(bytes);
        auto document = std::make_unique<TCADViewData>();
        state.ResumeTiming();
        document->LoadFromStream(stream);
        if (document->GetElements().Count() != kElements)
            state.SkipWithError("the drawing did not load whole");
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
    state.SetItemsProcessed(state.iterations() * kElements);
}

BENCHMARK(BM_SaveDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDocument)->Unit(benchmark::kMillisecond);

} // namespace
