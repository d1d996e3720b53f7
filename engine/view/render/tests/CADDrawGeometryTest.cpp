// What the painter asks of a canvas: pens, brushes, fonts and primitives per
// geometry kind and style rule, read from a recording canvas.

#include "view/render/CADDrawGeometry.h"

#include "support/PainterFixture.h"

#include "gdi/RecordingCanvas.h"
#include "model/connectors/ConnectorElement.h"
#include "model/connectors/ConnectorSocketElement.h"
#include "model/elements/LabelElement.h"
#include "model/math/CADGeometryFunction.h"
#include "model/math/CADMath.h"
#include "model/math/CADMatrix.h"
#include "model/ole/OleElement.h"
#include "view/render/CADViewPort.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <numbers>
#include <random>
#include <string>
#include <vector>

using namespace zor;
using namespace zor::test;

namespace {

constexpr std::int32_t kRed = 0x0000FF;
constexpr std::int32_t kGreen = 0x00FF00;
constexpr std::int32_t kBlue = 0xFF0000;
constexpr double kDegree = std::numbers::pi / 180;

bool StartsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

// World (0, 0) lies at device (200, 150); 4 pixels per millimetre at scale 1.
struct Painting {
    // The mode is handed to the painter as its drawing mode (normal, erase or rubber band).
    // logPixelsY sets the vertical resolution that font heights are computed from: 96 gives -12
    // for a 9-point font and 600 gives -75. The view port is centred before the painter is made
    // from the canvas and the view port.
    explicit Painting(std::uint8_t mode = dmNormal, int logPixelsY = 96)
        : canvas(gdi::DeviceCaps{96, logPixelsY, 400, 300, 400, 300, 0, 0}) {
        viewPort.SetCenter(MakeCADPoint(0, 0));
        painter = TDrawGeometry::CreateForCanvas(canvas, viewPort, mode);
    }

    // The record is cleared first, so the list returned holds only this element's calls. The
    // reference points into the canvas's own list, which the next Draw empties, so a caller that
    // keeps a result across draws must copy it.
    const std::vector<std::string>& Draw(TElement& element) {
        canvas.ClearCalls();
        painter->DrawElement(element);
        return canvas.Calls();
    }
    const std::vector<std::string>& Draw(const std::unique_ptr<TElement>& element) { return Draw(*element); }

    // The calls that start with one of the prefixes.
    std::vector<std::string> Only(std::initializer_list<const char*> prefixes) const {
        // Calls keep their recorded order, so ordering checks can be made on the filtered list.
        std::vector<std::string> kept;
        for (const std::string& call : canvas.Calls()) {
            if (std::any_of(prefixes.begin(), prefixes.end(), [&](const char* p) { return StartsWith(call, p); }))
                kept.push_back(call);
        }
        return kept;
    }
    // Only the drawing primitives are kept; pen, brush, font and mode changes are dropped. This
    // lets geometry expectations hold whichever state calls are sent around the primitives.
    std::vector<std::string> Output() const {
        return Only(
            {"Polyline", "Polygon", "Ellipse", "SetPixel", "FillRect", "LineTo", "DrawText", "DrawImage", "Rectangle"});
    }
    // Returns the most recent call with the prefix, or an empty string when there is none. An
    // EXPECT_EQ on the result then fails with a readable difference instead of indexing an empty
    // list.
    std::string Last(const char* prefix) const {
        const auto calls = Only({prefix});
        return calls.empty() ? std::string() : calls.back();
    }

