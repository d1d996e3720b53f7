#include "starter/StarterCircuits.h"

#include "io/MemoryStream.h"
#include "model/document/CADViewData.h"
#include "model/document/Layer.h"
#include "model/document/Layers.h"
#include "model/connectors/ConnectorElement.h"
#include "model/elements/ElementTrees.h"
#include "model/elements/Elements.h"
#include "model/geometry/SimpleGeometry.h"
#include "model/math/CADMath.h"

#include <cmath>
#include <map>

namespace zor::app::starter {

namespace {

struct TPlacement {
    const char* key;
    const char* symbolId;
    double x, y; // on the grid
};

struct TPipe {
    const char* from;
    const char* fromPort;
    const char* to;
    const char* toPort;
};

struct TCircuitRow {
    std::int64_t classId;
    const char* nameKey;
    std::vector<TPlacement> symbols;
    std::vector<TPipe> pipes;
};

// Two push-button valves into a logic valve whose outlet moves a cylinder.
TCircuitRow Logic(const char* nameKey, const char* logicValve) {
    return {3,
            nameKey,
            {{"s1", "SUP-SRC", -45, -30},
             {"s2", "SUP-SRC", 55, -30},
             {"b1", "V32-NC-PB", -70, 0},
             {"b2", "V32-NC-PB", 30, 0},
             {"logic", logicValve, 0, 40},
             {"cyl", "CYL-SA-SR", 15, 75}},
            {{"s1", "1", "b1", "1"},
             {"s2", "1", "b2", "1"},
             {"b1", "2", "logic", "1L"},
             {"b2", "2", "logic", "1R"},
             {"logic", "2", "cyl", "A"}}};
}

std::vector<TCircuitRow> CircuitRows() {
    return {
        {2,
         "circ_direct",
         {{"src", "SUP-SRC", 25, -20}, {"valve", "V32-NC-PB", 0, 20}, {"cyl", "CYL-SA-SR", 0, 60}},
         {{"src", "1", "valve", "1"}, {"valve", "2", "cyl", "A"}}},
        {2,
         "circ_indirect",
         {{"src", "SUP-SRC", 30, -20},
          {"s1", "SUP-SRC", -35, -30},
          {"s2", "SUP-SRC", 85, -30},
          {"valve", "V52-PIL-PIL", 0, 40},
          {"b1", "V32-NC-PB", -60, 0},
          {"b2", "V32-NC-PB", 60, 0},
          {"cyl", "CYL-DA", 30, 80}},
         {{"src", "1", "valve", "1"},
          {"s1", "1", "b1", "1"},
          {"s2", "1", "b2", "1"},
          {"b1", "2", "valve", "14"},
          {"b2", "2", "valve", "12"},
          {"valve", "4", "cyl", "A"},
          {"valve", "2", "cyl", "B"}}},
        {2,
         "circ_speed",
         {{"src", "SUP-SRC", 30, -10},
          {"valve", "V52-SOL-SPR", 0, 20},
          {"f1", "VF-FCV", 10, 55},
          {"f2", "VF-FCV", 80, 55},
          {"cyl", "CYL-DA", 30, 95}},
         {{"src", "1", "valve", "1"},
          {"valve", "4", "f1", "2"},
          {"valve", "2", "f2", "2"},
          {"f1", "1", "cyl", "A"},
          {"f2", "1", "cyl", "B"}}},
        Logic("circ_and", "VF-AND"),
        Logic("circ_or", "VF-OR"),
    };
}

// An orthogonal path between two ports, turning half way on the grid.
TCADArrayPoint Route(TCADPoint a, TCADPoint b) {
    if (a.X == b.X || a.Y == b.Y)
        return {a, b};
    const double middle = std::round((a.Y + b.Y) / 2 / kPortGrid) * kPortGrid;
    return {a, {a.X, middle, 0}, {b.X, middle, 0}, b};
}

TCADPoint WorldPort(const TElement& symbol, int index) {
    TCADPoint relative;
    symbol.GetConnectionPoints().GetPoint(index, relative);
    const TCADPoint centre = symbol.GetCenter();
    return {centre.X + relative.X, centre.Y + relative.Y, 0};
}

void NumberTree(TElement& element, std::int32_t& next) {
    element.SetID(next++);
    for (TElement* child : element.GetChildren().Items())
        NumberTree(*child, next);
}

} // namespace

std::vector<TStarterCircuit> StarterCircuits(const std::vector<TStarterSymbol>& symbols) {
    std::map<std::string, const TStarterSymbol*> byId;
    for (const TStarterSymbol& symbol : symbols)
        byId[symbol.symbolId] = &symbol;
    std::vector<TStarterCircuit> circuits;
    for (const TCircuitRow& row : CircuitRows()) {
        std::map<std::string, std::pair<const TStarterSymbol*, TElement*>> placed;
        // A connector keeps only ends that lie on a layer, so the circuit is
        // laid out in a document of one layer.
        TCADViewData document;
        auto* layer = new TLayer(&document);
        document.GetLayers().Add(layer);
        const auto put = [&](std::unique_ptr<TElement> element) {
            element->SetDocument(&document);
            return document.InsertElement(std::move(element), {.layer = layer});
        };
        TElements list;
        std::int32_t next = 1;
        for (const TPlacement& p : row.symbols) {
            const auto found = byId.find(p.symbolId);
            if (found == byId.end())
                throw TStarterError(std::string(row.nameKey) + ": no symbol " + p.symbolId);
            std::unique_ptr<TElement> symbol = found->second->drawing.Build(p.symbolId, {p.x, p.y, 0});
            NumberTree(*symbol, next);
            TElement* inserted = put(std::move(symbol));
            placed[p.key] = {found->second, inserted};
            list.Add(inserted);
        }
        for (const TPipe& pipe : row.pipes) {
            const auto end = [&](const char* key, const char* port) {
                const auto found = placed.find(key);
                if (found == placed.end())
                    throw TStarterError(std::string(row.nameKey) + ": no symbol placed as " + key);
                const int index = found->second.first->drawing.PortIndex(port, row.nameKey);
                return std::pair{found->second.second, index};
            };
            const auto [from, fromIndex] = end(pipe.from, pipe.fromPort);
            const auto [to, toIndex] = end(pipe.to, pipe.toPort);
            auto connector = std::make_unique<TConnectorElement>();
            auto geometry = std::make_unique<TPolyLineGeometry>();
            TCADArrayPoint path = Route(WorldPort(*from, fromIndex), WorldPort(*to, toIndex));
            PointsToRelative(path);
            geometry->SetPointArray(path);
            connector->SetGeometry(std::move(geometry));
            connector->SetBeginElement(from);
            connector->SetBeginIndex(fromIndex);
            connector->SetEndElement(to);
            connector->SetEndIndex(toIndex);
            connector->SetID(next++);
            list.Add(put(std::move(connector)));
        }
        io::MemoryStream stream;
        SaveElementsToStream(stream, list);
        const std::vector<std::uint8_t> point(24, 0);
        stream.Write(point.data(), point.size());
        circuits.push_back({row.classId, row.nameKey,
                            QByteArray(reinterpret_cast<const char*>(stream.Bytes().data()),
                                       static_cast<qsizetype>(stream.Bytes().size()))});
    }
    return circuits;
}

} // namespace zor::app::starter
