/*
 * Tests TCADViewPort, which maps world millimetres to device pixels and back. They cover the
 * resolution chosen at construction, both mappings under scale, rotation and centre, zooming,
 * panning and fitting a rectangle, lengths that do not change with rotation, half-to-even
 * rounding, and clamping to integer limits. ExpectedDevice gives an independent formula to compare
 * the port's matrices against. Mapping snapshots both matrices, so a test can check that a
 * rejected change left them exactly as they were.
 */
#include "view/render/CADViewPort.h"

#include "model/math/CADMath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <stdexcept>

using namespace zor;

namespace {

// Converts the test tables' rotation angles from degrees to radians before they reach SetRotation.
constexpr double kDegree = std::numbers::pi / 180;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();

// A 600 by 400 window, so the window centre falls at device (300, 200).
const gdi::Rect kWindow{0, 0, 600, 400};

// Both matrices, to see that a rolled-back change left the mapping alone.
std::array<double, 32> Mapping(const TCADViewPort& vp) {
    // Both 4 by 4 matrices are flattened row by row into one array, and the tests compare the
    // arrays with exact equality, so any change to a single matrix entry counts as a change.
    std::array<double, 32> all{};
    for (int i = 0; i < 16; ++i) {
        all[i] = vp.GetWorldToDeviceMatrix().M[i / 4][i % 4];
        all[16 + i] = vp.GetDeviceToWorldMatrix().M[i / 4][i % 4];
    }
    return all;
}

TCADPoint WindowCenter(const gdi::Rect& r) {
    // Integer division truncates: the window {18, 18, 801, 333} has its centre at (409, 175), not
    // (409.5, 175.5).
    return MakeCADPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// Where a world point should land: the world is flipped (Y up to Y down),
// turned by the view's rotation (counter-clockwise as seen on screen) and
// scaled about the world point under the window centre.
TCADPoint ExpectedDevice(const TCADPoint& p, const TCADPoint& center, double pixelsPerMm, double rotation,
                         const gdi::Rect& window) {
    // For a quarter turn centred on (50, 60), the point (60, 60) gives u = 10, v = 0 and t =
    // -pi/2, so it lands at (300 + 4 * 0, 200 + 4 * (-10)) = (300, 160), matching the rotation
    // test below.
    const double u = p.X - center.X;
    const double v = -(p.Y - center.Y);
    const double t = -rotation;
    const TCADPoint wc = WindowCenter(window);
    return MakeCADPoint(wc.X + pixelsPerMm * (u * std::cos(t) - v * std::sin(t)),
                        wc.Y + pixelsPerMm * (u * std::sin(t) + v * std::cos(t)));
}

void ExpectNear(const TCADPoint& actual, const TCADPoint& expected, double tolerance, const char* what) {
    EXPECT_NEAR(actual.X, expected.X, tolerance) << what;
    EXPECT_NEAR(actual.Y, expected.Y, tolerance) << what;
}

TEST(CADViewPort, CreationResolution) {
    struct Case {
        bool useDeviceResolution;
        int pixelsPerInch;
        double pixelsPerMm;
    };
    // Without device resolution the port always uses 4 pixels per millimetre, whatever the pixels
    // per inch. With it, the count is pixels per inch over 25.4, and 0 falls back to 96.
    const Case cases[] = {
        {false, 96, 4.0},        {false, 600, 4.0},    {false, 0, 4.0},
        {true, 600, 600 / 25.4}, {true, 0, 96 / 25.4}, {true, 1200, 1200 / 25.4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.useDeviceResolution << " " << c.pixelsPerInch);
        const TCADViewPort vp(kWindow, c.useDeviceResolution, c.pixelsPerInch);
        EXPECT_TRUE(vp.IsValid());
        EXPECT_FALSE(vp.IsPrinting());
        EXPECT_EQ(vp.GetDisplayScale(), 1.0);
        EXPECT_EQ(vp.GetRotation(), 0.0);
        EXPECT_EQ(vp.GetWindowHeight(), 400);
        EXPECT_NEAR(vp.GetDisplayZoom(), 1 / c.pixelsPerMm, 1e-15);
        // Fresh: (x, y) goes to (k x, -k (y + H)).
        for (const TCADPoint& p : {MakeCADPoint(0, 0), MakeCADPoint(12.5, -3), MakeCADPoint(-100, 250)}) {
            // With k = 4, the point (12.5, -3) goes to (50, -4 * 397) = (50, -1588).
            const TCADPoint d = vp.WorldToDevice(p.X, p.Y, 0);
            EXPECT_NEAR(d.X, c.pixelsPerMm * p.X, 1e-9);
            EXPECT_NEAR(d.Y, -c.pixelsPerMm * (p.Y + 400), 1e-9);
        }
    }
    // A negative pixels-per-inch value is refused by throwing std::invalid_argument rather than
    // producing a port.
    EXPECT_THROW(TCADViewPort(kWindow, true, -1), std::invalid_argument);
}

struct MappingCase {
    const char* name;
    gdi::Rect window;
    double scale;
    double rotationDegrees;
    TCADPoint center;
};

// The last case gives the rectangle with top greater than bottom, to check that an inverted window
// still maps both ways.
const MappingCase kMappings[] = {
    {"plain", {0, 0, 600, 400}, 1, 0, {0, 0, 0}},
    {"half scale, off-centre", {0, 0, 600, 400}, 0.5, 0, {148.5, 105, 0}},
    {"rulers and odd size", {18, 18, 801, 333}, 2.5, 0, {-40, 70.25, 0}},
    {"quarter turn", {0, 0, 600, 400}, 1, 90, {10, 20, 0}},
    {"thirty degrees, zoomed in", {18, 18, 600, 400}, 7.75, 30, {297, 210, 0}},
    {"half turn, zoomed out", {0, 0, 1000, 700}, 0.05, 180, {-1000, 5000, 0}},
    {"negative angle", {0, 0, 640, 480}, 1.25, -45, {3, -3, 0}},
    {"top below bottom", {0, 400, 600, 0}, 1, 0, {5, 5, 0}},
};

TEST(CADViewPort, MapsBothWays) {
    for (const MappingCase& c : kMappings) {
        SCOPED_TRACE(c.name);
        TCADViewPort vp(c.window, false, 96);
        vp.SetDisplayScale(c.scale);
        vp.SetRotation(c.rotationDegrees * kDegree);
        vp.SetCenter(c.center);
        ASSERT_TRUE(vp.IsValid());
        EXPECT_EQ(vp.GetDisplayScale(), c.scale);
        ExpectNear(vp.GetCenter(), c.center, 1e-9, "centre");

        // The port is built without device resolution, so it runs at 4 pixels per millimetre, and
        // the display scale multiplies that.
        const double k = 4 * c.scale;
        for (const TCADPoint& offset :
             {MakeCADPoint(0, 0), MakeCADPoint(10, 0), MakeCADPoint(0, 10), MakeCADPoint(-33.3, 71.1)}) {
            const TCADPoint p = PointAdd(c.center, offset);
            const TCADPoint expected = ExpectedDevice(p, c.center, k, c.rotationDegrees * kDegree, c.window);
            const TCADPoint d = vp.WorldToDevice(p.X, p.Y, 0);
            ExpectNear(d, expected, 1e-9, "world to device");
            ExpectNear(vp.DeviceToWorld(d.X, d.Y), p, 1e-9, "device to world");
            EXPECT_EQ(vp.DeviceToWorld(d.X, d.Y).Z, 0.0);

            // WorldToWindow rounds to the nearest whole pixel, so it never lands more than half a
            // pixel from the exact device point.
            const TPoint w = vp.WorldToWindow(p);
            EXPECT_LE(std::fabs(w.X - expected.X), 0.5 + 1e-9);
            EXPECT_LE(std::fabs(w.Y - expected.Y), 0.5 + 1e-9);
        }
        // Whole pixels survive the trip through the world.
        for (const TPoint& q : {TPoint{0, 0}, TPoint{17, 311}, TPoint{-250, 1000}, TPoint{599, 399}}) {
            // The round trip holds even for pixels outside the window, such as (-250, 1000), and
            // at every rotation in the table.
            const TPoint back = vp.WorldToWindow(vp.WindowToWorld(q));
            EXPECT_EQ(back.X, q.X);
            EXPECT_EQ(back.Y, q.Y);
        }
    }
}

TEST(CADViewPort, ScaleLimitsRollBack) {
    using Range = TCADViewPort::ZoomRange;
    struct Case {
        double scale;
        bool kept;
        Range range = Range::Window;
    };
    // In the window range the bounds 0.01 and 50 are themselves rejected, as are 0, NaN and
    // infinity. The picture range only rejects values that are not positive and finite. A rejected
    // scale leaves the scale at 1 and both matrices bit for bit as they were.
    const Case cases[] = {{49.9, true},
                          {0.011, true},
                          {50, false},
                          {0.01, false},
                          {1000, false},
                          {0, false},
                          {kNaN, false},
                          {kInf, false},
                          // A picture's port fits large extents into small pictures
                          // and tiny ones into large pictures.
                          {0.01, true, Range::Picture},
                          {1e-4, true, Range::Picture},
                          {50, true, Range::Picture},
                          {1000, true, Range::Picture},
                          {kInf, false, Range::Picture},
                          {0, false, Range::Picture},
                          {kNaN, false, Range::Picture}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << (c.range == Range::Picture ? " picture" : " window"));
        TCADViewPort vp(kWindow, false, 96, c.range);
        vp.SetCenter(MakeCADPoint(40, 30));
        const auto before = Mapping(vp);
        vp.SetDisplayScale(c.scale);
        EXPECT_TRUE(vp.IsValid());
        if (c.kept) {
            EXPECT_EQ(vp.GetDisplayScale(), c.scale);
            ExpectNear(vp.GetCenter(), MakeCADPoint(40, 30), 1e-9, "centre");
        } else {
            EXPECT_EQ(vp.GetDisplayScale(), 1.0);
            EXPECT_EQ(Mapping(vp), before);
        }
    }
}

TEST(CADViewPort, ZoomByAboutTheCentre) {
    struct Case {
        double start;
        bool zoomOut;
        double factor;
        bool result;
        double scale;
    };
    // Zooming in multiplies the scale by the factor and zooming out divides it: 1 out by 2 gives
    // 0.5. From 40, zooming in by 2 would reach 80, and from 0.02, zooming out by 4 would reach
    // 0.005; both leave the window range, so they return false and change nothing. A factor of 0
    // or NaN is refused the same way.
    const Case cases[] = {
        {1, false, 2, true, 2},       {1, true, 2, true, 0.5}, {0.5, false, 1.5, true, 0.75}, {40, false, 2, false, 40},
        {0.02, true, 4, false, 0.02}, {1, true, 0, false, 1},  {1, false, kNaN, false, 1},
    };
    const TCADPoint center = MakeCADPoint(120, -35);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << (c.zoomOut ? " out by " : " in by ") << c.factor);
        TCADViewPort vp({18, 18, 600, 400}, false, 96);
        vp.SetRotation(30 * kDegree);
        vp.SetDisplayScale(c.start);
        vp.SetCenter(center);
        const auto before = Mapping(vp);
        EXPECT_EQ(vp.ZoomBy(c.zoomOut, c.factor), c.result);
        EXPECT_EQ(vp.GetDisplayScale(), c.scale);
        EXPECT_TRUE(vp.IsValid());
        if (!c.result) {
            EXPECT_EQ(Mapping(vp), before);
        }
        // The centre holds whether the zoom was taken or refused.
        ExpectNear(vp.GetCenter(), center, 1e-9, "centre");
        // Distances from the centre grow with the scale.
        const TCADPoint p = PointAdd(center, MakeCADPoint(10, 5));
        ExpectNear(vp.WorldToDevice(p.X, p.Y, 0),
                   ExpectedDevice(p, center, 4 * c.scale, 30 * kDegree, {18, 18, 600, 400}), 1e-9, "offset point");
    }
}