    // The painter is built in the constructor body from canvas and viewPort, so both members are
    // fully constructed by then.
    gdi::RecordingCanvas canvas;
    TCADViewPort viewPort{gdi::Rect{0, 0, 400, 300}, false, 0};
    std::unique_ptr<TDrawGeometry> painter;
};

// One parsed DrawText call: the device box it was drawn in and its text.
struct DrawnText {
    gdi::Rect box;
    std::string text;
};

std::vector<DrawnText> DrawnTexts(const std::vector<std::string>& calls) {
    std::vector<DrawnText> texts;
    for (const std::string& call : calls) {
        DrawnText t;
        char text[256] = {};
        // Only calls where all five fields parse are kept. The scanset stops at the first quote
        // and needs at least one character, so a call with an empty quoted text never yields an
        // entry.
        if (std::sscanf(call.c_str(), "DrawText (%d,%d,%d,%d) \"%255[^\"]\"", &t.box.left, &t.box.top, &t.box.right,
                        &t.box.bottom, text) == 5) {
            t.text = text;
            texts.push_back(t);
        }
    }
    return texts;
}

// Each recorded point is written as "(x,y)" and the call name has no parenthesis, so "Polygon
// (204,146) (244,146) (244,106)" counts 3.
std::size_t PointCount(const std::string& call) {
    return std::count(call.begin(), call.end(), '(');
}

// ---------------------------------------------------------------- geometries

struct KindCase {
    // Shown by SCOPED_TRACE, so a failing case can be named.
    const char* name;
    // Builds a fresh geometry each time, since the element takes ownership of it.
    std::function<std::unique_ptr<TGeometry>()> make;
    // The primitives expected from Output(), in order; an empty list means nothing is drawn.
    std::vector<std::string> output;
};

TEST(DrawGeometry, EachGeometryKindBecomesItsPrimitives) {
    // A shaft from the origin to the given point, with the head at that end.
    auto arrow = [](TCADPoint to) { return Shape<TArrowHeadGeometry>({{0, 0, 0}, to}); };
    const KindCase cases[] = {
        {"polyline in stored form",
         [] {
             // Points after the first are offsets from the previous one. World (1,1) is device
             // (204,146) at 4 pixels per millimetre with Y upwards; adding (10,0) gives world
             // (11,1) at (244,146), and adding (0,10) gives (11,11) at (244,106).
             return Shape<TPolyLineGeometry>({{1, 1, 0}, {10, 0, 0}, {10, 10, 0}});
         },
         {"Polyline (204,146) (244,146) (244,106)"}},
        {"one-point polyline",
         [] {
             // A single point has nothing to join, so no primitive is recorded.
             return Shape<TPolyLineGeometry>({{1, 1, 0}});
         },
         {}},
        {"polygon",
         [] {
             // The same points as the polyline, closed and filled as one polygon.
             return Shape<TPolygonGeometry>({{1, 1, 0}, {10, 0, 0}, {10, 10, 0}});
         },
         {"Polygon (204,146) (244,146) (244,106)"}},
        {"rectangle corners C+A1+A2, C-A1+A2, C-A1-A2, C+A1-A2",
         [] { return Frame<TRectangleGeometry>(0, 0, 10, 5); },
         {"Polygon (160,130) (160,170) (240,170) (240,130)"}},
        {"circle",
         [] {
             // A radius of 5 mm is 20 pixels, so the bounding box spans 180 to 220 and 130 to 170
             // about (200,150).
             return Shape<TCircleGeometry>({{0, 0, 0}, {5, 0, 0}});
         },
         {"Ellipse (180,130,220,170)"}},
        {"circle of radius 2 pixels",
         [] {
             // A radius of 0.5 mm is exactly 2 pixels. At that size a filled square from (199,149)
             // to (201,151) is recorded instead of an ellipse.
             return Shape<TCircleGeometry>({{0, 0, 0}, {0, 0.5, 0}});
         },
         {"FillRect (199,149,201,151)"}},
        {"circle below 2 pixels",
         [] {
             // A radius of 0.25 mm is 1 pixel, below 2, so a single pixel is set in the pen colour
             // kRed.
             return Shape<TCircleGeometry>({{0, 0, 0}, {0.25, 0, 0}});
         },
         {"SetPixel (200,150) 0x0000FF"}},
        {"point: a disc of 1 mm",
         [] {
             // A point becomes a disc of 1 mm, about 4 pixels on each side of the device centre.
             return Shape<TPointGeometry>({{0, 0, 0}});
         },
         {"Ellipse (196,146,205,155)"}},
        {"arrow head of size 10: 4 mm long, 3 mm wide",
         [&] {
             // Size 10 gives a head 4 mm (16 pixels) long and 3 mm (12 pixels) wide. The tip is at
             // (240,150) and the base corners are at x 224, 6 pixels below and above; the shaft is
             // drawn first as a polyline.
             return arrow({10, 0, 0});
         },
         {"Polyline (200,150) (240,150)", "Polygon (240,150) (224,156) (224,144)"}},
        {"arrow head pointing up",
         [&] {
             // The same head turned upwards: the tip is 40 pixels above the centre and the base is
             // 16 pixels below the tip.
             return arrow({0, 10, 0});
         },
         {"Polyline (200,150) (200,110)", "Polygon (200,110) (206,126) (194,126)"}},
        {"collection in order",
         [] {
             // Members are drawn in the order they were added: first the 1 mm line ending at x
             // 204, then the 5 mm circle.
             auto all = std::make_unique<TGeometries>();
             std::unique_ptr<TGeometry> a = Shape<TPolyLineGeometry>({{0, 0, 0}, {1, 0, 0}});
             std::unique_ptr<TGeometry> b = Shape<TCircleGeometry>({{0, 0, 0}, {5, 0, 0}});
             all->Add(a);
             all->Add(b);
             return all;
         },
         {"Polyline (200,150) (204,150)", "Ellipse (180,130,220,170)"}},
    };
    // Each case starts from a fresh Painting, so no pen or brush remembered from an earlier case
    // changes which calls are recorded.
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        Painting p;
        auto style = AreaStyle(kRed, kGreen, 1);
        // The arrow size on the style's line properties is what sets the 16 by 12 pixel heads in
        // the arrow cases.
        style->GetLineProperties().SetArrowSize(10);
        auto element = Element(c.make(), std::move(style));
        p.Draw(element);
        EXPECT_EQ(p.Output(), c.output);
    }
}

TEST(DrawGeometry, CurvesArriveAsPolylinesAndPolygons) {
    Painting p;
    // The half axes are 10 and 5 mm. The closed curve arrives as one polygon of exactly 80 points.
    auto ellipse = Element(Shape<TEllipseGeometry>({{0, 0, 0}, {10, 0, 0}, {0, 5, 0}}), LineStyle(kRed));
    p.Draw(ellipse);
    ASSERT_EQ(p.Output().size(), 1u);
    EXPECT_TRUE(StartsWith(p.Output()[0], "Polygon "));
    EXPECT_EQ(PointCount(p.Output()[0]), 80u);

    // The start is world (10,0), device (240,150). The remaining points are offsets, and the arc
    // comes out as one polyline of more than 100 points.
    auto arc = Element(Shape<TArcGeometry>({{10, 0, 0}, {-10, 10, 0}, {-20, 0, 0}}), LineStyle(kRed));
    p.Draw(arc);
    ASSERT_EQ(p.Output().size(), 1u);
    EXPECT_TRUE(StartsWith(p.Output()[0], "Polyline (240,150)"));
    EXPECT_GT(PointCount(p.Output()[0]), 100u);
}

// An arc is painted at the device points of the polyline it stands for, at
// any scale and turn, the arc's points near a half pixel or not.
TEST(DrawGeometry, ArcsPaintAsTheirPolylines) {
    // A fixed seed makes each failure repeatable; 200 arcs are drawn for each rotation and scale
    // pair.
    std::mt19937 random(11);
    std::uniform_real_distribution<double> unit(-1, 1);
    for (const double rotation : {0.0, 0.5}) {
        for (const double scale : {0.01, 0.37, 1.0, 25.0}) {
            Painting p;
            p.viewPort.SetRotation(rotation);
            p.viewPort.SetDisplayScale(scale);
            for (int n = 0; n < 200; ++n) {
                // Every other arc on a grid of eighth pixels, so that steps land on halves.
                const double grid = n % 2 == 0 ? 0.125 / (4 * scale) : 0;
                // Rounds to the nearest multiple of the grid when snapping, otherwise passes the
                // value through.
                const auto at = [&](double v) { return grid > 0 ? std::round(v / grid) * grid : v; };
                const TCADPoint c = MakeCADPoint(at(40 / scale * unit(random)), at(30 / scale * unit(random)));
                // Adding one grid step, or 1e-3 mm when not snapped, keeps the radius above zero
                // even when the random value rounds to 0.
                const double r = at(std::fabs(20 / scale * unit(random))) + (grid > 0 ? grid : 1e-3);
                // Every fourth arc is the half circle from 0 to pi; the others start anywhere
                // within about ±3.2 radians.
                const double a = n % 4 == 0 ? 0 : 3.2 * unit(random);
                const double b = n % 4 == 0 ? std::numbers::pi : a + 6.3 * unit(random);
                // An arc is given by three points on the circle: start, the point at the middle
                // angle, and end.
                TCADArrayPoint points{PolarPoint(c, r, a), PolarPoint(c, r, (a + b) / 2), PolarPoint(c, r, b)};
                PointsToRelative(points);
                auto arc = Element(Shape<TArcGeometry>(points), LineStyle(kRed));
                // The same arc flattened with the painter's own step angle, so both elements must
                // reach identical device points.
                auto line = Element(Shape<TPolyLineGeometry>(ArcToPolyLine(points, TGeometryVisitor::kArcStepDegrees)),
                                    LineStyle(kRed));
                p.Draw(line);
                const std::vector<std::string> asLine = p.Output();
                p.Draw(arc);
                // The trace names rotation, scale and arc index, so a single failing arc can be
                // rebuilt.
                EXPECT_EQ(p.Output(), asLine) << rotation << " " << scale << " " << n;
            }
        }
    }
}

