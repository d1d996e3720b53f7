/*
 * Helpers that add parts of symbols to a TSymbolDrawing as lines, polylines, circles, arrows,
 * ports and text, placed from a centre or endpoints the caller gives. Arc turns angles in degrees
 * into a polyline, and Throttle builds on it. NumberedPort adds a connection line with a port at
 * its end and labels it with the leading digits of the port's name. InLinePorts and Silencer make
 * their ports through it.
 */
#include "starter/StarterBlocks.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zor::app::starter {

namespace {

// The number a port shows: the digits its name starts with ("1L" shows 1).
std::string ShownNumber(const std::string& name) {
    // Stops at the first non-digit, so an empty name or one starting with a letter gives an empty
    // string.
    const auto end = std::find_if(name.begin(), name.end(), [](char c) { return c < '0' || c > '9'; });
    return {name.begin(), end};
}

} // namespace

void Spring(TSymbolDrawing& d, TCADPoint a, TCADPoint b, double amplitude, int peaks) {
    const double length = std::hypot(b.X - a.X, b.Y - a.Y);
    const double ux = (b.X - a.X) / length, uy = (b.Y - a.Y) / length;
    std::vector<TCADPoint> points = {a};
    for (int i = 0; i < peaks; ++i) {
        // Peaks sit at odd multiples of length / (2 peaks), pushed alternately to each side along
        // the normal (-uy, ux); from (0,0) to (10,0) with 2 peaks they are (2.5, amplitude) and
        // (7.5, -amplitude).
        const double t = length * (2 * i + 1) / (2 * peaks);
        const double off = (i % 2 == 0 ? amplitude : -amplitude);
        points.push_back(P(a.X + ux * t - uy * off, a.Y + uy * t + ux * off));
    }
    points.push_back(b);
    d.Polyline(std::move(points));
}

void Triangle(TSymbolDrawing& d, TCADPoint tip, double dx, double dy, double length, double halfWidth) {
    // The base centre lies length back from the tip along (dx,dy), and its corners lie halfWidth
    // either side at right angles, so (dx,dy) should be a unit vector pointing to the tip.
    const TCADPoint base = P(tip.X - dx * length, tip.Y - dy * length);
    d.Polyline({tip, P(base.X - dy * halfWidth, base.Y + dx * halfWidth), P(base.X + dy * halfWidth, base.Y - dx * halfWidth),
                tip});
}

void Arc(TSymbolDrawing& d, TCADPoint centre, double radius, double a0, double a1, TLineKind pen) {
    // About one segment per 10 degrees, never fewer than 4: the throttle's 96 degrees give 9 steps
    // and 10 points.
    const int steps = std::max(4, static_cast<int>(std::abs(a1 - a0) / 10));
    std::vector<TCADPoint> points;
    for (int i = 0; i <= steps; ++i) {
        const double a = (a0 + (a1 - a0) * i / steps) * std::numbers::pi / 180;
        points.push_back(P(centre.X + radius * std::cos(a), centre.Y + radius * std::sin(a)));
    }
    d.Polyline(std::move(points), pen);
}

void Diamond(TSymbolDrawing& d, TCADPoint c, double half) {
    d.Polyline({P(c.X, c.Y + half), P(c.X + half, c.Y), P(c.X, c.Y - half), P(c.X - half, c.Y), P(c.X, c.Y + half)});
}

void Adjustable(TSymbolDrawing& d, TCADPoint c, double half) {
    d.Arrow(P(c.X - half, c.Y - half), P(c.X + half, c.Y + half));
}

void Throttle(TSymbolDrawing& d, double x, double y, bool adjustable) {
    // Two arcs bowed towards the line: the narrowing of the bore.
    Arc(d, P(x, y + 7.5), 6, 222, 318);
    Arc(d, P(x, y - 7.5), 6, 42, 138);
    if (adjustable)
        Adjustable(d, P(x, y), 4.5);
}