TEST(CADViewPort, RotationKeepsCentreAndIgnoresTheSameAngle) {
    TCADViewPort vp(kWindow, false, 96);
    vp.SetCenter(MakeCADPoint(50, 60));
    vp.SetRotation(90 * kDegree);
    EXPECT_EQ(vp.GetRotation(), 90 * kDegree);
    ExpectNear(vp.GetCenter(), MakeCADPoint(50, 60), 1e-9, "centre");
    // A quarter turn counter-clockwise: the world X axis points up the screen.
    ExpectNear(vp.WorldToDevice(60, 60, 0), MakeCADPoint(300, 200 - 40), 1e-9, "x axis");

    const auto before = Mapping(vp);
    // Setting the angle the port already has leaves both matrices exactly as they were.
    vp.SetRotation(90 * kDegree);
    EXPECT_EQ(Mapping(vp), before);

    // A negative zero angle is stored as positive zero.
    vp.SetRotation(-0.0);
    EXPECT_EQ(vp.GetRotation(), 0.0);
    EXPECT_FALSE(std::signbit(vp.GetRotation()));
    // With no turn, the offset (10, 0) from the centre moves 40 pixels right of (300, 200).
    ExpectNear(vp.WorldToDevice(60, 60, 0), MakeCADPoint(340, 200), 1e-9, "back to no turn");

    // With the rotation already 0, a NaN angle still reads 0 afterwards and the port stays valid.
    vp.SetRotation(kNaN);
    EXPECT_EQ(vp.GetRotation(), 0.0);
    EXPECT_TRUE(vp.IsValid());
}