TEST(DrawGeometry, PointsFollowTheScale) {
    const struct {
        double scale;
        std::uint8_t mode;
        const char* output;
    } cases[] = {
        {0.75, dmNormal, "Ellipse (197,147,204,154)"}, // 3 pixels per millimetre: radius 3
        {0.25, dmNormal, "SetPixel (200,150) 0x0000FF"},
        {0.25, dmErase, "SetPixel (200,150) 0x000000"},
    };
    for (const auto& c : cases) {
        Painting p(c.mode);
        p.viewPort.SetDisplayScale(c.scale);
        auto element = Element(Shape<TPointGeometry>({{0, 0, 0}}), LineStyle(kRed));
        p.Draw(element);
        EXPECT_EQ(p.Output(), std::vector<std::string>{c.output}) << c.scale;
        if (c.scale > 0.5) { // the disc is filled in the pen colour
            EXPECT_EQ(p.Last("Brush"), "Brush color=0x0000FF style=solid");
        }
    }
}

TEST(DrawGeometry, PicturesDrawUnderTheirTransformWithConstantOpacity) {
    // Opacity is a percentage mapped to an alpha of 0 to 255: 30 gives 76.5, which records as 76,
    // and -5 is held at 0.
    const struct {
        std::int32_t opacity;
        int alpha;
    } cases[] = {{100, 255}, {50, 128} /* 127.5 rounds to even */, {30, 76}, {-5, 0}};
    for (const auto& c : cases) {
        Painting p;
        // The frame is centred on world (10,5), device (200+40, 150-20) = (240,130), which becomes
        // the viewport origin below.
        auto picture = Frame<TImageGeometry>(10, 5, 1, 0.5);
        QImage pixels(8, 4, QImage::Format_RGB32);
        pixels.fill(Qt::red);
        picture->GetBitmap().SetImage(pixels);
        // Picture pixels to millimetres with Y up, turned by 90 degrees.
        picture->SetMatrix(MatrixMultiply(ScaleMatrix(0.25, -0.25), RotateMatrix(90 * kDegree)));
        picture->SetOpacity(c.opacity);
        auto element = Element(std::move(picture), AreaStyle(0, 0xFFFFFF, 1));
        p.Draw(element);
        const auto calls = p.Only({"ViewportOrigin", "WorldTransform", "DrawImage"});
        // Five calls in order: move the origin, set the transform, draw, reset the transform to
        // identity, reset the origin to (0,0). The two resets leave later elements in plain device
        // coordinates.
        ASSERT_EQ(calls.size(), 5u);
        EXPECT_EQ(calls[0], "ViewportOrigin (240,130)");
        double t[6];
        ASSERT_EQ(std::sscanf(calls[1].c_str(), "WorldTransform %lf %lf %lf %lf %lf %lf", &t[0], &t[1], &t[2], &t[3],
                              &t[4], &t[5]),
                  6);
        // 0.25 mm per picture pixel at 4 pixels per millimetre is one device pixel per picture
        // pixel. The Y flip and the quarter turn give 0,-1,1,0, with no translation because the
        // moved origin carries the offset.
        const double expected[6] = {0, -1, 1, 0, 0, 0};
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(t[i], expected[i], 1e-12) << i;
        // The 8 by 4 image is centred on the moved origin: half width 4, half height 2.
        EXPECT_EQ(calls[2], "DrawImage 8x4 (-4,-2,4,2) alpha=" + std::to_string(c.alpha));
        EXPECT_EQ(calls[3], "WorldTransform 1 0 0 1 0 0");
        EXPECT_EQ(calls[4], "ViewportOrigin (0,0)");
    }
}

// ---------------------------------------------------------------- styles

TEST(DrawGeometry, WithoutStyleBlackOnePixelPenAndWhiteBrush) {
    Painting p;
    auto red = Element(Shape<TPolygonGeometry>({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}), AreaStyle(kRed, kGreen, 0));
    auto plain = Element(Shape<TPolygonGeometry>({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}), nullptr);
    // The styled element is drawn first so the selected pen and brush differ from the defaults.
    // The plain element must then record its own pen and brush, which would otherwise be skipped
    // as unchanged.
    p.Draw(red);
    p.Draw(plain);
    // Draw cleared the record, so only the unstyled element's calls remain: a black 1-pixel pen
    // and a white brush.
    EXPECT_EQ(p.Only({"Pen", "Brush"}),
              (std::vector<std::string>{"Pen color=0x000000 width=1 style=solid", "Brush color=0xFFFFFF style=solid"}));
}

TEST(DrawGeometry, LineTypesOnScreenAndOnPaper) {
    // Types 2, 3 and 5 to 8 become user patterns, and printing enlarges them; type 3 goes from
    // 10,5 to 40,20. Type 9 is a null pen, and 10 and 255 fall back to solid.
    const struct {
        std::uint8_t lineType;
        const char* screen;
        const char* print;
    } cases[] = {
        {0, "style=solid", "style=solid"},
        {1, "style=dot", "style=dot"},
        {2, "style=user cap=flat pattern=14,7", "style=user cap=flat pattern=64,28"},
        {3, "style=user cap=flat pattern=10,5", "style=user cap=flat pattern=40,20"},
        {4, "style=dashdot", "style=dashdot"},
        {5, "style=user cap=flat pattern=10,2,2,2", "style=user cap=flat pattern=40,8,8,8"},
        {6, "style=user cap=flat pattern=20,10,1,10,1,10", "style=user cap=flat pattern=80,40,4,40,4,40"},
        {7, "style=user cap=flat pattern=30,6,6,6,6,6", "style=user cap=flat pattern=120,24,24,24,24,24"},
        {8, "style=user cap=flat pattern=14,7,14,7,1,7", "style=user cap=flat pattern=64,28,64,28,4,28"},
        {9, "style=null", "style=null"},
        {10, "style=solid", "style=solid"},
        {255, "style=solid", "style=solid"},
    };
    for (const auto& c : cases) {
        for (bool printing : {false, true}) {
            Painting p;
            // Printing is set on the view port before drawing, since the pattern depends on it.
            p.viewPort.SetPrinting(printing);
            auto element = Element(Shape<TPolyLineGeometry>({{0, 0, 0}, {1, 0, 0}}), LineStyle(kBlue, 3, c.lineType));
            p.Draw(element);
            EXPECT_EQ(p.Last("Pen"), std::string("Pen color=0xFF0000 width=3 ") + (printing ? c.print : c.screen))
                << int(c.lineType) << (printing ? " printing" : " screen");
        }
    }
}

