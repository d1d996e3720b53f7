#include "starter/StarterCircuits.h"

#include "starter/StarterNames.h"

#include "database/LibrarySchema.h"

#include "io/MemoryStream.h"
#include "model/connectors/CADConnectorLine.h"
#include "model/connectors/ConnectorElement.h"
#include "model/document/CADViewData.h"
#include "model/document/Layer.h"
#include "model/document/Layers.h"
#include "model/elements/ElementTrees.h"
#include "model/elements/Elements.h"
#include "model/geometry/SimpleGeometry.h"
#include "model/math/CADMath.h"

#include <algorithm>
#include <map>

namespace zor::app::starter {

namespace {

// The circuit classes: under the basic circuits, by what they teach.
enum TCircuitClass : std::int64_t {
    kBasic = 1,
    kCylinderControl = 2,
    kLogic = 3,
    kSpeed = 4,
    kPressureAndTime = 5,
    kSequences = 6,
    kSupplyAndSafety = 7,
};

struct TPlacement {
    std::string key;
    std::string symbolId;
    TCADPoint at; // where the symbol's drawing origin goes, on the grid
};

struct TPipe {
    std::string from, fromPort;
    std::string to, toPort;
    // Corners of the path between the two ports; none: routed as a user's
    // connector would be.
    std::vector<TCADPoint> via;
};

struct TCircuitRow {
    std::int64_t classId;
    std::string nameKey;
    std::vector<TPlacement> symbols;
    std::vector<TPipe> pipes;
};

// Lays out one circuit: symbols placed by their drawings' origins, pipes
// between named ports, and each valve's supply and silencers set below it.
class TCircuitPlan {
public:
    TCircuitPlan(const std::map<std::string, const TStarterSymbol*>& symbols, std::int64_t classId,
                 std::string nameKey)
        : symbols_(symbols), row_{classId, std::move(nameKey), {}, {}} {}

    TCircuitPlan& Put(const std::string& key, const std::string& symbolId, double x, double y) {
        if (!symbols_.contains(symbolId))
            throw TStarterError(row_.nameKey + ": no symbol " + symbolId);
        row_.symbols.push_back({key, symbolId, {x, y, 0}});
        return *this;
    }
    TCircuitPlan& Pipe(const std::string& from, const std::string& fromPort, const std::string& to,
                       const std::string& toPort, std::vector<TCADPoint> via = {}) {
        row_.pipes.push_back({from, fromPort, to, toPort, std::move(via)});
        return *this;
    }
    // A source under the valve's port 1, a silencer beside and under each of
    // its exhausts 3 and 5.
    TCircuitPlan& Supply(const std::string& key) {
        const TCADPoint one = Port(key, "1");
        Put(key + ".1", "SUP-SRC", one.X, one.Y - 30).Pipe(key + ".1", "1", key, "1");
        for (const char* exhaust : {"3", "5"}) {
            const TStarterSymbol& symbol = Symbol(key);
            const auto& names = symbol.drawing.PortNames();
            if (std::find(names.begin(), names.end(), exhaust) == names.end())
                continue;
            const TCADPoint p = Port(key, exhaust);
            const double x = p.X + (p.X < one.X ? -10 : 10);
            const std::string silencer = key + "." + exhaust;
            Put(silencer, "SUP-SIL", x, p.Y - 25).Pipe(key, exhaust, silencer, "");
        }
        return *this;
    }
    // The port's position in the circuit.
    TCADPoint Port(const std::string& key, const std::string& port) const {
        const TPlacement& placed = Placed(key);
        const TCADPoint p = Symbol(key).drawing.PortPoint(port, row_.nameKey);
        return {p.X + placed.at.X, p.Y + placed.at.Y, 0};
    }
    const TCircuitRow& Row() const { return row_; }

private:
    const TPlacement& Placed(const std::string& key) const {
        for (const TPlacement& p : row_.symbols)
            if (p.key == key)
                return p;
        throw TStarterError(row_.nameKey + ": no symbol placed as " + key);
    }
    const TStarterSymbol& Symbol(const std::string& key) const { return *symbols_.at(Placed(key).symbolId); }

