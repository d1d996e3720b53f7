// Crossings of 2,000 connectors on one sheet, computed before every paint.

#include "model/connectors/CADConnectorLine.h"
#include "model/connectors/ConnectorElement.h"
#include "model/document/CADViewData.h"
#include "model/document/ConnectorCrossings.h"
#include "model/elements/Elements.h"
#include "model/geometry/CADGeometries.h"
#include "model/math/CADMath.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

using namespace zor;

namespace {

constexpr int kConnectors = 2000;

// connectors owns the elements; list holds the same elements as plain pointers, in the same order,
// for the crossing computation.
struct Sheet {
    std::vector<std::unique_ptr<TConnectorElement>> connectors;
    TElements list;
};

// Connectors routed between random points of an A0 sheet; reach: how far
// apart their ends may lie (a circuit joins neighbouring symbols; a crowded
// sheet joins anything to anything).
std::unique_ptr<Sheet> MakeSheet(double reach) {
    // An A0 sheet in millimetres.
    constexpr double kWidth = 1189;
    constexpr double kHeight = 841;
    // A fixed seed, so every run, and both searches, see the same sheet.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> x(0, kWidth);
    std::uniform_real_distribution<double> y(0, kHeight);
    // Offsets in [-reach, reach] for each axis; an end may fall outside the sheet.
    std::uniform_real_distribution<double> d(-reach, reach);
    auto sheet = std::make_unique<Sheet>();
    for (int i = 0; i < kConnectors; ++i) {
        // Whole millimetres, as snapped to the drawing grid.
        const TCADPoint s = MakeCADPoint(std::round(x(random)), std::round(y(random)));
        // With s = (500, 300) and offsets 40.3 and -74.8, t = (540, 225).
        const TCADPoint t = MakeCADPoint(std::round(s.X + d(random)), std::round(s.Y + d(random)));
        TCADArrayPoint path;
        // Routed from t to s, with null passed for the two ends' elements, then turned by
        // PointsToRelative before it becomes the polyline's stored point array.
        CalcConnectorRoute(nullptr, nullptr, path, t, s);
        PointsToRelative(path);
        auto line = std::make_unique<TPolyLineGeometry>();
        line->SetPointArray(path);
        auto connector = std::make_unique<TConnectorElement>();
        connector->SetGeometry(std::move(line));
        // The pointer is taken before the move into the vector; moving the unique_ptr leaves the
        // element where it is.
        sheet->list.Add(connector.get());
        sheet->connectors.push_back(std::move(connector));
    }
    return sheet;
}

const Sheet& Circuit() {
    static const auto sheet = MakeSheet(80);
    return *sheet;
}

const Sheet& Crowded() {
    // A reach of the sheet's whole width joins points anywhere on it.
    static const auto sheet = MakeSheet(1189);
    return *sheet;
}

int CountParts(const Sheet& sheet) {
    int parts = 0;
    for (const auto& c : sheet.connectors)
        parts += c->GetCrossings().GetCount();
    return parts;
}

void Crossings(benchmark::State& state, const Sheet& sheet, TSpanLineType type) {
    for (auto _ : state)
        ComputeConnectorCrossings(sheet.list, type);
    // These counters describe the result of the last timed computation.
    state.counters["segments"] = CountParts(sheet);
    int hopping = 0;
    for (const auto& c : sheet.connectors)
        for (int i = 0; i < c->GetCrossings().GetCount(); ++i)
            hopping += dynamic_cast<const TGeometries*>(&c->GetCrossings().GetItem(i)) != nullptr;
    state.counters["hopping"] = hopping;
    state.SetItemsProcessed(state.iterations() * kConnectors);
}

void BM_CircuitHops(benchmark::State& state) {
    Crossings(state, Circuit(), sltRoundness);
}

void BM_CircuitPlain(benchmark::State& state) {
    Crossings(state, Circuit(), sltCross);
}

void BM_CrowdedHops(benchmark::State& state) {
    Crossings(state, Crowded(), sltRoundness);
}

// The search alone, by grid and by the all-pairs definition.
void Search(benchmark::State& state, const Sheet& sheet, TCrossingSearch search) {
    // Segments are built once, outside the timed loop; Index is the position of the segment's end
    // point in its path, and Orientation is 0 when both ends have the same Y, else 1.
    std::vector<TLineSegmentRecord> segments;
    for (const auto& c : sheet.connectors) {
        const TCADArrayPoint path = GetConnectorPath(*c);
        for (std::size_t k = 1; k < path.size(); ++k) {
            TLineSegmentRecord& s = segments.emplace_back();
            s.Points = {path[k - 1], path[k]};
            s.Index = static_cast<int>(k);
            s.Orientation = SameValue(path[k - 1].Y, path[k].Y) ? 0 : 1;
        }
    }
    std::size_t found = 0;
    for (auto _ : state) {
        // Cleared before each search so that each starts from no crossings and found counts one
        // search only.
        for (auto& s : segments)
            s.CrossPoints.clear();
        FindSegmentCrossings(segments, search);
        found = 0;
        for (const auto& s : segments)
            found += s.CrossPoints.size();
    }
    state.counters["crossings"] = static_cast<double>(found);
}

// The crossings counter of each pair of search benchmarks lets the grid's result be set beside the
// all-pairs one on the same sheet.
void BM_CircuitSearchGrid(benchmark::State& state) {
    Search(state, Circuit(), csGrid);
}

void BM_CircuitSearchAllPairs(benchmark::State& state) {
    Search(state, Circuit(), csAllPairs);
}

void BM_CrowdedSearchGrid(benchmark::State& state) {
    Search(state, Crowded(), csGrid);
}

void BM_CrowdedSearchAllPairs(benchmark::State& state) {
    Search(state, Crowded(), csAllPairs);
}

// The crowded sheet as a document, whose crossings a paint keeps current.
struct CrowdedDocument {
    TCADViewData document;
    std::vector<TConnectorElement*> connectors;
    TElement* symbol = nullptr;

