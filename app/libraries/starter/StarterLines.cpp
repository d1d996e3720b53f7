// Lines and connections: junctions, a crossing without connection, a plug,
// quick couplings and a hose; and the sheet frames.
#include "starter/StarterBlocks.h"
#include "starter/StarterSymbolSets.h"

namespace zor::app::starter {

namespace {

TSymbolDrawing Junction(bool fourWay) {
    TSymbolDrawing d;
    d.Line(P(-5, 0), P(5, 0));
    d.Line(P(0, 0), P(0, -5));
    if (fourWay)
        d.Line(P(0, 0), P(0, 5));
    d.Dot(P(0, 0), 1);
    // Known by where they lie: left, right, bottom and top.
    d.Port(P(-5, 0), "L");
    d.Port(P(5, 0), "R");
    d.Port(P(0, -5), "B");
    if (fourWay)
        d.Port(P(0, 5), "T");
    // A mark on the lines, not a part.
    d.NotListed();
    return d;
}

// Two lines that cross without meeting: the upright one bridges the other.
TSymbolDrawing Crossing() {
    TSymbolDrawing d;
    d.Line(P(-10, 0), P(10, 0));
    d.Line(P(0, -10), P(0, -2.5));
    Arc(d, P(0, 0), 2.5, -90, 90);
    d.Line(P(0, 2.5), P(0, 10));
    d.Port(P(-10, 0));
    d.Port(P(10, 0));
    d.Port(P(0, -10));
    d.Port(P(0, 10));
    d.NotListed();
    return d;
}

TSymbolDrawing Plug() {
    TSymbolDrawing d;
    NumberedPort(d, P(0, 0), P(0, 10), "");
    d.Line(P(-3, 0), P(3, 0));
    return d;
}

// A coupling half from its mating face out to its port at x = 10 on its side;
// its non-return valve shuts it when uncoupled.
void CouplingHalf(TSymbolDrawing& d, double face, int side, bool check, bool coupled) {
    const auto X = [&](double u) { return face + side * u; };
    d.Line(P(X(0), -3.5), P(X(0), 3.5));
    if (check) {
        d.Polyline({P(X(6.5), 3), P(X(3.5), 0), P(X(6.5), -3)});
        d.Circle(P(X(coupled ? 2.5 : 2.2), 0), 1.6);
        d.Line(P(X(3.5), 0), P(side * 10, 0));
    } else {
        d.Line(P(X(0), 0), P(side * 10, 0));
    }
    if (coupled && !check)
        d.Line(P(X(0), 0), P(X(-1), 0));
    d.Port(P(side * 10, 0));
}

TSymbolDrawing Coupling(bool check, bool coupled) {
    TSymbolDrawing d;
    const double gap = coupled ? 1 : 3;
    CouplingHalf(d, -gap, -1, check, coupled);
    CouplingHalf(d, gap, +1, check, coupled);
    if (coupled && check)
        d.Line(P(-1, 0), P(1, 0));
    return d;
}

TSymbolDrawing Hose() {
    TSymbolDrawing d;
    Arc(d, P(0, -10), 14.142, 45, 135);
    d.Port(P(-10, 0));
    d.Port(P(10, 0));
    return d;
}

// A sheet: its edge, the drawing border 20 mm in from the left (for filing)
// and 10 mm in elsewhere, and the title block of 180 x 40 mm in the lower
// right corner, whose fields show the frame's properties.
TSymbolDrawing Frame(double width, double height) {
    TSymbolDrawing d;
    d.Box(P(0, 0), width / 2, height / 2);
    d.Box(P(5, 0), width / 2 - 15, height / 2 - 10);
    const double x0 = width / 2 - 10 - 180;
    const double y0 = -height / 2 + 10;
    d.Box(P(x0 + 90, y0 + 20), 90, 20);
    d.Line(P(x0, y0 + 20), P(x0 + 180, y0 + 20));
    d.Line(P(x0, y0 + 10), P(x0 + 180, y0 + 10));
    d.Line(P(x0 + 90, y0), P(x0 + 90, y0 + 20));
    d.Line(P(x0 + 130, y0 + 10), P(x0 + 130, y0 + 20));
    struct TCell {
        double x, y, w, h;
        const char* caption;
        const char* property;
        int points;
    };
    const TCell cells[] = {
        {0, 20, 180, 20, "Title", "Title", 14},       {0, 10, 90, 10, "Drawing No.", "Drawing No.", 10},
        {90, 10, 40, 10, "Revision", "Revision", 10}, {130, 10, 50, 10, "Sheet", "Sheet", 10},
        {0, 0, 90, 10, "Author", "Author", 10},        {90, 0, 90, 10, "Date", "Date", 10},
    };
    for (const TCell& cell : cells) {
        const double left = x0 + cell.x, top = y0 + cell.y + cell.h;
        d.Text(P(left + 12, top - 2), cell.caption, 11, 1.6, {.points = 6, .centred = false});
        d.Field(P(left + cell.w / 2, top - cell.h / 2 - 1), cell.property, cell.w / 2 - 2, cell.h / 2 - 2,
                {.points = cell.points, .bold = cell.points > 10});
    }
    d.NotListed();
    return d;
}

} // namespace

std::vector<TStarterSymbol> LineSymbols() {
    return {
        {"LN-JT", "junction", "", "C5", "", Junction(false)},
        {"LN-JX", "junction_cross", "", "C5", "", Junction(true)},
        {"LN-CROSS", "crossing", "", "C5", "", Crossing()},
        {"LN-PLUG", "plug", "Z1", "C5", "", Plug()},
        {"LN-QC", "coupling", "Z1", "C5", "", Coupling(false, true)},
        {"LN-QCC", "coupling_check", "Z1", "C5", "", Coupling(true, true)},
        {"LN-QCU", "coupling_open", "Z1", "C5", "", Coupling(true, false)},
        {"LN-HOSE", "hose", "Z1", "C5", "", Hose()},
    };
}

std::vector<TStarterSymbol> FrameSymbols() {
    // No code: a frame is no part.
    return {
        {"FRM-A1L", "frame_a1", "", "C4", "Frame-A1 L", Frame(841, 594)},
        {"FRM-A2L", "frame_a2", "", "C4", "Frame-A2 L", Frame(594, 420)},
        {"FRM-A3L", "frame_a3", "", "C4", "Frame-A3 L", Frame(420, 297)},
        {"FRM-A4P", "frame_a4", "", "C4", "Frame-A4 P", Frame(210, 297)},
    };
}

} // namespace zor::app::starter