TEST(DrawGeometry, AreaStylesGiveTheBrushAndItsBackground) {
    // Fill type 0 gives a solid brush and an opaque background in the fill colour. Types 1 and 8
    // give a clear brush, 4 and 7 give hatches, and every type except 0 sets the background mode
    // to transparent.
    const struct {
        std::uint8_t fillType;
        const char* brush;
        const char* background;
    } cases[] = {
        {0, "Brush color=0x00FF00 style=solid", "BkColor 0x00FF00"},
        {1, "Brush color=0x00FF00 style=clear", "BkMode transparent"},
        {4, "Brush color=0x00FF00 style=fdiagonal", "BkMode transparent"},
        {7, "Brush color=0x00FF00 style=diagcross", "BkMode transparent"},
        {8, "Brush color=0x00FF00 style=clear", "BkMode transparent"},
    };
    for (const auto& c : cases) {
        Painting p;
        auto element =
            Element(Shape<TPolygonGeometry>({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}), AreaStyle(kRed, kGreen, c.fillType));
        p.Draw(element);
        EXPECT_EQ(p.Last("Brush"), c.brush) << int(c.fillType);
        // Only the last background call is compared, since earlier ones may belong to setting up
        // the pen.
        EXPECT_EQ(p.Only({"BkColor", "BkMode"}).back(), c.background) << int(c.fillType);
    }
}

