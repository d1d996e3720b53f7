#pragma once

#include "model/elements/Element.h"
#include "model/math/CADTypes.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace zor::app::starter {

// A row of the tables that cannot make a sound library; the build stops.
class TStarterError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Ports lie on this grid relative to a symbol's centre, so symbols dropped on
// the grid meet port to port.
inline constexpr double kPortGrid = 5.0;

enum class TShapeKind { Polyline, Box, Circle, Arrow, Text };

// A symbol drawn in millimetres around its own origin: lines, boxes, circles,
// arrows and small texts, and the ports where connectors attach.
class TSymbolDrawing {
public:
    void Line(TCADPoint a, TCADPoint b);
    void Polyline(std::vector<TCADPoint> points);
    void Box(TCADPoint centre, double halfWidth, double halfHeight);
    void Circle(TCADPoint centre, double radius);
    // A line whose end the painter draws as an arrow head.
    void Arrow(TCADPoint from, TCADPoint to);
    void Text(TCADPoint centre, const std::string& text, double halfWidth = 2, double halfHeight = 1.5);
    // A port and the number or letter it is known by (may be empty).
    void Port(TCADPoint at, std::string name = {}) {
        ports_.push_back(at);
        portNames_.push_back(std::move(name));
    }
    // The connection point index of the named port; TStarterError when none.
    int PortIndex(const std::string& name, const std::string& what) const;

    // The symbol as an element group; the ports become connection points
    // relative to its centre. A port off the grid there raises TStarterError
    // naming what.
    std::unique_ptr<TElement> Build(const std::string& what, TCADPoint offset = {}) const;

private:
    std::vector<std::unique_ptr<TElement>> Children(TCADPoint offset) const;

    struct TShape {
        TShapeKind kind;
        std::vector<TCADPoint> points;
        std::string text;
    };
    std::vector<TShape> shapes_;
    std::vector<TCADPoint> ports_;
    std::vector<std::string> portNames_;
};

} // namespace zor::app::starter
