// Flow, non-return, logic, shut-off and pressure valves and the pressure
// switch. In-line valves take 1 on the left and 2 on the right.
#include "starter/StarterBlocks.h"
#include "starter/StarterSymbolSets.h"

namespace zor::app::starter {

namespace {

TSymbolDrawing ThrottleValve(bool adjustable) {
    TSymbolDrawing d;
    InLinePorts(d, 15, 0);
    Throttle(d, 0, 0, adjustable);
    return d;
}

TSymbolDrawing CheckValve(bool spring) {
    TSymbolDrawing d;
    NonReturn(d, -10, 10, 0, +1, spring);
    InLinePorts(d, 15, 10);
    return d;
}

// Opened against its flow by air on port 21.
TSymbolDrawing PilotCheckValve() {
    TSymbolDrawing d;
    NonReturn(d, -10, 10, 0, +1, true);
    InLinePorts(d, 15, 10);
    NumberedPort(d, P(0, -2.5), P(0, -10), "21", 1, TLineKind::Dashed);
    return d;
}

// Throttled from 1 to 2, free from 2 to 1 through the non-return valve; the
// two in one body, which the dash-dotted boundary shows.
TSymbolDrawing OneWayFlowControl() {
    TSymbolDrawing d;
    d.Box(P(0, 0), 12.5, 10, TLineKind::DashDot);
    InLinePorts(d, 20, 8);
    d.Line(P(-8, -5), P(-8, 5));
    d.Line(P(8, -5), P(8, 5));
    d.Line(P(-8, 5), P(8, 5));
    Throttle(d, 0, 5, true);
    NonReturn(d, -8, 8, -5, -1);
    return d;
}

enum class TBallValve { Or, And, QuickExhaust };

// The ball between two seats with the outlet 2 above: the shuttle (OR) valve
// passes the higher of its two inlets, the two-pressure (AND) valve the lower;
// the quick exhaust valve vents 2 through 3 when 1 falls.
TSymbolDrawing BallValve(TBallValve kind) {
    TSymbolDrawing d;
    const bool both = kind == TBallValve::And;
    d.Box(P(0, 0), 10, 5);
    for (const int side : {-1, 1}) {
        // Seats open towards the inlets for OR, towards the middle for AND.
        const double apex = both ? side * 4.0 : side * 8.5;
        const double open = both ? side * 8.5 : side * 4.0;
        d.Polyline({P(open, 3), P(apex, 0), P(open, -3)});
    }
    if (both)
        d.Line(P(-4, 0), P(4, 0));
    else
        d.Circle(P(0, 0), 2.5);
    const bool exhaust = kind == TBallValve::QuickExhaust;
    NumberedPort(d, P(-10, 0), P(-15, 0), exhaust ? "1" : "1L");
    NumberedPort(d, P(10, 0), P(15, 0), exhaust ? "3" : "1R");
    NumberedPort(d, P(0, 5), P(0, 15), "2");
    return d;
}

// A 2/2 valve in its short form, opened and closed by hand.
TSymbolDrawing ShutOffValve() {
    TSymbolDrawing d;
    d.Polyline({P(-6, 3.5), P(6, -3.5), P(6, 3.5), P(-6, -3.5), P(-6, 3.5)});
    d.Line(P(0, 0), P(0, 7));
    d.Line(P(-3, 7), P(3, 7));
    InLinePorts(d, 15, 6);
    return d;
}

// The spring that sets a pressure valve, with its adjusting arrow.
void SetSpring(TSymbolDrawing& d, TCADPoint from, TCADPoint to) {
    Spring(d, from, to, 3, 4);
    Adjustable(d, P((from.X + to.X) / 2, (from.Y + to.Y) / 2), 4);
}

// Normally open from 1 to 2, closing as the outlet pressure, piloted to its
// underside, reaches the spring's setting; relieving: the excess escapes to 3.
TSymbolDrawing Regulator(bool relieving, bool gauge) {
    TSymbolDrawing d;
    d.Box(P(0, 0), 10, 10);
    d.Arrow(P(-10, 0), P(10, 0));
    InLinePorts(d, 20, 10);
    SetSpring(d, P(0, 10), P(0, 20));
    d.Polyline({P(15, 0), P(15, -15), P(5, -15), P(5, -10)}, TLineKind::Dashed);
    if (relieving) {
        d.Arrow(P(3, 0), P(-5, -10));
        NumberedPort(d, P(-5, -10), P(-5, -20), "3", -1);
    }
    if (gauge) {
        d.Line(P(15, 0), P(15, 8));
        d.Circle(P(15, 12), 4);
        d.Arrow(P(12.5, 9.5), P(17.5, 14.5));
    }
    return d;
}

// Normally closed from 1 below to the outlet above (3 to the air, or 2), its
// flow arrow off the ports' line; opened by the inlet pressure (relief) or by
// air on 12 (sequence) against the spring.
TSymbolDrawing PressureValve(bool sequence) {
    TSymbolDrawing d;
    d.Box(P(0, 0), 10, 10);
    d.Arrow(P(4, -10), P(4, 10));
    NumberedPort(d, P(0, -10), P(0, -20), "1", -1);
    NumberedPort(d, P(0, 10), P(0, 20), sequence ? "2" : "3", -1);
    SetSpring(d, P(10, 0), P(20, 0));
    if (sequence)
        NumberedPort(d, P(-10, 0), P(-20, 0), "12", 1, TLineKind::Dashed);
    else
        d.Polyline({P(0, -15), P(-15, -15), P(-15, 0), P(-10, 0)}, TLineKind::Dashed);
    return d;
}

// Air on 1 works a changeover contact against the spring.
TSymbolDrawing PressureSwitch(bool adjustable) {
    TSymbolDrawing d;
    d.Box(P(0, 0), 10, 7.5);
    Contact(d, P(0, 1));
    Triangle(d, P(0, -7.5), 0, 1, 4, 2.5);
    NumberedPort(d, P(0, -11.5), P(0, -15), "1", 1, TLineKind::Dashed);
    if (adjustable)
        SetSpring(d, P(10, 0), P(20, 0));
    else
        Spring(d, P(10, 0), P(20, 0), 3, 4);
    return d;
}

TSymbolDrawing ThrottlingSilencer() {
    TSymbolDrawing d;
    Silencer(d, 15);
    Adjustable(d, P(0, 0), 6);
    return d;
}

} // namespace

std::vector<TStarterSymbol> FlowAndPressureSymbols() {
    return {
        {"VF-THRF", "throttle_fixed", "V1", "C22", "", ThrottleValve(false)},
        {"VF-THR", "throttle", "V1", "C22", "", ThrottleValve(true)},
        {"VF-FCV", "flow_control", "V1", "C22", "", OneWayFlowControl()},
        {"VF-SILT", "silencer_throttle", "V1", "C22", "", ThrottlingSilencer()},
        {"VF-CHK", "check_valve", "V1", "C22", "", CheckValve(false)},
        {"VF-CHKS", "check_valve_spring", "V1", "C22", "", CheckValve(true)},
        {"VF-CHKP", "check_valve_pilot", "V1", "C22", "", PilotCheckValve()},
        {"VF-QEX", "quick_exhaust", "V1", "C22", "", BallValve(TBallValve::QuickExhaust)},
        {"VF-OR", "shuttle", "V1", "C22", "", BallValve(TBallValve::Or)},
        {"VF-AND", "two_pressure", "V1", "C22", "", BallValve(TBallValve::And)},
        {"VF-SHUT", "shut_off", "V1", "C22", "", ShutOffValve()},
        {"VP-REG", "regulator", "V1", "C23", "", Regulator(false, false)},
        {"VP-REGR", "regulator_relieving", "V1", "C23", "", Regulator(true, false)},
        {"VP-REGG", "regulator_gauge", "V1", "C23", "", Regulator(true, true)},
        {"VP-REL", "relief_valve", "V1", "C23", "", PressureValve(false)},
        {"VP-SEQ", "sequence_valve", "V1", "C23", "", PressureValve(true)},
        {"VP-PSW", "pressure_switch", "S1", "C23", "", PressureSwitch(true)},
        {"SUP-PE", "pe_converter", "S1", "C33", "", PressureSwitch(false)},
    };
}

} // namespace zor::app::starter