TEST(DrawGeometry, FontsFollowScaleResolutionAndTurn) {
    // 9 points at 96 pixels per inch is 9 × 96 / 72 = 12 pixels, recorded as height -12. Scale 2
    // doubles this, and at 600 pixels per inch it is 9 × 600 / 72 = 75. In the turned case the
    // view turn of 30.2 and the element turn of 59.6 together make 89.8 degrees, and escapement is
    // recorded as 900.
    const struct {
        const char* name;
        double scale;
        double rotationDegrees;
        double elementDegrees;
        int logPixelsY;
        const char* font;
    } cases[] = {
        {"9 points on screen", 1, 0, 0, 96, "Font face=\"Arial\" height=-12 weight=700 italic charset=134"},
        {"doubled", 2, 0, 0, 96, "Font face=\"Arial\" height=-24 weight=700 italic charset=134"},
        {"view and element turned", 1, 30.2, 59.6, 96,
         "Font face=\"Arial\" height=-12 weight=700 italic escapement=900 charset=134"},
        {"on a 600 dpi printer", 1, 0, 0, 600, "Font face=\"Arial\" height=-75 weight=700 italic charset=134"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Painting p(dmNormal, c.logPixelsY);
        p.viewPort.SetDisplayScale(c.scale);
        p.viewPort.SetRotation(c.rotationDegrees * kDegree);
        auto style = ComplexStyle(kRed);
        // Bold and italic are recorded as weight=700 and italic; charset 134 passes through
        // unchanged.
        style->GetTextProperties().GetFont().SetStyle(fsBold | fsItalic);
        style->GetTextProperties().GetFont().SetCharset(134);
        auto element = Element(Text("T"), std::move(style));
        element->SetAngle(c.elementDegrees * kDegree);
        p.Draw(element);
        EXPECT_EQ(p.Last("Font"), c.font);
        // The painter's remembered font must match the canvas's. The "only when changed" checks
        // compare against that remembered font.
        EXPECT_EQ(p.painter->GetFont().escapement, p.canvas.GetFont().escapement);
    }
}

// ---------------------------------------------------------------- override styles

struct OverrideCase {
    const char* name;
    // Built fresh per case and kept alive by the loop for as long as the painter points at it.
    std::function<std::unique_ptr<TStyle>()> override;
    // The element's own style, which the override is applied over.
    std::function<std::unique_ptr<TStyle>()> own;
    // Expected last Pen call; the brush, font and text colour fields may be nullptr to skip their
    // check.
    const char* pen;
    const char* brush;
    const char* font; // nullptr: not checked
    const char* textColor;
};

TEST(DrawGeometry, OverrideStyleRules) {
    // The override: blue lines, Arial 12, area colour 0x123456 and the given line type.
    const auto layerStyle = [](std::uint8_t lineType) {
        return [lineType]() -> std::unique_ptr<TStyle> {
            auto style = ComplexStyle(kBlue, "Arial", 12);
            style->GetLineProperties().SetLineType(lineType);
            style->GetAreaProperties().SetColor(0x123456);
            return style;
        };
    };
    // The element's style: red, Courier New 20, line type 2, green area of the given fill type,
    // bold.
    const auto complexOwn = [](std::uint8_t fillType) {
        return [fillType]() -> std::unique_ptr<TStyle> {
            auto style = ComplexStyle(kRed, "Courier New", 20);
            style->GetLineProperties().SetLineType(2);
            style->GetAreaProperties().SetFillType(fillType);
            style->GetAreaProperties().SetColor(kGreen);
            style->GetTextProperties().GetFont().SetStyle(fsBold);
            return style;
        };
    };
    // The pen takes the override's colour kBlue (0xFF0000) but the element's line type 2 (pattern
    // 14,7), unless the override itself is dotted. Courier New 20 at 96 pixels per inch is about
    // 26.7 pixels, recorded as -27.
    const OverrideCase cases[] = {
        {"complex over complex: fill, font and alignments of the element in the override's colour", layerStyle(0),
         complexOwn(0), "Pen color=0xFF0000 width=1 style=user cap=flat pattern=14,7",
         "Brush color=0xFF0000 style=solid", "Font face=\"Courier New\" height=-27 weight=700", "TextColor 0xFF0000"},
        {"complex over complex without fill keeps the override's fill colour", layerStyle(0), complexOwn(1),
         "Pen color=0xFF0000 width=1 style=user cap=flat pattern=14,7", "Brush color=0x123456 style=clear",
         "Font face=\"Courier New\" height=-27 weight=700", "TextColor 0xFF0000"},
        {"a dotted override stays dotted", layerStyle(1), complexOwn(0), "Pen color=0xFF0000 width=1 style=dot",
         "Brush color=0xFF0000 style=solid", nullptr, nullptr},
        {"complex over area", layerStyle(0), [] { return AreaStyle(kRed, kGreen, 4); },
         "Pen color=0xFF0000 width=1 style=solid", "Brush color=0xFF0000 style=fdiagonal", nullptr, nullptr},
        {"line style over complex: no adaptation, text in the line colour", [] { return LineStyle(kGreen, 2); },
         complexOwn(0), "Pen color=0x00FF00 width=2 style=user cap=flat pattern=14,7", nullptr, nullptr,
         "TextColor 0x00FF00"},
    };
    for (const OverrideCase& c : cases) {
        SCOPED_TRACE(c.name);
        Painting p;
        const std::unique_ptr<TStyle> override = c.override();
        // The painter holds only the pointer; the flag on the next line is what switches the
        // override on.
        p.painter->SetOverrideStyle(override.get());
        p.painter->SetHasOverrideStyle(true);
        auto element = Element(Text("T"), c.own());
        // The element's own line colour 0x777777 appears in no expected string, so any result that
        // uses it fails.
        element->GetStyle()->GetLineProperties().SetColor(0x777777);
        p.Draw(element);
        EXPECT_EQ(p.Last("Pen"), c.pen);
        if (c.brush) {
            EXPECT_EQ(p.Last("Brush"), c.brush);
        }
        if (c.font) {
            EXPECT_EQ(p.Last("Font"), c.font);
        }
        if (c.textColor) {
            EXPECT_EQ(p.Last("TextColor"), c.textColor);
        }
    }
}

TEST(DrawGeometry, OverrideStyleIsNeverChangedAndPaintsAlike) {
    auto layerStyle = ComplexStyle(kBlue, "Arial", 12);
    layerStyle->GetAreaProperties().SetColor(0x123456);
    layerStyle->GetAreaProperties().SetFillType(1);
    // A copy taken before any painting, for comparing the override's fields afterwards.
    const auto saved = layerStyle->Clone();

    auto outline = Element(Shape<TPolygonGeometry>({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}), LineStyle(kRed));
    auto symbol = Element(Text("T"), ComplexStyle(kRed, "Courier New", 20));
    // Makes the symbol's own fill solid.
    static_cast<TComplexStyle*>(symbol->GetStyle())->GetAreaProperties().SetFillType(0);

    std::vector<std::vector<std::string>> paints;
    // Two fresh painters share the same override. If the first paint wrote into it, the second
    // paint and the fields compared with the saved copy would differ.
    for (int i = 0; i < 2; ++i) {
        Painting p;
        p.painter->SetOverrideStyle(layerStyle.get());
        p.painter->SetHasOverrideStyle(true);
        // Copied, because the next Draw empties the canvas's list that the reference points into.
        std::vector<std::string> calls = p.Draw(outline);
        for (const std::string& call : p.Draw(symbol))
            calls.push_back(call);
        paints.push_back(calls);
    }
    EXPECT_EQ(paints[1], paints[0]);
    const TComplexStyle& after = *layerStyle;
    const auto& before = static_cast<const TComplexStyle&>(*saved);
    EXPECT_EQ(after.GetAreaProperties().GetFillType(), before.GetAreaProperties().GetFillType());
    EXPECT_EQ(after.GetAreaProperties().GetColor(), before.GetAreaProperties().GetColor());
    EXPECT_EQ(after.GetTextProperties().GetFont().GetName(), "Arial");
    EXPECT_EQ(after.GetTextProperties().GetFont().GetHeight(), before.GetTextProperties().GetFont().GetHeight());
    EXPECT_EQ(after.GetTextProperties().GetFont().GetColor(), before.GetTextProperties().GetFont().GetColor());
}

TEST(DrawGeometry, StyleGeometriesUnderAnOverrideKeepBlueTextAndBoldFace) {
    // A blue bold inner style keeps blue text and weight 700. Any other inner style gets the
    // override's green at weight 400. No case ends italic, although the override and the element
    // are both italic.
    const struct {
        std::int32_t color;
        std::uint8_t style;
        const char* textColor;
        int weight;
    } cases[] = {
        {kBlue, fsBold, "TextColor 0xFF0000", 700},
        {kRed, fsBold | fsItalic, "TextColor 0x00FF00", 400},
        {kRed, 0, "TextColor 0x00FF00", 400},
    };
    for (const auto& c : cases) {
        auto inner = ComplexStyle(c.color);
        inner->GetTextProperties().GetFont().SetStyle(c.style);
        // The cell wraps a text geometry together with its own style inside the element's
        // geometry.
        auto cell = std::make_unique<TStyleGeometry>();
        cell->SetStyle(std::move(inner));
        cell->SetGeometry(Text("cell"));
        auto override = ComplexStyle(kGreen);
        override->GetTextProperties().GetFont().SetStyle(fsItalic);
        Painting p;
        p.painter->SetOverrideStyle(override.get());
        p.painter->SetHasOverrideStyle(true);
        auto own = ComplexStyle(kRed);
        own->GetTextProperties().GetFont().SetStyle(fsItalic);
        auto grid = Element(std::move(cell), std::move(own));
        p.Draw(grid);
        EXPECT_EQ(p.Last("TextColor"), c.textColor);
        EXPECT_EQ(p.canvas.GetFont().weight, c.weight);
        EXPECT_FALSE(p.canvas.GetFont().italic);
    }
}

TEST(DrawGeometry, StyleGeometryWithoutOverrideAppliesItsOwnStyle) {
    auto inner = std::make_unique<TStyleGeometry>();
    inner->SetStyle(LineStyle(kGreen, 2, 3));
    inner->SetGeometry(Shape<TPolyLineGeometry>({{0, 0, 0}, {1, 0, 0}}));
    auto element = Element(std::move(inner), LineStyle(kRed));
    Painting p;
    p.Draw(element);
    // One Pen call only: the inner style's green, width 2, type 3 (pattern 10,5). The element's
    // own red pen is never recorded.
    EXPECT_EQ(p.Only({"Pen"}), std::vector<std::string>{"Pen color=0x00FF00 width=2 style=user cap=flat pattern=10,5"});
}

// ---------------------------------------------------------------- modes and elements

TEST(DrawGeometry, RubberBandDrawsBlackAsWhiteWithXorAndNoTextPictureOrMarks) {
    // A black polygon with one connection point, a child text and a child picture without a style.
    auto group = Element(Shape<TPolygonGeometry>({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}), AreaStyle(0, 0, 0));
    group->GetConnectionPoints().Add(MakeCADPoint(1, 0));
    group->AddChild(Element(Text("hidden"), ComplexStyle(0)));
    auto picture = Frame<TImageGeometry>(0, 0, 1, 1);
    QImage pixels(2, 2, QImage::Format_RGB32);
    pixels.fill(Qt::black);
    picture->GetBitmap().SetImage(pixels);
    group->AddChild(Element(std::move(picture), nullptr));

    Painting p(dmRubberBand);
    p.Draw(group);
    // XOR raster mode is set before anything is drawn, as the very first call.
    EXPECT_EQ(p.canvas.GetRasterMode(), gdi::RasterMode::Xor);
    EXPECT_EQ(p.canvas.Calls().front(), "RasterMode xor");
    // Black shapes are drawn with white pens and brushes in rubber band mode.
    for (const std::string& call : p.Only({"Pen", "Brush"}))
        EXPECT_NE(call.find("color=0xFFFFFF"), std::string::npos) << call;
    // The polygon and the frames of text and picture, nothing else.
    EXPECT_EQ(p.Output().size(), 3u);
    // No text, no image and no connection-point crosses, which are drawn with LineTo.
    EXPECT_TRUE(p.Only({"DrawText", "DrawImage", "LineTo"}).empty());

    // The same group in normal mode shows its text, its image and the mark's two crosses, each
    // drawn with two LineTo calls.
    Painting normal;
    normal.Draw(group);
    EXPECT_EQ(normal.Only({"DrawText"}).size(), 1u);
    EXPECT_EQ(normal.Only({"DrawImage"}).size(), 1u);
    EXPECT_EQ(normal.Only({"LineTo"}).size(), 4u);
}

TEST(DrawGeometry, ChildrenThenLabelsThenConnectionPointMarks) {
    auto element = Element(Shape<TPolyLineGeometry>({{0, 0, 0}, {10, 0, 0}}), LineStyle(kRed));
    // 2.5 mm to the right is device x 210, the centre of the crosses below.
    element->GetConnectionPoints().Add(MakeCADPoint(2.5, 0));
    // The child is 1 mm up (device y 146) and the label 2 mm up (y 142), so each call is easy to
    // identify.
    element->AddChild(Element(Shape<TPolyLineGeometry>({{0, 1, 0}, {10, 0, 0}}), LineStyle(kGreen)));
    element->AddLabel(Element(Shape<TPolyLineGeometry>({{0, 2, 0}, {10, 0, 0}}), LineStyle(kBlue)));

    Painting p;
    p.Draw(element);
    // Order: the element, its children, its labels, then the mark. The mark is a white 2-pixel
    // cross spanning 207 to 213, then a 1-pixel cross of 0xFF0000 spanning 208 to 213.
    const std::vector<std::string> expected = {"Pen color=0x0000FF width=1 style=solid",
                                               "Polyline (200,150) (240,150)",
                                               "Pen color=0x00FF00 width=1 style=solid",
                                               "Polyline (200,146) (240,146)",
                                               "Pen color=0xFF0000 width=1 style=solid",
                                               "Polyline (200,142) (240,142)",
                                               "Pen color=0xFFFFFF width=2 style=solid",
                                               "MoveTo (207,147)",
                                               "LineTo (213,153)",
                                               "MoveTo (213,147)",
                                               "LineTo (207,153)",
                                               "Pen color=0xFF0000 width=1 style=solid",
                                               "MoveTo (208,148)",
                                               "LineTo (213,153)",
                                               "MoveTo (212,148)",
                                               "LineTo (207,153)"};
    EXPECT_EQ(p.canvas.Calls(), expected);

    // With marks off, both crosses disappear.
    p.painter->SetDrawConnectionPoints(false);
    p.Draw(element);
    EXPECT_TRUE(p.Only({"LineTo"}).empty());
}

// ---------------------------------------------------------------- element kinds

TEST(DrawGeometry, ConnectorsDrawTheirCrossingsInNormalModeOnly) {
    TConnectorElement connector;
    connector.SetGeometry(Shape<TPolyLineGeometry>({{0, 0, 0}, {10, 0, 0}}));
    connector.SetStyle(LineStyle(kRed));
    const char* path = "Polyline (200,150) (240,150)";
    {
        Painting p;
        // With no crossings, the path is drawn as it is.
        p.Draw(connector); // no crossings computed
        EXPECT_EQ(p.Output(), std::vector<std::string>{path});
    }

    // A hop of radius 1 over a crossing at X = 5.
    std::unique_ptr<TGeometry> before = Shape<TPolyLineGeometry>({{0, 0, 0}, {4, 0, 0}});
    // The hop starts at (4,0), goes via the offset (1,1) and ends at (6,0); its top at world (5,1)
    // is device (220,146).
    std::unique_ptr<TGeometry> hop = Shape<TArcGeometry>({{4, 0, 0}, {1, 1, 0}, {2, 0, 0}});
    // The path resumes at x 6 (device 224) and runs to x 10 (240).
    std::unique_ptr<TGeometry> after = Shape<TPolyLineGeometry>({{6, 0, 0}, {4, 0, 0}});
    connector.GetCrossings().Add(before);
    connector.GetCrossings().Add(hop);
    connector.GetCrossings().Add(after);
    // Only normal mode replaces the path by its crossings; rubber band and erase draw the plain
    // path.
    for (std::uint8_t mode : {dmNormal, dmRubberBand, dmErase}) {
        Painting p(mode);
        p.Draw(connector);
        const auto output = p.Output();
        if (mode == dmNormal) {
            ASSERT_EQ(output.size(), 3u);
            EXPECT_EQ(output[0], "Polyline (200,150) (216,150)");
            EXPECT_TRUE(StartsWith(output[1], "Polyline (216,150)")) << output[1];
            EXPECT_NE(output[1].find("(220,146)"), std::string::npos) << "the hop bulges upwards";
            EXPECT_EQ(output[2], "Polyline (224,150) (240,150)");
        } else {
            EXPECT_EQ(output, std::vector<std::string>{path}) << int(mode);
        }
    }
}

TEST(DrawGeometry, LabelsSocketsAndObjectsDrawThroughTheirGeometries) {
    auto owner = Element(Shape<TPolyLineGeometry>({{0, 0, 0}, {10, 0, 0}}), LineStyle(kRed));
    // A label with text R1 is drawn through its text geometry when the owner is drawn.
    auto label = std::make_unique<TLabelElement>();
    label->SetGeometry(Text("R1"));
    label->SetStyle(ComplexStyle(kGreen));
    owner->AddLabel(std::move(label));
    Painting p;
    p.Draw(owner);
    const auto texts = DrawnTexts(p.canvas.Calls());
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "R1");

    TConnectorSocketElement socket;
    // The socket's point at (5,0) is device (220,150). The disc spans 216 to 225 like the 1 mm
    // point, followed by the mark lines.
    static_cast<TPointGeometry*>(socket.GetGeometry())->GetPoints().Add(MakeCADPoint(5, 0));
    p.Draw(socket);
    EXPECT_EQ(p.Output(), (std::vector<std::string>{"Ellipse (216,146,225,155)", "LineTo (223,153)", "LineTo (217,153)",
                                                    "LineTo (223,153)", "LineTo (217,153)"}));

    TOLEElement object;
    auto& picture = static_cast<TImageGeometry&>(*object.GetGeometry());
    // Takes the frame corners of a 2 by 1 frame at the origin.
    picture.SetPointArray(Frame<TImageGeometry>(0, 0, 2, 1)->GetPointArray());
    QImage pixels(16, 8, QImage::Format_RGB32);
    pixels.fill(Qt::gray);
    picture.GetBitmap().SetImage(pixels);
    // At 0.25 mm per pixel, the 16 by 8 image covers 4 by 2 mm, which is 16 by 8 device pixels
    // centred as (-8,-4,8,4).
    picture.SetMatrix(ScaleMatrix(0.25, -0.25));
    p.Draw(object);
    // An OLE object is drawn with a null pen, so its frame leaves no outline.
    EXPECT_EQ(p.Last("Pen"), "Pen color=0x000000 width=1 style=null");
    EXPECT_EQ(p.Only({"DrawImage"}), std::vector<std::string>{"DrawImage 16x8 (-8,-4,8,4) alpha=255"});
}

