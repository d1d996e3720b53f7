// Air supply and preparation, exhausts, gauges and timers.
#include "starter/StarterBlocks.h"
#include "starter/StarterSymbolSets.h"

namespace zor::app::starter {

namespace {

TSymbolDrawing Compressor() {
    TSymbolDrawing d;
    d.Circle(P(0, 0), 10);
    Triangle(d, P(0, 10), 0, 1, 5, 3.5);
    // The drive shaft.
    d.Line(P(-10, 1), P(-17, 1));
    d.Line(P(-10, -1), P(-17, -1));
    NumberedPort(d, P(0, 10), P(0, 20), "");
    return d;
}

TSymbolDrawing Receiver() {
    TSymbolDrawing d;
    d.Line(P(-10, 10), P(10, 10));
    d.Line(P(-10, -10), P(10, -10));
    Arc(d, P(-10, 0), 10, 90, 270);
    Arc(d, P(10, 0), 10, -90, 90);
    InLinePorts(d, 25, 20);
    return d;
}

TSymbolDrawing Source() {
    TSymbolDrawing d;
    d.Circle(P(0, 0), 7.5);
    Triangle(d, P(0, 3.5), 0, 1, 6, 3);
    NumberedPort(d, P(0, 7.5), P(0, 15), "1");
    return d;
}

// The drain of a filter or separator: taken off its lowest corner.
void Drain(TSymbolDrawing& d, double bottom) {
    d.Line(P(0, bottom), P(0, bottom - 3));
    Triangle(d, P(0, bottom - 7), 0, -1, 4, 2.5);
}

enum class TConditioner { Filter, FilterManualDrain, FilterAutoDrain, Separator, Lubricator };

// The conditioners: a square on its corner, the ports at the corners.
TSymbolDrawing Conditioner(TConditioner kind) {
    TSymbolDrawing d;
    Diamond(d, P(0, 0), 10);
    InLinePorts(d, 20, 10);
    switch (kind) {
    case TConditioner::Filter:
    case TConditioner::FilterManualDrain:
    case TConditioner::FilterAutoDrain:
        d.Line(P(0, 10), P(0, -10), TLineKind::Dashed);
        if (kind == TConditioner::FilterAutoDrain)
            Arc(d, P(0, -6), 2, 200, 340);
        if (kind != TConditioner::Filter)
            Drain(d, -10);
        break;
    case TConditioner::Separator:
        d.Line(P(-5, -5), P(5, -5));
        Drain(d, -10);
        break;
    case TConditioner::Lubricator:
        d.Line(P(0, 10), P(0, -4));
        d.Circle(P(0, -5.5), 1.5);
        break;
    }
    return d;
}

// Filter, regulator and lubricator of a service unit, drawn at three
// quarters of their own size, from x0 on the line y = 0; the next x.
double SmallFilter(TSymbolDrawing& d, double x0) {
    Diamond(d, P(x0 + 7.5, 0), 7.5);
    d.Line(P(x0 + 7.5, 7.5), P(x0 + 7.5, -7.5), TLineKind::Dashed);
    return x0 + 15;
}

double SmallRegulator(TSymbolDrawing& d, double x0) {
    const double c = x0 + 7.5;
    d.Box(P(c, 0), 7.5, 7.5);
    d.Arrow(P(x0, 0), P(x0 + 15, 0));
    Spring(d, P(c, 7.5), P(c, 16), 2.5, 4);
    Adjustable(d, P(c, 11.75), 3.5);
    d.Polyline({P(x0 + 19, 0), P(x0 + 19, -12.5), P(c + 2.5, -12.5), P(c + 2.5, -7.5)}, TLineKind::Dashed);
    return x0 + 15;
}

double SmallLubricator(TSymbolDrawing& d, double x0) {
    Diamond(d, P(x0 + 7.5, 0), 7.5);
    d.Line(P(x0 + 7.5, 7.5), P(x0 + 7.5, -3));
    d.Circle(P(x0 + 7.5, -4.2), 1.2);
    return x0 + 15;
}

// The parts of one unit inside its dash-dotted boundary, joined in a line
// from 1 to 2.
TSymbolDrawing ServiceUnit(bool lubricator) {
    TSymbolDrawing d;
    const double half = lubricator ? 32.5 : 20;
    double x = -half + 2.5;
    x = SmallFilter(d, x);
    d.Line(P(x, 0), P(x + 5, 0));
    x = SmallRegulator(d, x + 5);
    if (lubricator) {
        d.Line(P(x, 0), P(x + 5, 0));
        x = SmallLubricator(d, x + 5);
    }
    d.Box(P(0, 1.25), half, 18.75, TLineKind::DashDot);
    InLinePorts(d, half + 7.5, half - 2.5);
    return d;
}

TSymbolDrawing SimplifiedServiceUnit() {
    TSymbolDrawing d;
    d.Box(P(0, 0), 10, 7.5);
    InLinePorts(d, 20, 10);
    Diamond(d, P(0, 0), 5);
    d.Line(P(0, 5), P(0, -5));
    return d;
}

TSymbolDrawing Exhaust(bool silencer) {
    TSymbolDrawing d;
    if (silencer) {
        Silencer(d, 15);
        d.Line(P(0, -5), P(0, -7));
        Triangle(d, P(0, -11), 0, -1, 4, 2.5);
    } else {
        NumberedPort(d, P(0, 0), P(0, 10), "");
        Triangle(d, P(0, -4), 0, -1, 4, 2.5);
    }
    return d;
}

TSymbolDrawing SilencerSymbol() {
    TSymbolDrawing d;
    Silencer(d, 15);
    return d;
}

// Air on 1 to 3 draws a vacuum on 2.
TSymbolDrawing VacuumGenerator() {
    TSymbolDrawing d;
    d.Box(P(0, 0), 12.5, 7.5);
    d.Polyline({P(-12.5, 3.5), P(-2, 1), P(2, 1), P(12.5, 3.5)});
    d.Polyline({P(-12.5, -3.5), P(-2, -1), P(2, -1), P(12.5, -3.5)});
    d.Line(P(0, 1), P(0, 7.5));
    NumberedPort(d, P(-12.5, 0), P(-20, 0), "1");
    NumberedPort(d, P(12.5, 0), P(20, 0), "3");
    NumberedPort(d, P(0, 7.5), P(0, 15), "2");
    return d;
}

TSymbolDrawing Gauge(bool vacuum) {
    TSymbolDrawing d;
    d.Circle(P(0, 0), 7.5);
    d.Arrow(P(-4.5, -4.5), P(4.5, 4.5));
    if (vacuum)
        d.Text(P(-3.5, 2.5), "-", 1.5, 1.5, {.points = 10});
    NumberedPort(d, P(0, -7.5), P(0, -15), "");
    return d;
}

// A 3/2 valve switched by air on its pilot after the delay that a throttle
// and a small reservoir in the pilot line make; the check valve empties the
// reservoir at once. One unit: inside a dash-dotted boundary.
TSymbolDrawing Timer(bool normallyOpen) {
    TValveRow row{normallyOpen ? "SUP-TMR-NO" : "SUP-TMR-NC", "", {}, 1, "", "spring", "b0=1 b2=3 t0=2"};
    row.positions = normallyOpen ? std::vector<std::string>{"b0| t0>b2", "b0>t0 b2|"}
                                 : std::vector<std::string>{"b0>t0 b2|", "b0| t0>b2"};
    TSymbolDrawing d = DrawValve(row);
    const std::string pilot = normallyOpen ? "10" : "12";
    Triangle(d, P(0, 0), 1, 0, 5, 3);
    d.Line(P(-5, 0), P(-15, 0), TLineKind::Dashed);
    // The reservoir below the pilot line.
    d.Line(P(-10, 0), P(-10, -3), TLineKind::Dashed);
    d.Box(P(-10, -6.5), 2.5, 3.5);
    // Throttle above, check valve below, between x -33 and -15.
    d.Polyline({P(-15, 0), P(-15, 4), P(-33, 4), P(-33, 0)}, TLineKind::Dashed);
    Throttle(d, -24, 4, true);
    d.Polyline({P(-15, 0), P(-15, -4)}, TLineKind::Dashed);
    d.Line(P(-33, 0), P(-33, -4), TLineKind::Dashed);
    NonReturn(d, -33, -15, -4, -1);
    NumberedPort(d, P(-33, 0), P(-40, 0), pilot, 1, TLineKind::Dashed);
    d.Box(P(7.5, 0), 45, 12.5, TLineKind::DashDot);
    return d;
}

} // namespace

std::vector<TStarterSymbol> SupplySymbols() {
    return {
        {"SUP-CMP", "compressor", "Z1", "C31", "", Compressor()},
        {"SUP-REC", "receiver", "Z1", "C31", "", Receiver()},
        {"SUP-SRC", "source", "Z1", "C31", "", Source()},
        {"SUP-FLT", "filter", "Z1", "C31", "", Conditioner(TConditioner::Filter)},
        {"SUP-FLTD", "filter_manual_drain", "Z1", "C31", "", Conditioner(TConditioner::FilterManualDrain)},
        {"SUP-FLTA", "filter_auto_drain", "Z1", "C31", "", Conditioner(TConditioner::FilterAutoDrain)},
        {"SUP-SEP", "water_separator", "Z1", "C31", "", Conditioner(TConditioner::Separator)},
        {"SUP-LUB", "lubricator", "Z1", "C31", "", Conditioner(TConditioner::Lubricator)},
        {"SUP-FR", "filter_regulator", "Z1", "C31", "", ServiceUnit(false)},
        {"SUP-FRL", "frl_detailed", "Z1", "C31", "", ServiceUnit(true)},
        {"SUP-FRS", "frl_simple", "Z1", "C31", "", SimplifiedServiceUnit()},
        {"SUP-SIL", "silencer", "Z1", "C32", "", SilencerSymbol()},
        {"SUP-EXH", "exhaust", "Z1", "C32", "", Exhaust(false)},
        {"SUP-EXS", "exhaust_silencer", "Z1", "C32", "", Exhaust(true)},
        {"SUP-VAC", "vacuum_generator", "Z1", "C13", "", VacuumGenerator()},
        {"SUP-GAU", "gauge", "Z1", "C33", "", Gauge(false)},
        {"SUP-VGA", "vacuum_gauge", "Z1", "C33", "", Gauge(true)},
        {"SUP-TMR-NC", "timer_nc", "V1", "C33", "", Timer(false)},
        {"SUP-TMR-NO", "timer_no", "V1", "C33", "", Timer(true)},
    };
}

} // namespace zor::app::starter
