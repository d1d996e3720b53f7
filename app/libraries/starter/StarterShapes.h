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

// The pen of a line: solid, dashed (pilot and control lines) or dash-dotted
// (the boundary of an assembly).
enum class TLineKind { Solid, Dashed, DashDot };

enum class TShapeKind { Polyline, Box, Circle, Arrow, Text, Dot, Label };

// A text's size in points and where it sits in its rectangle.
struct TTextLook {
    int points = 8;
    bool centred = true; // else left and top
    bool bold = false;
};

// A symbol drawn in millimetres around its own origin: lines, boxes, circles,
// arrows and small texts, the ports where connectors attach and, for sheet
// frames, the fields the user fills in.
class TSymbolDrawing {
public:
    void Line(TCADPoint a, TCADPoint b, TLineKind pen = TLineKind::Solid);
    void Polyline(std::vector<TCADPoint> points, TLineKind pen = TLineKind::Solid);
    // Outlines only: nothing behind a symbol is hidden by it.
    void Box(TCADPoint centre, double halfWidth, double halfHeight, TLineKind pen = TLineKind::Solid);
    void Circle(TCADPoint centre, double radius);
    // A small filled circle: a junction.
    void Dot(TCADPoint centre, double radius);
    // A line whose end the painter draws as an arrow head large enough to
    // read on screen and in print.
    void Arrow(TCADPoint from, TCADPoint to);
    void Text(TCADPoint centre, const std::string& text, double halfWidth = 2, double halfHeight = 1.5,
              TTextLook look = {});
    // A text that shows the value of the symbol's property `property`; the
    // property comes with it, empty, out of the parts list's columns.
    void Field(TCADPoint centre, const std::string& property, double halfWidth, double halfHeight, TTextLook look);
    // A port and the number or letter it is known by (may be empty).
    void Port(TCADPoint at, std::string name = {}) {
        ports_.push_back(at);
        portNames_.push_back(std::move(name));
    }
    // The connection point index of the named port; TStarterError when none.
    int PortIndex(const std::string& name, const std::string& what) const;
    const std::vector<std::string>& PortNames() const { return portNames_; }
    // Where the named port lies in the drawing; TStarterError when none.
    TCADPoint PortPoint(const std::string& name, const std::string& what) const {
        return ports_[static_cast<std::size_t>(PortIndex(name, what))];
    }

    // Kept out of parts lists (a sheet frame).
    void NotListed() { listed_ = false; }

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
        TLineKind pen = TLineKind::Solid;
        TTextLook look{};
    };
    std::vector<TShape> shapes_;
    std::vector<TCADPoint> ports_;
    std::vector<std::string> portNames_;
    bool listed_ = true;
};

} // namespace zor::app::starter