// ---------------------------------------------------------------- texts

TEST(DrawGeometry, ThreeLineTextIsCentredAsABlockAndLineByLine) {
    auto style = ComplexStyle(kRed);
    style->GetTextProperties().SetHorizontalAlign(thaCenter);
    style->GetTextProperties().SetVerticalAlign(tvaMiddle);
    // Both "\r\n" and "\n" end a line, and the '\r' is not drawn.
    auto element = Element(Text("one\r\nwider line\nx"), std::move(style));
    Painting p;
    p.Draw(element);
    const auto texts = DrawnTexts(p.canvas.Calls());
    ASSERT_EQ(texts.size(), 3u);
    const int lineHeight = p.canvas.TextExtent("A").cy;
    EXPECT_EQ(texts[0].text, "one");
    EXPECT_EQ(texts[1].text, "wider line");
    EXPECT_EQ(texts[2].text, "x");
    for (int i = 0; i < 3; ++i) {
        // Each line is centred on x 200 to within one pixel, and its box is exactly as wide as its
        // text.
        EXPECT_NEAR((texts[i].box.left + texts[i].box.right) / 2.0, 200, 1) << i;
        EXPECT_EQ(texts[i].box.Width(), p.canvas.TextExtent(QString::fromStdString(texts[i].text)).cx);
        EXPECT_EQ(texts[i].box.top, texts[0].box.top + i * lineHeight);
    }
    // The three lines are stacked from the top; with the block's middle at 150 the block is
    // centred vertically.
    EXPECT_NEAR(texts[0].box.top + 1.5 * lineHeight, 150, 1);
    EXPECT_EQ(p.Last("TextColor"), "TextColor 0x0000FF");
}