TEST(CADViewPort, PanAndWindowChanges) {
    TCADViewPort vp(kWindow, false, 96);
    vp.SetCenter(MakeCADPoint(10, 10));
    // Pan adds the offsets to the world centre: (10, 10) plus (15, -5) gives (25, 5).
    EXPECT_TRUE(vp.Pan(15, -5));
    ExpectNear(vp.GetCenter(), MakeCADPoint(25, 5), 1e-9, "panned");

    const auto before = Mapping(vp);
    // Non-finite pans return false, and a NaN centre is ignored; all three leave the mapping
    // unchanged.
    EXPECT_FALSE(vp.Pan(kInf, 0));
    EXPECT_FALSE(vp.Pan(0, kNaN));
    EXPECT_EQ(Mapping(vp), before);
    vp.SetCenter(MakeCADPoint(kNaN, 0));
    EXPECT_EQ(Mapping(vp), before);

    // A resize keeps the world centre under the new window centre.
    const gdi::Rect resized{18, 18, 1025, 768};
    vp.SetWindowRect(resized);
    EXPECT_EQ(vp.GetWindowRect(), resized);
    // The new height is 768 - 18 = 750.
    EXPECT_EQ(vp.GetWindowHeight(), 750);
    ExpectNear(vp.GetCenter(), MakeCADPoint(25, 5), 1e-9, "after resize");
    // The new window centre is (521, 393) by integer division, and the old world centre now maps
    // there.
    ExpectNear(vp.WorldToDevice(25, 5, 0), WindowCenter(resized), 1e-9, "centre pixel");
}