void NonReturn(TSymbolDrawing& d, double x0, double x1, double y, int direction, bool spring) {
    // direction is +1 or -1: the seat's apex is 4.5 behind the ball's centre, its arms reach 4
    // forward, and the line breaks at the ball. With x0 0, x1 20 and direction 1, mid is 10, apex
    // 5, and the lines run 0 to 5 and 12.5 to 20.
    const double mid = (x0 + x1) / 2;
    const double r = 2.5;
    // The seat's apex lies behind the ball, its arms open towards it.
    const double apex = mid - direction * 4.5;
    d.Line(P(x0, y), P(direction > 0 ? apex : mid - r, y));
    d.Polyline({P(apex + direction * 4, y + 3.5), P(apex, y), P(apex + direction * 4, y - 3.5)});
    d.Circle(P(mid, y), r);
    d.Line(P(direction > 0 ? mid + r : apex, y), P(x1, y));
    if (spring)
        Spring(d, P(mid + direction * r, y), P(mid + direction * 7, y), 1.8, 4);
}

void NumberedPort(TSymbolDrawing& d, TCADPoint from, TCADPoint end, const std::string& number, int side,
                  TLineKind pen) {
    d.Line(from, end, pen);
    // The port is added even when its name has no digits; only the label is skipped.
    d.Port(end, number);
    const std::string shown = ShownNumber(number);
    if (shown.empty())
        return;
    const bool vertical = std::abs(end.X - from.X) < 1e-9;
    const TCADPoint middle = P((from.X + end.X) / 2, (from.Y + end.Y) / 2);
    // The half-width grows 0.6 per digit, so "12" gives 2.2; a vertical line gets its label beside
    // it, and any other line gets it 2.2 above or below, with side picking which.
    const double half = 1.0 + 0.6 * static_cast<double>(shown.size());
    if (vertical)
        d.Text(P(middle.X + side * (half + 0.5), middle.Y), shown, half, 1.5);
    else
        d.Text(P(middle.X, middle.Y + side * 2.2), shown, half, 1.5);
}

void InLinePorts(TSymbolDrawing& d, double outer, double inner, double y) {
    NumberedPort(d, P(-inner, y), P(-outer, y), "1");
    NumberedPort(d, P(inner, y), P(outer, y), "2");
}

void Detent(TSymbolDrawing& d, double x0, double x1, double y, int notches) {
    // A block whose top edge has a V notch for each position: nothing like
    // the zigzag of a spring, even as small as a thumbnail.
    const double left = std::min(x0, x1), right = std::max(x0, x1);
    // The width is split into notches + 1 gaps, so 2 notches over 0 to 9 sit at 3 and 6.
    const double pitch = (right - left) / (notches + 1);
    constexpr double kHalfNotch = 1.1, kDepth = 1.6, kBlock = 2.8;
    std::vector<TCADPoint> block = {P(left, y - kBlock), P(left, y)};
    for (int i = 1; i <= notches; ++i) {
        const double x = left + pitch * i;
        block.push_back(P(x - kHalfNotch, y));
        block.push_back(P(x, y - kDepth));
        block.push_back(P(x + kHalfNotch, y));
    }
    block.push_back(P(right, y));
    block.push_back(P(right, y - kBlock));
    block.push_back(P(left, y - kBlock));
    d.Polyline(std::move(block));
    // The latch: a pin from the stem into the notch nearest the valve.
    const double latch = x0 < x1 ? left + pitch : right - pitch;
    d.Line(P(latch, 0), P(latch, y - kDepth));
}

void Silencer(TSymbolDrawing& d, double top) {
    // The empty name gives a port with no number, running from the diamond's top at 5 up to top.
    NumberedPort(d, P(0, 5), P(0, top), "");
    Diamond(d, P(0, 0), 5);
    // The strokes shorten away from the centre: 6 long at x 0 and 2 at x ±2.
    for (const double x : {-2.0, 0.0, 2.0})
        d.Line(P(x, -3 + std::abs(x)), P(x, 3 - std::abs(x)));
}

void Contact(TSymbolDrawing& d, TCADPoint at) {
    // Two small terminal circles 6 apart, and a stroke rising from near the left one to past the
    // right one.
    d.Circle(P(at.X - 3, at.Y), 0.6);
    d.Circle(P(at.X + 3, at.Y), 0.6);
    d.Line(P(at.X - 2.4, at.Y), P(at.X + 2.5, at.Y + 2.2));
}

} // namespace zor::app::starter