TEST(DrawGeometry, TextAlignmentsPlaceTheBlockInItsBox) {
    // The box is (120, 130, 280, 170).
    const struct {
        std::uint8_t horizontal;
        std::uint8_t vertical;
        int left; // -1: the right edge is 280
        int top;  // -1: the bottom edge is 170
    } cases[] = {
        {thaLeft, tvaTop, 120, 130},
        {thaRight, tvaBottom, -1, -1},
        {7, 7, 120, 130}, // unknown values leave the text at the top left
    };
    // Text("Text") gives the box (120,130,280,170) named above.
    for (const auto& c : cases) {
        auto style = ComplexStyle(kRed);
        style->GetTextProperties().SetHorizontalAlign(static_cast<TTextHorizontalAlign>(c.horizontal));
        style->GetTextProperties().SetVerticalAlign(static_cast<TTextVerticalAlign>(c.vertical));
        auto element = Element(Text("Text"), std::move(style));
        Painting p;
        p.Draw(element);
        const auto texts = DrawnTexts(p.canvas.Calls());
        ASSERT_EQ(texts.size(), 1u);
        const int height = p.canvas.TextExtent("A").cy;
        // Right alignment puts the right edge at 280 and bottom alignment puts the bottom edge at
        // 170.
        EXPECT_EQ(texts[0].box.left, c.left >= 0 ? c.left : 280 - texts[0].box.Width());
        EXPECT_EQ(texts[0].box.top, c.top >= 0 ? c.top : 170 - height);
    }
}

