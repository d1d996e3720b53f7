// Moving 1,000 connected symbols, with their connectors following, and back.

#include "model/connectors/ConnectorElement.h"
#include "model/connectors/ConnectorFollow.h"
#include "model/document/CADViewData.h"
#include "model/elements/GeometryTransform.h"
#include "model/geometry/CADGeometries.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace zor;

namespace {

constexpr int kSymbolsPerRow = 50;
constexpr int kSymbols = 1000;
constexpr double kPitch = 40;

TElement* Add(TCADViewData& document, std::unique_ptr<TElement> element, TElement* group) {
    return document.InsertElement(std::move(element), {.parent = group});
}

std::unique_ptr<TElement> Member(TCADViewData& document, std::unique_ptr<TSimpleGeometry> geometry,
                                 const TCADArrayPoint& points) {
    geometry->SetPointArray(points);
    auto member = std::make_unique<TElement>(&document);
    member->SetGeometry(std::move(geometry));
    return member;
}

// Symbols of a rectangle, a circle and a line with a port on either side, on
// a grid; each joined to its right-hand neighbour by a connector with two
// bends and, at the start of a row, to the symbol above.
struct Drawing {
    TCADViewData document;
    std::vector<TElement*> symbols;
    std::vector<TConnectorElement*> connectors;

    Drawing() {
        for (int s = 0; s < kSymbols; ++s) {
            const double x = (s % kSymbolsPerRow) * kPitch;
            const double y = (s / kSymbolsPerRow) * kPitch;
            auto symbol = std::make_unique<TElement>(&document);
            symbol->SetKind(etElement);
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
            const double x = (s % kSymbolsPerRow) * kPitch;
            const double y = (s / kSymbolsPerRow) * kPitch;
            if (s % kSymbolsPerRow != kSymbolsPerRow - 1)
                Connect(s, 1, s + 1, 0, {{x + 10, y, 0}, {10, 0, 0}, {10, 6, 0}, {20, 6, 0}, {20, 0, 0}});
            if (s % kSymbolsPerRow == 0 && s + kSymbolsPerRow < kSymbols)
                Connect(s, 0, s + kSymbolsPerRow, 0, {{x - 10, y, 0}, {-5, 0, 0}, {-5, kPitch, 0}, {0, kPitch, 0}});
        }
    }

    void Connect(int from, std::int32_t fromIndex, int to, std::int32_t toIndex, const TCADArrayPoint& path) {
        auto line = std::make_unique<TPolyLineGeometry>();
        line->SetPointArray(path);
        auto connector = std::make_unique<TConnectorElement>(&document);
        connector->SetGeometry(std::move(line));
        connector->SetBeginElement(symbols[from]);
        connector->SetBeginIndex(fromIndex);
        connector->SetEndElement(symbols[to]);
        connector->SetEndIndex(toIndex);
        connectors.push_back(static_cast<TConnectorElement*>(Add(document, std::move(connector), nullptr)));
    }

    // What a group of move commands does: each symbol moves and its
    // connectors follow; then the ends of connectors moved at both ends are
    // checked against their points.
    void Move(const std::vector<TElement*>& moved, const TMovedElementIDs& ids, TGeometryTransform& transform,
              bool inverse) {
        for (TElement* symbol : moved) {
            transform.TransformElement(*symbol, inverse, true, true);
            UpdateElementConnectors(*symbol, &ids);
        }
        RealignConnectorEnds(document.GetElements(), ids);
    }
};

void MoveSymbols(benchmark::State& state, int every) {
    Drawing drawing;
    std::vector<TElement*> moved;
    TMovedElementIDs ids;
    for (std::size_t s = 0; s < drawing.symbols.size(); s += static_cast<std::size_t>(every)) {
        moved.push_back(drawing.symbols[s]);
        ids.push_back(drawing.symbols[s]->GetID());
    }
    TGeometryTransform transform;
    transform.Translate(3, 0);
    for (auto _ : state) {
        drawing.Move(moved, ids, transform, false);
        drawing.Move(moved, ids, transform, true);
    }
    benchmark::DoNotOptimize(drawing.connectors.front()->GetGeometry());
    state.counters["symbols"] = static_cast<double>(moved.size());
    state.counters["connectors"] = static_cast<double>(drawing.connectors.size());
    state.SetItemsProcessed(state.iterations() * 2 * static_cast<std::int64_t>(moved.size()));
}

// Every connector has both ends moved: it is shifted whole.
void BM_MoveAllSymbolsAndBack(benchmark::State& state) {
    MoveSymbols(state, 1);
}

// Every connector in a row has one end moved: that end is re-routed.
void BM_MoveEverySecondSymbolAndBack(benchmark::State& state) {
    MoveSymbols(state, 2);
}

BENCHMARK(BM_MoveAllSymbolsAndBack)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveEverySecondSymbolAndBack)->Unit(benchmark::kMillisecond);

} // namespace