    const std::map<std::string, const TStarterSymbol*>& symbols_;
    TCircuitRow row_;
};

using TSymbolsById = std::map<std::string, const TStarterSymbol*>;

// A valve's outlets to its cylinder: 4 to A and 2 to B, or a 3/2 valve's 2 to A.
void DriveCylinder(TCircuitPlan& plan, const std::string& valve, const std::string& cylinder, bool doubleActing) {
    if (doubleActing) {
        plan.Pipe(valve, "4", cylinder, "A").Pipe(valve, "2", cylinder, "B");
    } else {
        plan.Pipe(valve, "2", cylinder, "A");
    }
}

// The valve at (0, 0) drives the cylinder at (30, 60) with a tee in its line
// to A, whose free leg ("tee" port B) points down for a pilot line.
TCircuitPlan& TapLineA(TCircuitPlan& plan, const std::string& valve, const std::string& cylinder) {
    plan.Put("tee", "LN-JT", 20, 35);
    return plan.Pipe(valve, "4", "tee", "R").Pipe("tee", "L", cylinder, "A").Pipe(valve, "2", cylinder, "B");
}

// A valve at (0, 0) with its supply moving the cylinder above it.
TCircuitRow DirectControl(const TSymbolsById& s, const char* nameKey, const char* valve, bool doubleActing) {
    TCircuitPlan p(s, kCylinderControl, nameKey);
    p.Put("valve", valve, 0, 0).Supply("valve");
    p.Put("cyl", doubleActing ? "CYL-DA" : "CYL-SA-SR", doubleActing ? 30 : 40, 50);
    DriveCylinder(p, "valve", "cyl", doubleActing);
    return p.Row();
}

// A start button sends the cylinder out through a double-pilot valve; the
// valve at `at`, its pilot 12 fed from the line to A, brings it back.
TCircuitRow ReturnedBy(const TSymbolsById& s, const char* nameKey, const char* symbolId, TCADPoint at) {
    TCircuitPlan p(s, kPressureAndTime, nameKey);
    p.Put("valve", "V52-PIL-PIL", 0, 0).Put("cyl", "CYL-DA", 30, 60).Put("start", "V32-NC-PB", -70, -40);
    p.Put("back", symbolId, at.X, at.Y).Supply("valve").Supply("start").Supply("back");
    p.Pipe("start", "2", "valve", "14").Pipe("back", "2", "valve", "12");
    const TCADPoint pilot = p.Port("back", "12");
    const double x = pilot.X - 10;
    TapLineA(p, "valve", "cyl").Pipe("tee", "B", "back", "12", {{20, 22.5, 0}, {x, 22.5, 0}, {x, pilot.Y, 0}});
    return p.Row();
}

std::vector<TCircuitRow> CircuitRows(const TSymbolsById& s) {
    std::vector<TCircuitRow> rows;
    const auto add = [&](TCircuitPlan& plan) { rows.push_back(plan.Row()); };

    // One valve, worked by hand or by its solenoid, moves the cylinder.
    rows.push_back(DirectControl(s, "circ_direct", "V32-NC-PB", false));
    rows.push_back(DirectControl(s, "circ_direct_double", "V52-PB-SPR", true));
    {   // The button pilots the valve that moves the cylinder.
        TCircuitPlan p(s, kCylinderControl, "circ_indirect_single");
        p.Put("valve", "V32-NC-PIL", 0, 0).Put("cyl", "CYL-SA-SR", 40, 50).Put("button", "V32-NC-PB", -60, -40);
        p.Supply("valve").Supply("button").Pipe("button", "2", "valve", "12");
        DriveCylinder(p, "valve", "cyl", false);
        add(p);
    }
    {
        TCircuitPlan p(s, kCylinderControl, "circ_indirect");
        p.Put("valve", "V52-PIL-PIL", 0, 0).Put("cyl", "CYL-DA", 30, 50);
        p.Put("b1", "V32-NC-PB", -60, -40).Put("b2", "V32-NC-PB", 60, -40);
        p.Supply("valve").Supply("b1").Supply("b2");
        p.Pipe("b1", "2", "valve", "14").Pipe("b2", "2", "valve", "12");
        DriveCylinder(p, "valve", "cyl", true);
        add(p);
    }
    rows.push_back(DirectControl(s, "circ_solenoid", "V52-SOL-SPR", true));
    rows.push_back(DirectControl(s, "circ_memory", "V52-LEV-DET", true));
    {   // Both one-way flow controls throttle the air leaving the cylinder.
        TCircuitPlan p(s, kSpeed, "circ_speed");
        p.Put("valve", "V52-SOL-SPR", 0, 0).Put("cyl", "CYL-DA", 30, 85).Supply("valve");
        p.Put("f1", "VF-FCV", -10, 45).Put("f2", "VF-FCV", 75, 45);
        p.Pipe("valve", "4", "f1", "2").Pipe("f1", "1", "cyl", "A");
        p.Pipe("valve", "2", "f2", "2").Pipe("f2", "1", "cyl", "B");
        add(p);
    }
    {   // The one-way flow control throttles the air going in.
        TCircuitPlan p(s, kSpeed, "circ_meter_in");
        p.Put("valve", "V32-NC-PB", 0, 0).Put("flow", "VF-FCV", 45, 45).Put("cyl", "CYL-SA-SR", 80, 80);
        p.Supply("valve").Pipe("valve", "2", "flow", "1").Pipe("flow", "2", "cyl", "A");
        add(p);
    }
    {   // The cylinder's air leaves through the quick exhaust valve beside it.
        TCircuitPlan p(s, kSpeed, "circ_quick_exhaust");
        p.Put("valve", "V32-NC-PB", 0, 0).Put("quick", "VF-QEX", 25, 45).Put("cyl", "CYL-SA-SR", 40, 80);
        p.Put("silencer", "SUP-SIL", 50, 30).Supply("valve");
        p.Pipe("valve", "2", "quick", "1").Pipe("quick", "2", "cyl", "A").Pipe("quick", "3", "silencer", "");
        add(p);
    }
    for (const auto& [key, logic] : {std::pair{"circ_and", "VF-AND"}, std::pair{"circ_or", "VF-OR"}}) {
        // Two push buttons into a logic valve whose outlet moves a cylinder.
        TCircuitPlan p(s, kLogic, key);
        p.Put("b1", "V32-NC-PB", -60, -40).Put("b2", "V32-NC-PB", 40, -40).Supply("b1").Supply("b2");
        p.Put("logic", logic, 0, 10).Put("cyl", "CYL-SA-SR", 15, 50);
        p.Pipe("b1", "2", "logic", "1L").Pipe("b2", "2", "logic", "1R").Pipe("logic", "2", "cyl", "A");
        add(p);
    }
    // The cylinder returns once the pressure behind its piston reaches the
    // sequence valve's setting, or a set time after the valve sent it out.
    rows.push_back(ReturnedBy(s, "circ_pressure", "VP-SEQ", {90, -50, 0}));
    rows.push_back(ReturnedBy(s, "circ_time", "SUP-TMR-NC", {120, -60, 0}));
    {   // Roller valves at both ends send the cylinder back and forth while
        // the lever valve with detent gives them air.
        TCircuitPlan p(s, kSequences, "circ_oscillating");
        p.Put("valve", "V52-PIL-PIL", 0, 0).Put("cyl", "CYL-DA", 30, 60);
        p.Put("a0", "V32-NC-RL", -70, -40).Put("a1", "V32-NC-RL", 70, -40).Put("start", "V32-NC-LEVD", -70, -110);
        p.Supply("valve").Supply("a1").Supply("start");
        const TCADPoint a0 = p.Port("a0", "3");
        p.Put("a0.3", "SUP-SIL", a0.X + 10, a0.Y - 25).Pipe("a0", "3", "a0.3", "");
        p.Pipe("start", "2", "a0", "1").Pipe("a0", "2", "valve", "14").Pipe("a1", "2", "valve", "12");
        DriveCylinder(p, "valve", "cyl", true);
        add(p);
    }
    {   // A+ B+ A- B-: start and b0 send A out, a1 sends B out, b1 brings A
        // back and a0 brings B back.
        TCircuitPlan p(s, kSequences, "circ_sequence");
        p.Put("va", "V52-PIL-PIL", 0, 0).Put("vb", "V52-PIL-PIL", 120, 0);
        p.Put("A", "CYL-DA", 30, 60).Put("B", "CYL-DA", 150, 60);
        p.Put("start", "V32-NC-PB", -200, -100).Put("b0", "V32-NC-RL", -130, -100);
        p.Put("b1", "V32-NC-RL", 70, -100).Put("a1", "V32-NC-RL", 140, -100).Put("a0", "V32-NC-RL", 210, -100);
        p.Put("and", "VF-AND", -60, -40);
        for (const char* key : {"va", "vb", "start", "b0", "b1", "a1", "a0"})
            p.Supply(key);
        DriveCylinder(p, "va", "A", true);
        DriveCylinder(p, "vb", "B", true);
        p.Pipe("start", "2", "and", "1L", {{-175, -55, 0}, {-75, -55, 0}});
        p.Pipe("b0", "2", "and", "1R", {{-105, -65, 0}, {-45, -65, 0}});
        p.Pipe("and", "2", "va", "14", {{-60, 0, 0}});
        p.Pipe("b1", "2", "va", "12", {{95, -60, 0}, {60, -60, 0}, {60, 0, 0}});
        p.Pipe("a1", "2", "vb", "14", {{165, -65, 0}, {100, -65, 0}, {100, 0, 0}});
        p.Pipe("a0", "2", "vb", "12", {{235, 0, 0}});
        add(p);
    }
    {   // The emergency stop, latched by its detent, brings the cylinder back
        // through the shuttle valve, as the return button does.
        TCircuitPlan p(s, kSupplyAndSafety, "circ_emergency");
        p.Put("valve", "V52-PIL-PIL", 0, 0).Put("cyl", "CYL-DA", 30, 60).Put("start", "V32-NC-PB", -70, -40);
        p.Put("or", "VF-OR", 90, -20).Put("stop", "V32-NC-EST", 50, -80).Put("back", "V32-NC-PB", 120, -80);
        for (const char* key : {"valve", "start", "stop", "back"})
            p.Supply(key);
        p.Pipe("start", "2", "valve", "14").Pipe("stop", "2", "or", "1L").Pipe("back", "2", "or", "1R");
        p.Pipe("or", "2", "valve", "12", {{90, 0, 0}});
        DriveCylinder(p, "valve", "cyl", true);
        add(p);
    }
    {   // From the compressor through the receiver, the shut-off valve and
        // the service unit to a lever valve and its cylinder.
        TCircuitPlan p(s, kSupplyAndSafety, "circ_supply");
        p.Put("compressor", "SUP-CMP", -160, -80).Put("receiver", "SUP-REC", -110, -60);
        p.Put("gauge", "SUP-GAU", -85, -30).Put("shutoff", "VF-SHUT", -55, -60).Put("unit", "SUP-FRL", 10, -60);
        p.Put("valve", "V52-LEV-DET", 60, 0).Put("cyl", "CYL-DA", 90, 50);
        p.Pipe("compressor", "", "receiver", "1").Pipe("receiver", "2", "shutoff", "1");
        p.Pipe("gauge", "", "receiver", "2").Pipe("shutoff", "2", "unit", "1");
        p.Pipe("unit", "2", "valve", "1", {{90, -60, 0}});
        for (const char* exhaust : {"5", "3"}) {
            const TCADPoint e = p.Port("valve", exhaust);
            const std::string key = std::string("valve.") + exhaust;
            p.Put(key, "SUP-SIL", e.X + (exhaust[0] == '5' ? -10 : 10), e.Y - 25).Pipe("valve", exhaust, key, "");
        }
        DriveCylinder(p, "valve", "cyl", true);
        add(p);
    }
    {   // The solenoid valve sends air through the ejector, whose vacuum
        // holds the part on the suction cup.
        TCircuitPlan p(s, kSupplyAndSafety, "circ_vacuum");
        p.Put("valve", "V32-NC-SOL", 0, 0).Put("ejector", "SUP-VAC", 45, 45).Put("cup", "ACT-CUP", 100, 60);
        p.Put("silencer", "SUP-SIL", 75, 30).Supply("valve");
        p.Pipe("valve", "2", "ejector", "1").Pipe("ejector", "3", "silencer", "");
        p.Pipe("ejector", "2", "cup", "1", {{45, 80, 0}, {100, 80, 0}});
        add(p);
    }
    return rows;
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

// A circuit's symbols carry what a symbol placed from the library carries,
// named as the English language file names them, so the parts list has its
// columns: the IDs, the code (numbered within the circuit), the name, the
// model and the comment.
void Describe(TElement& symbol, const TStarterSymbol& from, const std::string& code, const std::string& name) {
    TCustomProperties& properties = symbol.GetProperties();
    const auto set = [&](const char* property, const std::string& value, bool title) {
        properties.SetValue(property, com::Variant::FromUtf8(value));
        properties.SetIsTitles(properties.IndexOfName(property), title);
    };
    set("Model_Id", "", false);
    set("Series_Id", "", false);
    set("Code", code, true);
    set("Name", name, true);
    set("Model", "", true);
    set("Comment", "", true);
    set("SYMBOL_ID", from.symbolId, false);
}

} // namespace

std::vector<TStarterCircuit> StarterCircuits(const std::vector<TStarterSymbol>& symbols, const TStarterNames* names) {
    TSymbolsById byId;
    for (const TStarterSymbol& symbol : symbols)
        byId[symbol.symbolId] = &symbol;
    std::vector<TStarterCircuit> circuits;
    for (const TCircuitRow& row : CircuitRows(byId)) {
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
        std::map<char, int> numbered;
        for (const TPlacement& p : row.symbols) {
            const TStarterSymbol& from = *byId.at(p.symbolId);
            std::unique_ptr<TElement> symbol = from.drawing.Build(p.symbolId, p.at);
            NumberTree(*symbol, next);
            const std::string code =
                from.code.empty() ? std::string() : from.code.substr(0, 1) + std::to_string(++numbered[from.code[0]]);
            const std::string name =
                names ? names->Joined(QString::fromStdString(from.nameKey), QString::fromStdString(row.nameKey))
                            .at(LibraryLanguages().indexOf("English"))
                            .toStdString()
                      : from.symbolId;
            Describe(*symbol, from, code, name);
            TElement* inserted = put(std::move(symbol));
            placed[p.key] = {&from, inserted};
            list.Add(inserted);
        }
        for (const TPipe& pipe : row.pipes) {
            const auto end = [&](const std::string& key, const std::string& port) {
                const auto found = placed.find(key);
                if (found == placed.end())
                    throw TStarterError(row.nameKey + ": no symbol placed as " + key);
                const int index = found->second.first->drawing.PortIndex(port, row.nameKey);
                return std::pair{found->second.second, index};
            };
            const auto [from, fromIndex] = end(pipe.from, pipe.fromPort);
            const auto [to, toIndex] = end(pipe.to, pipe.toPort);
            const TCADPoint start = WorldPort(*from, fromIndex);
            const TCADPoint target = WorldPort(*to, toIndex);
            TCADArrayPoint path;
            if (pipe.via.empty()) {
                CalcConnectorRoute(from, to, path, target, start);
            } else {
                path.push_back(start);
                for (const TCADPoint& corner : pipe.via)
                    path.push_back(corner);
                path.push_back(target);
            }
            for (std::size_t i = 1; i < path.size(); ++i)
                if (path[i].X != path[i - 1].X && path[i].Y != path[i - 1].Y)
                    throw TStarterError(row.nameKey + ": the pipe from " + pipe.from + " to " + pipe.to +
                                        " turns off the right angle");
            auto connector = std::make_unique<TConnectorElement>();
            auto geometry = std::make_unique<TPolyLineGeometry>();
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