TEST(DrawGeometry, TurnedTextRotatesEachLineAboutTheBoxCentre) {
    auto style = ComplexStyle(kRed);
    style->GetTextProperties().SetHorizontalAlign(thaLeft);
    style->GetTextProperties().SetVerticalAlign(tvaTop);
    auto element = Element(Text("ab\ncd"), std::move(style));
    element->SetAngle(90 * kDegree);
    Painting p;
    p.Draw(element);
    const auto texts = DrawnTexts(p.canvas.Calls());
    ASSERT_EQ(texts.size(), 2u);
    // 90 degrees is recorded as escapement 900.
    EXPECT_EQ(p.canvas.GetFont().escapement, 900);
    const int lineHeight = p.canvas.TextExtent("A").cy;
    // Unturned, line 1 starts at (120, 130): 80 left of and 20 above the centre (200, 150).
    EXPECT_EQ(texts[0].box.left, 200 - 20);
    // Turning the offset (-80,-20) a quarter turn gives (-20,+80) from the centre (200,150).
    EXPECT_EQ(texts[0].box.top, 150 + 80);
    // The second line, one line height below when unturned, moves one line height to the right
    // once turned.
    EXPECT_EQ(texts[1].box.left, 200 - 20 + lineHeight);
    EXPECT_EQ(texts[1].box.top, 150 + 80);
}

TEST(DrawGeometry, TextsAreTakenLiterallyAndSkippedWhenTooSmall) {
    auto style = ComplexStyle(kRed);
    auto element = Element(Text("A&B"), std::move(style));
    Painting p;
    p.Draw(element);
    const auto texts = DrawnTexts(p.canvas.Calls());
    ASSERT_EQ(texts.size(), 1u);
    // The ampersand is kept as written, and the box is the full extent of "A&B", so no character
    // is taken as a mnemonic marker.
    EXPECT_EQ(texts[0].text, "A&B");
    EXPECT_EQ(texts[0].box.Width(), p.canvas.TextExtent("A&B").cx);

    // -12 pixels at a scale of 0.04 rounds to 0, which is no size at all.
    p.viewPort.SetDisplayScale(0.04);
    p.Draw(element);
    // The painter records a font height of 0, and no DrawText follows.
    EXPECT_EQ(p.painter->GetFont().height, 0);
    EXPECT_TRUE(p.Only({"DrawText"}).empty());

    // Hidden or empty texts draw nothing either.
    p.viewPort.SetDisplayScale(1);
    // A hidden text draws nothing even at a normal scale.
    static_cast<TTextGeometry*>(element->GetGeometry())->SetVisible(false);
    p.Draw(element);
    EXPECT_TRUE(p.Only({"DrawText"}).empty());
    auto empty = Element(Text(""), ComplexStyle(kRed));
    p.Draw(empty);
    EXPECT_TRUE(p.Only({"DrawText"}).empty());
}

TEST(DrawGeometry, PenBrushAndFontReachTheCanvasOnlyWhenChanged) {
    auto first = Element(Text("a"), ComplexStyle(kRed));
    auto second = Element(Text("b"), ComplexStyle(kRed));
    Painting p;
    p.Draw(first);
    p.Draw(second);
    // The second element's style matches the first, so the pen, brush, font and colours already
    // selected are not sent again.
    EXPECT_TRUE(p.Only({"Pen", "Brush", "Font", "TextColor", "BkMode", "BkColor"}).empty());
}

} // namespace

namespace {

// The boxes of the recorded ellipses, filled rectangles and texts.
std::vector<gdi::Rect> RecordedBoxes(const std::vector<std::string>& calls) {
    std::vector<gdi::Rect> boxes;
    for (const std::string& call : calls) {
        gdi::Rect r;
        char name[32] = {};
        // %31s reads the call name up to the first space. Only the three box-shaped calls are
        // kept; polylines fail the four-integer parse anyway.
        if (std::sscanf(call.c_str(), "%31s (%d,%d,%d,%d)", name, &r.left, &r.top, &r.right, &r.bottom) == 5 &&
            (std::string(name) == "Ellipse" || std::string(name) == "FillRect" || std::string(name) == "DrawText"))
            boxes.push_back(r);
    }
    return boxes;
}

} // namespace

// Far beyond the device every coordinate sits at the ints' limits: the boxes
// and marks around it are clamped there, never wrapped round (the sanitizer
// build reports any overflow), on a recording canvas and on a real image.
TEST(DrawGeometry, ShapesAtTheDeviceLimitsAreClampedNotWrapped) {
    // 1e12 mm is 4e12 pixels at scale 1, far outside the int range.
    for (const double far : {1e12, -1e12}) {
        SCOPED_TRACE(far);
        std::vector<std::unique_ptr<TElement>> elements;
        elements.push_back(Element(Shape<TPointGeometry>({{far, far, 0}}), LineStyle(kRed)));
        // A radius of 0.5 mm is 2 pixels, which takes the filled-square path.
        elements.push_back(Element(Shape<TCircleGeometry>({{far, -far, 0}, {0.5, 0, 0}}), LineStyle(kRed)));
        // The radius vector (0.25,0.25) is about 0.35 mm, or 1.4 pixels, which takes the
        // single-pixel path.
        elements.push_back(Element(Shape<TCircleGeometry>({{-far, far, 0}, {0.25, 0.25, 0}}), LineStyle(kRed)));
        elements.push_back(Element(Frame<TTextGeometry>(far, far, 20, 5), ComplexStyle(kRed)));
        static_cast<TTextGeometry*>(elements.back()->GetGeometry())->SetText("far\nfarther");
        elements.push_back(Element(Shape<TPolyLineGeometry>({{0, 0, 0}, {1, 0, 0}}), LineStyle(kRed, 3)));
        // A connection point far away makes the mark's crosses reach the limits too.
        elements.back()->GetConnectionPoints().Add(MakeCADPoint(far, -far));

        Painting p;
        QImage device(400, 300, QImage::Format_RGB32);
        QImage bitmap(400, 300, QImage::Format_RGB32);
        // The same elements are also drawn into real images, where the clamped coordinates reach
        // actual raster code.
        auto onDevice = TDrawGeometry::CreateForDC(device, p.viewPort, dmNormal);
        // The bitmap's own canvas copies pixels and stamps; nothing is left out unseen.
        auto onBitmap = TDrawGeometry::CreateForBitmap(bitmap, p.viewPort, dmNormal);
        // With no visible area, far elements are not skipped before their coordinates are clamped.
        onBitmap->SetVisibleArea(std::nullopt);
        for (const auto& element : elements) {
            // Each recorded box must stay ordered; a wrapped coordinate would put left past right
            // or top past bottom.
            for (const gdi::Rect& box : RecordedBoxes(p.Draw(element))) {
                EXPECT_LE(box.left, box.right);
                EXPECT_LE(box.top, box.bottom);
            }
            onDevice->DrawElement(*element);
            onBitmap->DrawElement(*element);
        }
    }
}