TEST(CADViewPort, ZoomToWindowFitsTheRectangle) {
    struct Case {
        const char* name;
        gdi::Rect window;
        double rotationDegrees;
        TCADPoint center;
        double width;
        double height;
        double scale;
    };
    // The scale is the usable side over the rectangle's side, divided by 4. Usable width is the
    // window width minus 2; usable height is the full height. The tighter ratio wins. With rulers,
    // 580 / 220 = 2.64 and 382 / 307 = 1.24, so the height decides. A quarter turn pits 580
    // against 307 and 382 against 220, so the 220 side decides. At 45 degrees the bounding box of
    // a 100 by 100 square is 141.4 on each side.
    const Case cases[] = {
        {"height 0 fits the width alone", {0, 0, 600, 400}, 0, {100, 50, 0}, 100, 0, (598.0 / 100) / 4},
        {"page with rulers", {18, 18, 600, 400}, 0, {110, 153.5, 0}, 220, 307, (382.0 / 307) / 4},
        {"wide rectangle", {0, 0, 600, 400}, 0, {-20, 0, 0}, 900, 100, (598.0 / 900) / 4},
        {"quarter turn swaps the sides", {18, 18, 600, 400}, 90, {110, 153.5, 0}, 220, 307, (382.0 / 220) / 4},
        {"rotated bounding box", {0, 0, 600, 400}, 45, {0, 0, 0}, 100, 100, (400 / (100 * std::numbers::sqrt2)) / 4},
        {"given from the far corner", {18, 18, 600, 400}, 0, {110, 153.5, 0}, -220, -307, (382.0 / 307) / 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCADViewPort vp(c.window, false, 96);
        vp.SetRotation(c.rotationDegrees * kDegree);
        vp.ZoomToWindow(c.center, c.width, c.height);
        ASSERT_TRUE(vp.IsValid());
        EXPECT_NEAR(vp.GetDisplayScale(), c.scale, 1e-12);
        ExpectNear(vp.GetCenter(), c.center, 1e-9, "centre");

        // The corners land inside the window, and the tighter side spans it.
        const double w = std::max(std::fabs(c.width), 1.0) / 2;
        const double h = std::max(std::fabs(c.height), 1.0) / 2;
        double minX = kInf, maxX = -kInf, minY = kInf, maxY = -kInf;
        for (const TCADPoint& corner :
             {MakeCADPoint(-w, -h), MakeCADPoint(w, -h), MakeCADPoint(w, h), MakeCADPoint(-w, h)}) {
            const TCADPoint d = vp.WorldToDevice(c.center.X + corner.X, c.center.Y + corner.Y, 0);
            minX = std::min(minX, d.X);
            maxX = std::max(maxX, d.X);
            minY = std::min(minY, d.Y);
            maxY = std::max(maxY, d.Y);
        }
        // The 2 pixels taken from the width match the usable width in the expected scales above.
        const double windowWidth = c.window.Width() - 2;
        const double windowHeight = c.window.Height();
        EXPECT_LE(maxX - minX, windowWidth + 1e-9);
        EXPECT_LE(maxY - minY, windowHeight + 1e-9);
        // At least one side must fill its usable length exactly; otherwise the fit would not be
        // the tightest one possible.
        EXPECT_TRUE(std::fabs(maxX - minX - windowWidth) < 1e-9 || std::fabs(maxY - minY - windowHeight) < 1e-9);
        EXPECT_GE(minX, c.window.left - 1e-9);
        EXPECT_LE(maxX, c.window.right + 1e-9);
        EXPECT_GE(minY, c.window.top - 1e-9);
        EXPECT_LE(maxY, c.window.bottom + 1e-9);
    }
}

TEST(CADViewPort, ZoomToWindowRollsBackAnUnusableFit) {
    struct Case {
        const char* name;
        gdi::Rect window;
        double width;
        double height;
    };
    // A 2-pixel window leaves no usable width, and a height of 0 leaves no usable height. A 1e-6
    // rectangle would need a scale far above the window limit of 50. NaN and infinite sizes give
    // no finite scale. In each case the fit is undone.
    const Case cases[] = {
        {"window too narrow", {0, 0, 2, 400}, 100, 100},  {"window without height", {0, 0, 600, 0}, 100, 100},
        {"tiny rectangle", {0, 0, 600, 400}, 1e-6, 1e-6}, {"NaN width", {0, 0, 600, 400}, kNaN, 100},
        {"infinite height", {0, 0, 600, 400}, 100, kInf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCADViewPort vp(c.window, false, 96);
        vp.SetCenter(MakeCADPoint(7, 8));
        const auto before = Mapping(vp);
        vp.ZoomToWindow(MakeCADPoint(0, 0), c.width, c.height);
        EXPECT_EQ(vp.GetDisplayScale(), 1.0);
        EXPECT_EQ(Mapping(vp), before);
    }
}

// Grips, capture apertures and picture sizes are lengths in pixels: they must
// not shrink when the view is turned.
TEST(CADViewPort, LengthsHoldAtEveryRotation) {
    struct Case {
        double scale;
        double rotationDegrees;
        int pixels;
        double millimetres;
    };
    // PixelsToWorld divides by 4 times the scale: 10 / 2 = 5 and 100 / 8 = 12.5. A negative pixel
    // count gives a positive length, so -8 gives 2. WorldToPixels returns the absolute pixel count
    // for either sign, at every angle.
    const Case cases[] = {
        {0.5, 0, 10, 5}, {0.5, 90, 10, 5},    {0.5, 30, 10, 5}, {0.5, -135, 10, 5},
        {1, 90, 4, 1},   {2, 180, 100, 12.5}, {1, 0, -8, 2},    {1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << " at " << c.rotationDegrees << " degrees");
        TCADViewPort vp(kWindow, false, 96);
        vp.SetDisplayScale(c.scale);
        vp.SetRotation(c.rotationDegrees * kDegree);
        vp.SetCenter(MakeCADPoint(33, 44));
        EXPECT_NEAR(vp.PixelsToWorld(c.pixels), c.millimetres, 1e-9);
        EXPECT_EQ(vp.WorldToPixels(c.millimetres), std::abs(c.pixels));
        EXPECT_EQ(vp.WorldToPixels(-c.millimetres), std::abs(c.pixels));
    }
}

TEST(CADViewPort, RoundsHalvesToEven) {
    // No window height, so Y is just -4 y.
    const TCADViewPort vp({0, 0, 100, 0}, false, 96);
    struct Case {
        double world;
        std::int32_t pixel;
    };
    // At 4 pixels per millimetre, 0.625 gives 2.5, which rounds to 2. Likewise 0.875 gives 3.5,
    // rounding to 4; 0.375 gives 1.5, rounding to 2; and 0.125 gives 0.5, rounding to 0. The Y
    // check negates the world value so that the flip yields the same pixel.
    const Case cases[] = {{0.625, 2}, {0.875, 4}, {-0.625, -2}, {-0.875, -4}, {0.375, 2}, {0.125, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.world);
        EXPECT_EQ(vp.WorldToWindow(MakeCADPoint(c.world, 0)).X, c.pixel);
        EXPECT_EQ(vp.WorldToWindow(MakeCADPoint(0, -c.world)).Y, c.pixel);
        EXPECT_EQ(vp.WorldToPixels(c.world), std::abs(c.pixel));
    }
}

TEST(CADViewPort, FarAwayValuesAreClamped) {
    TCADViewPort vp(kWindow, false, 96);
    struct Case {
        TCADPoint world;
        TPoint pixel;
    };
    // Out-of-range coordinates saturate at the 32-bit limits, with Y flipped, so a large negative
    // world Y gives the maximum. In the 3e9 case, y = 0 still maps to -4 * 400 = -1600, as in a
    // fresh port. NaN maps to 0.
    const Case cases[] = {
        {{1e300, -1e300, 0}, {kIntMax, kIntMax}},
        {{-1e300, 1e300, 0}, {kIntMin, kIntMin}},
        {{3e9, 0, 0}, {kIntMax, -1600}},
        {{kNaN, kNaN, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.world.X << ", " << c.world.Y);
        const TPoint p = vp.WorldToWindow(c.world);
        EXPECT_EQ(p.X, c.pixel.X);
        EXPECT_EQ(p.Y, c.pixel.Y);
    }
    // WorldToPixels returns a 64-bit count that saturates for huge and infinite lengths and gives
    // 0 for NaN.
    EXPECT_EQ(vp.WorldToPixels(1e300), 9223372036854774784LL);
    EXPECT_EQ(vp.WorldToPixels(kInf), 9223372036854774784LL);
    EXPECT_EQ(vp.WorldToPixels(kNaN), 0);
    EXPECT_NEAR(vp.PixelsToWorld(kIntMax), kIntMax / 4.0, 1e-3);

    // A view panned far away still maps the origin to a clamped pixel.
    ASSERT_TRUE(vp.Pan(1e15, 1e15));
    const TPoint origin = vp.WorldToWindow(MakeCADPoint(0, 0));
    EXPECT_EQ(origin.X, kIntMin);
    EXPECT_EQ(origin.Y, kIntMax);

    // The widest window: its height and centre need more than 32 bits on the way.
    TCADViewPort wide({kIntMin, kIntMin, kIntMax, kIntMax}, false, 96);
    // A height of kIntMax - kIntMin does not fit in 32 bits, so it is reported as 4294967295.
    EXPECT_EQ(wide.GetWindowHeight(), 4294967295LL);
    const TCADPoint c = wide.GetCenter();
    const TPoint back = wide.WorldToWindow(c);
    EXPECT_EQ(back.X, 0);
    EXPECT_EQ(back.Y, 0);
}

} // namespace
