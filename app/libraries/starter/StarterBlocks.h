#pragma once

#include "starter/StarterShapes.h"

#include <string>
#include <vector>

// The building blocks the symbols share: springs, triangles, seats, throttles,
// ports with their numbers. Millimetres, Y up; the symbols follow the module
// of 5 mm (a valve position is a square of four modules).
namespace zor::app::starter {

inline TCADPoint P(double x, double y) {
    return {x, y, 0};
}

// A zigzag spring from a to b, its peaks `amplitude` off the axis.
void Spring(TSymbolDrawing& d, TCADPoint a, TCADPoint b, double amplitude = 4, int peaks = 4);
// An open triangle with its tip at `tip`, pointing along (dx, dy) (a unit
// direction), `length` long and 2 x halfWidth wide at its base.
void Triangle(TSymbolDrawing& d, TCADPoint tip, double dx, double dy, double length, double halfWidth);
// An arc of a circle as a polyline, from angle a0 to a1 in degrees.
void Arc(TSymbolDrawing& d, TCADPoint centre, double radius, double a0, double a1,
         TLineKind pen = TLineKind::Solid);
void Diamond(TSymbolDrawing& d, TCADPoint centre, double half);
// The diagonal arrow through a part that makes it adjustable.
void Adjustable(TSymbolDrawing& d, TCADPoint centre, double half = 5);
// A constriction on the horizontal line y around x (adjustable with the arrow).
void Throttle(TSymbolDrawing& d, double x, double y, bool adjustable);
// A ball against a V seat on the line y between x0 and x1, free flow from the
// seat's open side towards `direction` (+1: to the right); with a spring
// holding the ball on its seat.
void NonReturn(TSymbolDrawing& d, double x0, double x1, double y, int direction, bool spring = false);
// A port named `number` at `end`, its line from `from`, and the digits the
// name starts with beside the line on the side `side` (+1 right or above, -1
// left or below): "1L" shows 1; no text for a port known by letter or by
// nothing.
void NumberedPort(TSymbolDrawing& d, TCADPoint from, TCADPoint end, const std::string& number, int side = 1,
                  TLineKind pen = TLineKind::Solid);
// The in-line ports: 1 on the left and 2 on the right at +-outer, their
// lines running in to +-inner, on the line y.
void InLinePorts(TSymbolDrawing& d, double outer, double inner, double y = 0);
// A detent: a bar with `notches` V notches under an actuator's stem between
// x0 and x1 (either order), its latch in the first notch.
void Detent(TSymbolDrawing& d, double x0, double x1, double y, int notches);
// A silencer hanging from its port at (0, top).
void Silencer(TSymbolDrawing& d, double top);
// The electric contact of a switch: two terminals and a lever between them.
void Contact(TSymbolDrawing& d, TCADPoint at);

} // namespace zor::app::starter
