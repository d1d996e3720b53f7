#include "starter/StarterSymbols.h"

#include <cmath>
#include <sstream>

namespace zor::app::starter {

namespace {

// Valve positions are 20 x 10 mm boxes; ports stand 5 mm off the box on the
// slots 5 mm apart, actuators take 10 mm beside the outer boxes.
constexpr double kBoxHalfWidth = 10;
constexpr double kBoxHalfHeight = 5;
constexpr double kStub = 5;

TCADPoint P(double x, double y) {
    return {x, y, 0};
}

// A slot "b0".."t2": its x offset in a box and whether it lies at the bottom.
struct TSlot {
    double dx = 0;
    bool bottom = true;
};

TSlot Slot(const std::string& name, const std::string& row) {
    if (name.size() != 2 || (name[0] != 'b' && name[0] != 't') || name[1] < '0' || name[1] > '2')
        throw TStarterError(row + ": unknown port slot \"" + name + "\"");
    return {(name[1] - '1') * 5.0, name[0] == 'b'};
}

void DrawPosition(TSymbolDrawing& d, double cx, const std::string& paths, const std::string& row) {
    d.Box(P(cx, 0), kBoxHalfWidth, kBoxHalfHeight);
    std::istringstream in(paths);
    std::string path;
    while (in >> path) {
        const std::size_t arrow = path.find('>');
        if (arrow != std::string::npos) {
            const TSlot from = Slot(path.substr(0, arrow), row);
            const TSlot to = Slot(path.substr(arrow + 1), row);
            d.Arrow(P(cx + from.dx, from.bottom ? -kBoxHalfHeight : kBoxHalfHeight),
                    P(cx + to.dx, to.bottom ? -kBoxHalfHeight + 1 : kBoxHalfHeight - 1));
        } else if (!path.empty() && path.back() == '|') {
            const TSlot slot = Slot(path.substr(0, path.size() - 1), row);
            const double edge = slot.bottom ? -kBoxHalfHeight : kBoxHalfHeight;
            const double bar = slot.bottom ? -2.5 : 2.5;
            d.Line(P(cx + slot.dx, edge), P(cx + slot.dx, bar));
            d.Line(P(cx + slot.dx - 1.5, bar), P(cx + slot.dx + 1.5, bar));
        } else {
            throw TStarterError(row + ": unknown flow path \"" + path + "\"");
        }
    }
}

// An actuator beside the box edge at x = edge, growing outwards (side -1 to
// the left, +1 to the right). A pilot has a port at its far end.
void DrawActuator(TSymbolDrawing& d, const std::string& kind, double edge, int side, const std::string& pilot,
                  const std::string& row) {
    if (const std::size_t plus = kind.find('+'); plus != std::string::npos) {
        DrawActuator(d, kind.substr(0, plus), edge, side, pilot, row);
        DrawActuator(d, kind.substr(plus + 1), edge + side * 10, side, pilot, row);
        return;
    }
    const auto X = [&](double u) { return edge + side * u; };
    if (kind == "spring") {
        d.Polyline({P(X(0), 0), P(X(2), 3), P(X(4), -3), P(X(6), 3), P(X(8), -3), P(X(10), 0)});
    } else if (kind == "button") {
        d.Line(P(X(0), 0), P(X(7), 0));
        d.Polyline({P(X(10), -3.5), P(X(7), -3.5), P(X(7), 3.5), P(X(10), 3.5)});
    } else if (kind == "roller") {
        d.Line(P(X(0), 0), P(X(5), 0));
        d.Circle(P(X(7.5), 0), 2.5);
    } else if (kind == "solenoid") {
        d.Line(P(X(0), 0), P(X(3), 0));
        d.Box(P(X(6.5), 0), 3.5, 4);
        d.Line(P(X(3), -4), P(X(10), 4));
    } else if (kind == "pilot") {
        d.Polyline({P(X(0), 0), P(X(4), 3), P(X(4), -3), P(X(0), 0)});
        d.Polyline({P(X(4), 0), P(X(5.5), 0)});
        d.Polyline({P(X(7), 0), P(X(8.5), 0)});
        d.Line(P(X(9.5), 0), P(X(10), 0));
        d.Text(P(X(7), 3.5), pilot, 1.8, 1.2);
        d.Port(P(X(10), 0), pilot);
    } else if (kind.empty()) {
        // Held by a detent on the other side: nothing drawn here.
    } else if (kind == "lever-detent") {
        d.Line(P(X(0), 0), P(X(5), 0));
        d.Line(P(X(5), 0), P(X(10), 4));
        d.Polyline({P(X(1), -2), P(X(2), -4), P(X(3), -2), P(X(4), -4), P(X(5), -2)});
    } else {
        throw TStarterError(row + ": unknown actuator \"" + kind + "\"");
    }
}

TSymbolDrawing Cylinder(bool doubleActing) {
    TSymbolDrawing d;
    d.Box(P(0, 2.5), 20, 7.5);
    d.Line(P(-10, -5), P(-10, 10));
    d.Line(P(-10, 2.5), P(30, 2.5));
    d.Line(P(-15, -5), P(-15, -10));
    d.Port(P(-15, -10), "A");
    if (doubleActing) {
        d.Line(P(15, -5), P(15, -10));
        d.Port(P(15, -10), "B");
    } else {
        d.Polyline({P(-8, 2.5), P(-6, 8), P(-2, -3), P(2, 8), P(6, -3), P(10, 8), P(14, -3), P(18, 2.5)});
    }
    return d;
}

TSymbolDrawing Source() {
    TSymbolDrawing d;
    d.Circle(P(0, 0), 5);
    d.Polyline({P(0, 3.5), P(2.5, -1.5), P(-2.5, -1.5), P(0, 3.5)});
    d.Line(P(0, 5), P(0, 15));
    d.Port(P(0, 15), "1");
    return d;
}

TSymbolDrawing Exhaust() {
    TSymbolDrawing d;
    d.Line(P(0, 10), P(0, 0));
    d.Polyline({P(-5, 0), P(5, 0), P(0, -10), P(-5, 0)});
    d.Port(P(0, 10));
    return d;
}

TSymbolDrawing Silencer() {
    TSymbolDrawing d;
    d.Line(P(0, 15), P(0, 5));
    d.Polyline({P(0, 5), P(5, 0), P(0, -5), P(-5, 0), P(0, 5)});
    for (double x : {-2.0, 0.0, 2.0})
        d.Line(P(x, -3 + std::abs(x)), P(x, 3 - std::abs(x)));
    d.Port(P(0, 15));
    return d;
}

// A ball against a V seat, free flow from the seat's side (direction +1 to
// the right), between x0 and x1 on the line y.
void NonReturn(TSymbolDrawing& d, double x0, double x1, double y, int direction) {
    const double mid = (x0 + x1) / 2;
    const double apex = mid - direction * 5.5;
    d.Line(P(x0, y), P(direction > 0 ? apex : mid - 2.5, y));
    d.Polyline({P(apex + direction * 4, y + 3), P(apex, y), P(apex + direction * 4, y - 3)});
    d.Circle(P(mid, y), 2.5);
    d.Line(P(direction > 0 ? mid + 2.5 : apex, y), P(x1, y));
}

// A constriction on the line y around x, with the adjusting arrow.
void Throttle(TSymbolDrawing& d, double x, double y) {
    for (int side : {-1, 1})
        d.Polyline({P(x - 4, y + side * 3), P(x - 2, y + side * 1.6), P(x, y + side * 1.2), P(x + 2, y + side * 1.6),
                    P(x + 4, y + side * 3)});
    d.Arrow(P(x - 4.5, y - 4.5), P(x + 4.5, y + 4.5));
}

// The in-line ports: 1 on the left and 2 on the right at +-outer, their
// lines running in to +-inner.
void InLinePorts(TSymbolDrawing& d, double outer, double inner) {
    d.Line(P(-outer, 0), P(-inner, 0));
    d.Line(P(inner, 0), P(outer, 0));
    d.Port(P(-outer, 0), "1");
    d.Port(P(outer, 0), "2");
}

TSymbolDrawing CheckValve() {
    TSymbolDrawing d;
    NonReturn(d, -10, 10, 0, +1);
    d.Port(P(-10, 0), "1");
    d.Port(P(10, 0), "2");
    return d;
}

TSymbolDrawing AdjustableThrottle() {
    TSymbolDrawing d;
    InLinePorts(d, 10, 0);
    Throttle(d, 0, 0);
    return d;
}

// Throttled from 1 to 2, free from 2 to 1 through the non-return valve.
TSymbolDrawing OneWayFlowControl() {
    TSymbolDrawing d;
    d.Box(P(0, 0), 12, 10);
    InLinePorts(d, 15, 8);
    d.Line(P(-8, -5), P(-8, 5));
    d.Line(P(8, -5), P(8, 5));
    d.Line(P(-8, 5), P(8, 5));
    Throttle(d, 0, 5);
    NonReturn(d, -8, 8, -5, -1);
    return d;
}

// The shuttle (OR) and two-pressure (AND) valves: inlets 1 on both ends,
// outlet 2 on top.
TSymbolDrawing LogicValve(bool both) {
    TSymbolDrawing d;
    d.Box(P(0, 0), 10, 5);
    d.Line(P(-15, 0), P(-10, 0));
    d.Line(P(10, 0), P(15, 0));
    d.Line(P(0, 5), P(0, 15));
    for (int side : {-1, 1}) {
        // Seats open towards the inlets for OR, towards the middle for AND.
        const double apex = both ? side * 4.0 : side * 8.5;
        const double open = both ? side * 8.5 : side * 4.0;
        d.Polyline({P(open, 3), P(apex, 0), P(open, -3)});
    }
    if (both)
        d.Line(P(-4, 0), P(4, 0));
    else
        d.Circle(P(0, 0), 2.5);
    d.Text(P(-12.5, 2.5), "1", 1.2, 1.2);
    d.Text(P(12.5, 2.5), "1", 1.2, 1.2);
    d.Text(P(2.5, 10), "2", 1.2, 1.2);
    d.Port(P(-15, 0), "1L");
    d.Port(P(15, 0), "1R");
    d.Port(P(0, 15), "2");
    return d;
}

TSymbolDrawing ExhaustWithSilencer() {
    TSymbolDrawing d;
    d.Line(P(0, 15), P(0, 5));
    d.Polyline({P(0, 5), P(5, 0), P(0, -5), P(-5, 0), P(0, 5)});
    for (double x : {-2.0, 0.0, 2.0})
        d.Line(P(x, -3 + std::abs(x)), P(x, 3 - std::abs(x)));
    d.Polyline({P(-3, -10), P(3, -10), P(0, -15), P(-3, -10)});
    d.Line(P(0, -5), P(0, -10));
    d.Port(P(0, 15));
    return d;
}

TSymbolDrawing Gauge() {
    TSymbolDrawing d;
    d.Circle(P(0, 5), 5);
    d.Arrow(P(-3, 2), P(3, 8));
    d.Line(P(0, 0), P(0, -10));
    d.Port(P(0, -10));
    return d;
}

// A dashed line, drawn as its dashes.
void Dashed(TSymbolDrawing& d, TCADPoint a, TCADPoint b) {
    constexpr int kDashes = 4;
    for (int i = 0; i < kDashes; ++i) {
        const double t0 = static_cast<double>(2 * i) / (2 * kDashes - 1);
        const double t1 = static_cast<double>(2 * i + 1) / (2 * kDashes - 1);
        d.Line(P(a.X + (b.X - a.X) * t0, a.Y + (b.Y - a.Y) * t0), P(a.X + (b.X - a.X) * t1, a.Y + (b.Y - a.Y) * t1));
    }
}

void Diamond(TSymbolDrawing& d, double x) {
    d.Polyline({P(x, 5), P(x + 5, 0), P(x, -5), P(x - 5, 0), P(x, 5)});
}

// Filter, pressure regulator with its spring and pilot from the outlet, and
// lubricator, in a line from 1 to 2.
TSymbolDrawing DetailedServiceUnit() {
    TSymbolDrawing d;
    InLinePorts(d, 35, 25);
    Diamond(d, -20);
    Dashed(d, P(-20, 5), P(-20, -5));
    d.Line(P(-15, 0), P(-5, 0));
    d.Box(P(0, 0), 5, 5);
    d.Arrow(P(2, -4), P(2, 4));
    d.Polyline({P(0, 5), P(2, 6), P(-2, 7), P(2, 8), P(-2, 9), P(0, 10)});
    d.Line(P(5, 0), P(15, 0));
    Dashed(d, P(8, 0), P(8, -10));
    Dashed(d, P(8, -10), P(0, -10));
    Dashed(d, P(0, -10), P(0, -5));
    Diamond(d, 20);
    d.Line(P(20, 5), P(20, -3));
    d.Circle(P(20, -3.5), 0.5);
    return d;
}

TSymbolDrawing SimplifiedServiceUnit() {
    TSymbolDrawing d;
    d.Box(P(0, 0), 10, 7.5);
    InLinePorts(d, 15, 10);
    Diamond(d, 0);
    d.Line(P(0, 5), P(0, -5));
    return d;
}

// A sheet frame: the sheet, the drawing border and a title block.
TSymbolDrawing Frame(double width, double height) {
    TSymbolDrawing d;
    d.Box(P(0, 0), width / 2, height / 2);
    d.Box(P(5, 0), width / 2 - 15, height / 2 - 10);
    const double right = width / 2 - 10;
    const double bottom = -height / 2 + 10;
    d.Box(P(right - 90, bottom + 20), 90, 20);
    d.Line(P(right - 180, bottom + 10), P(right, bottom + 10));
    d.Line(P(right - 180, bottom + 30), P(right, bottom + 30));
    d.Line(P(right - 120, bottom), P(right - 120, bottom + 40));
    d.Line(P(right - 50, bottom), P(right - 50, bottom + 30));
    return d;
}

const std::string kFivePorts = "b0=5 b1=1 b2=3 t0=4 t2=2";
const std::string kFourPorts = "b0=1 b2=3 t0=4 t2=2";
const std::string kThreePorts = "b0=1 b2=3 t0=2";
const std::string kTwoPorts = "b0=1 t0=2";

// 3/2 positions, actuated then rest.
const std::vector<std::string> kThreeTwoClosed = {"b0>t0 b2|", "b0| t0>b2"};
const std::vector<std::string> kThreeTwoOpen = {"b0| t0>b2", "b0>t0 b2|"};
const std::vector<std::string> kFiveTwo = {"b1>t0 t2>b2 b0|", "b1>t2 t0>b0 b2|"};
const std::vector<std::string> kFourTwo = {"b0>t0 t2>b2", "b0>t2 t0>b2"};

std::vector<TValveRow> ValveRows() {
    std::vector<TValveRow> rows = {
        {"V22-NC-PB", "v22_nc_button", {"b0>t0", "b0| t0|"}, 1, "button", "spring", kTwoPorts},
        {"V32-NC-PB", "v32_nc_button", kThreeTwoClosed, 1, "button", "spring", kThreePorts, "12", ""},
        {"V32-NC-RL", "v32_nc_roller", kThreeTwoClosed, 1, "roller", "spring", kThreePorts, "12", ""},
        {"V32-NC-SOL", "v32_nc_solenoid", kThreeTwoClosed, 1, "solenoid", "spring", kThreePorts, "12", ""},
        {"V32-NC-PIL", "v32_nc_pilot", kThreeTwoClosed, 1, "pilot", "spring", kThreePorts, "12", ""},
        {"V32-NO-PB", "v32_no_button", kThreeTwoOpen, 1, "button", "spring", kThreePorts, "10", ""},
        {"V32-NO-RL", "v32_no_roller", kThreeTwoOpen, 1, "roller", "spring", kThreePorts, "10", ""},
        {"V32-NO-SOL", "v32_no_solenoid", kThreeTwoOpen, 1, "solenoid", "spring", kThreePorts, "10", ""},
        {"V32-NO-PIL", "v32_no_pilot", kThreeTwoOpen, 1, "pilot", "spring", kThreePorts, "10", ""},
        {"V42-PIL-SPR", "v42_pilot_spring", kFourTwo, 1, "pilot", "spring", kFourPorts},
        {"V42-PIL-PIL", "v42_double_pilot", kFourTwo, 1, "pilot", "pilot", kFourPorts},
        {"V52-SOL-SPR", "v52_solenoid_spring", kFiveTwo, 1, "solenoid", "spring", kFivePorts},
        {"V52-SOL-SOL", "v52_double_solenoid", kFiveTwo, 1, "solenoid", "solenoid", kFivePorts},
        {"V52-PIL-SPR", "v52_pilot_spring", kFiveTwo, 1, "pilot", "spring", kFivePorts},
        {"V52-PIL-PIL", "v52_double_pilot", kFiveTwo, 1, "pilot", "pilot", kFivePorts},
        {"V52-LEV-DET", "v52_lever_detent", kFiveTwo, 1, "lever-detent", "", kFivePorts},
    };
    // 5/3: the centre position is the rest position, between the two of 5/2.
    const std::pair<const char*, const char*> centres[] = {{"CC", "b0| b1| b2| t0| t2|"},
                                                           {"EC", "b1| t0>b0 t2>b2"},
                                                           {"PC", "b1>t0 b1>t2 b0| b2|"}};
    for (const auto& [suffix, centre] : centres) {
        const std::string lower = suffix[0] == 'C' ? "closed" : suffix[0] == 'E' ? "exhaust" : "pressure";
        rows.push_back({std::string("V53-") + suffix, "v53_" + lower + "_centre",
                        {kFiveTwo[0], centre, kFiveTwo[1]}, 1, "spring+solenoid", "spring+solenoid", kFivePorts});
    }
    return rows;
}

} // namespace

TSymbolDrawing DrawValve(const TValveRow& row) {
    TSymbolDrawing d;
    const int count = static_cast<int>(row.positions.size());
    if (count < 2 || row.restPosition < 0 || row.restPosition >= count)
        throw TStarterError(row.symbolId + ": a valve needs two or three positions and a rest position among them");
    for (int i = 0; i < count; ++i)
        DrawPosition(d, (2 * i + 1) * kBoxHalfWidth, row.positions[static_cast<std::size_t>(i)], row.symbolId);
    // Springs of a spring-centred valve stand on both sides; other actuators as named.
    DrawActuator(d, row.left, 0, -1, row.leftPilot, row.symbolId);
    DrawActuator(d, row.right, 2 * count * kBoxHalfWidth, +1, row.rightPilot, row.symbolId);
    const double rest = (2 * row.restPosition + 1) * kBoxHalfWidth;
    std::istringstream in(row.ports);
    std::string port;
    while (in >> port) {
        const std::size_t equals = port.find('=');
        if (equals == std::string::npos)
            throw TStarterError(row.symbolId + ": a port is named as slot=number, not \"" + port + "\"");
        const TSlot slot = Slot(port.substr(0, equals), row.symbolId);
        const double x = rest + slot.dx;
        const double edge = slot.bottom ? -kBoxHalfHeight : kBoxHalfHeight;
        const double end = slot.bottom ? edge - kStub : edge + kStub;
        d.Line(P(x, edge), P(x, end));
        d.Text(P(x + 2.2, (edge + end) / 2), port.substr(equals + 1), 1.2, 1.2);
        d.Port(P(x, end), port.substr(equals + 1));
    }
    return d;
}

std::vector<TStarterSymbol> StarterSymbols() {
    std::vector<TStarterSymbol> symbols = {
        {"CYL-SA-SR", "cyl_single", "A1", "C111", "", Cylinder(false)},
        {"CYL-DA", "cyl_double", "A1", "C111", "", Cylinder(true)},
    };
    for (const TValveRow& row : ValveRows())
        symbols.push_back({row.symbolId, row.nameKey, "V1", row.positions.size() == 3 ? "C212" : "C211", "",
                           DrawValve(row)});
    symbols.push_back({"VF-CHK", "check_valve", "V1", "C22", "", CheckValve()});
    symbols.push_back({"VF-FCV", "flow_control", "V1", "C22", "", OneWayFlowControl()});
    symbols.push_back({"VF-THR", "throttle", "V1", "C22", "", AdjustableThrottle()});
    symbols.push_back({"VF-OR", "shuttle", "V1", "C22", "", LogicValve(false)});
    symbols.push_back({"VF-AND", "two_pressure", "V1", "C22", "", LogicValve(true)});
    symbols.push_back({"SUP-SRC", "source", "Z1", "C3", "", Source()});
    symbols.push_back({"SUP-EXH", "exhaust", "Z1", "C3", "", Exhaust()});
    symbols.push_back({"SUP-SIL", "silencer", "Z1", "C3", "", Silencer()});
    symbols.push_back({"SUP-EXS", "exhaust_silencer", "Z1", "C3", "", ExhaustWithSilencer()});
    symbols.push_back({"SUP-FRL", "frl_detailed", "Z1", "C3", "", DetailedServiceUnit()});
    symbols.push_back({"SUP-FRS", "frl_simple", "Z1", "C3", "", SimplifiedServiceUnit()});
    symbols.push_back({"SUP-GAU", "gauge", "Z1", "C3", "", Gauge()});
    symbols.push_back({"FRM-A1L", "frame_a1", "Z1", "C4", "Frame-A1 L", Frame(841, 594)});
    symbols.push_back({"FRM-A2L", "frame_a2", "Z1", "C4", "Frame-A2 L", Frame(594, 420)});
    symbols.push_back({"FRM-A3L", "frame_a3", "Z1", "C4", "Frame-A3 L", Frame(420, 297)});
    symbols.push_back({"FRM-A4P", "frame_a4", "Z1", "C4", "Frame-A4 P", Frame(210, 297)});
    return symbols;
}

} // namespace zor::app::starter