    CrowdedDocument() {
        for (const auto& c : Crowded().connectors) {
            auto copy = std::make_unique<TConnectorElement>();
            // Each copy gets a clone of the crowded sheet's geometry, leaving the shared Crowded
            // sheet untouched.
            copy->SetGeometry(c->GetGeometry()->Clone());
            connectors.push_back(static_cast<TConnectorElement*>(document.InsertElement(std::move(copy))));
        }
        // One element that is no connector, for the benchmark where something else changes.
        symbol = document.InsertElement(std::make_unique<TElement>());
        // Updated once here so the timed loops start from current crossings.
        document.GetConnectorCrossings().Update(sltRoundness);
    }
};

CrowdedDocument& Document() {
    static CrowdedDocument crowded;
    return crowded;
}

// Every crossing made again: the first paint, or after a load.
void BM_CrowdedDocumentWhole(benchmark::State& state) {
    TConnectorCrossings& crossings = Document().document.GetConnectorCrossings();
    for (auto _ : state) {
        // Invalidate before Update makes each iteration rebuild every crossing.
        crossings.Invalidate();
        crossings.Update(sltRoundness);
    }
}

// One connector moved by a few millimetres and back, then painted.
void BM_CrowdedDocumentOneMoved(benchmark::State& state) {
    CrowdedDocument& d = Document();
    TConnectorCrossings& crossings = d.document.GetConnectorCrossings();
    int turn = 0;
    for (auto _ : state) {
        // Cycles through connectors 0, 13, 26 up to 96 * 13 = 1248; the first iteration moves
        // connector 0 by +3, the second connector 13 by -3, in both X and Y.
        TConnectorElement& moved = *d.connectors[static_cast<std::size_t>(turn++ % 97) * 13];
        const double dx = turn % 2 ? 3 : -3;
        auto& line = static_cast<TPolyLineGeometry&>(*moved.GetGeometry());
        const TCADPoint first = line.GetFirstPoint();
        line.SetFirstPoint(MakeCADPoint(first.X + dx, first.Y + dx));
        // Changed is called after the point edit and before the Update that is timed with it.
        moved.Changed();
        crossings.Update(sltRoundness);
    }
}

// Something that is no connector changed: nothing to make again.
void BM_CrowdedDocumentOtherChanged(benchmark::State& state) {
    CrowdedDocument& d = Document();
    TConnectorCrossings& crossings = d.document.GetConnectorCrossings();
    for (auto _ : state) {
        // Only the symbol is marked changed, so the Update measures the cost of finding nothing to
        // remake.
        d.symbol->Changed();
        crossings.Update(sltRoundness);
    }
}

BENCHMARK(BM_CircuitHops)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CircuitPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrowdedHops)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CircuitSearchGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CircuitSearchAllPairs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrowdedSearchGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrowdedSearchAllPairs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrowdedDocumentWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrowdedDocumentOneMoved)->Unit(benchmark::kMillisecond);
// In microseconds, as this case does far less work than the others.
BENCHMARK(BM_CrowdedDocumentOtherChanged)->Unit(benchmark::kMicrosecond);

} // namespace
