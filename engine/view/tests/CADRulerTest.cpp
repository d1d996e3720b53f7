// The rulers' ticks, labels and marker, read from a recording canvas.

#include "view/CADRuler.h"

#include "support/RecordedCalls.h"

#include "gdi/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <string>
#include <vector>

using namespace zor;
using namespace zor::test;

namespace {

// Paint splits the recorded calls at the first call selecting this pen: ticks and labels come
// before it, the marker after it. If the pen is never selected, the marker list is empty.
const std::string kMarkerPen = "Pen color=0x000000 width=1 style=dot";

struct Painted {
    std::vector<Segment> ticks;
    std::vector<Label> labels;
    std::vector<Segment> marker;
};

struct Ruler {
    explicit Ruler(int width = 200, int height = 18, bool vertical = false) {
        ruler.resize(width, height);
        ruler.SetVertical(vertical);
    }

    // Clearing the calls first means each Paint sees only the calls of its own painting.
    Painted Paint() {
        canvas.ClearCalls();
        ruler.Paint(canvas);
        const std::vector<std::string>& calls = canvas.Calls();
        // std::find returns the end when the pen is missing, so every call then counts as ticks
        // and labels.
        const auto marker = std::find(calls.begin(), calls.end(), kMarkerPen);
        const std::vector<std::string> before(calls.begin(), marker);
        const std::vector<std::string> after(marker, calls.end());
        return {Segments(before), Labels(before), Segments(after)};
    }

    TCADRuler ruler;
    gdi::RecordingCanvas canvas;
};

TEST(Ruler, Defaults) {
    TCADRuler ruler;
    EXPECT_EQ(ruler.width(), 200);
    EXPECT_EQ(ruler.height(), 18);
    EXPECT_EQ(ruler.GetScale(), 1.0);
    EXPECT_EQ(ruler.GetUnits(), ruCM);
    EXPECT_EQ(ruler.GetMinUnits(), 1.0);
    EXPECT_FALSE(ruler.IsVertical());
}

TEST(Ruler, HorizontalTicksAndLabelsAtScalesAndOffsets) {
    // A 200 x 18 ruler: full ticks 18 long, middle ones 7, small ones 5.
    struct Case {
        // step is the GetMinUnits value expected after painting, ticks is the number of tick
        // segments, first and second are the first two ticks, and labels lists the leading labels
        // to compare.
        const char* name;
        double scale, offset;
        int start;
        TCADRulerUnits units;
        double step;
        std::size_t ticks;
        Segment first, second;
        std::vector<Label> labels;
    } cases[] = {
        {"millimetres at scale 1",
         1,
         0,
         0,
         ruCM,
         1,
         50,
         {0, 0, 0, 18},
         {4, 13, 4, 18},
         {{2, 1, "0"}, {42, 1, "10"}, {82, 1, "20"}, {122, 1, "30"}, {162, 1, "40"}}},
        {"scale 0.5 ticks every 2, labels every 20",
         0.5,
         0,
         0,
         ruCM,
         2,
         50,
         {0, 0, 0, 18},
         {4, 13, 4, 18},
         {{2, 1, "0"}, {42, 1, "20"}, {82, 1, "40"}, {122, 1, "60"}, {162, 1, "80"}}},
        {"scale 2 ticks every 0.5, labels every 5",
         2,
         0,
         0,
         ruCM,
         0.5,
         50,
         {0, 0, 0, 18},
         {4, 13, 4, 18},
         {{2, 1, "0"}, {42, 1, "5"}, {82, 1, "10"}, {122, 1, "15"}, {162, 1, "20"}}},
        {"positive offset starts at its whole part",
         1,
         13.7,
         0,
         ruCM,
         1,
         51,
         {-3, 13, -3, 18},
         {1, 13, 1, 18},
         {{27, 1, "20"}, {67, 1, "30"}, {107, 1, "40"}, {147, 1, "50"}, {187, 1, "60"}}},
        {"negative offset",
         1,
         -7.3,
         0,
         ruCM,
         1,
         50,
         {1, 13, 1, 18},
         {5, 13, 5, 18},
         {{31, 1, "0"}, {71, 1, "10"}, {111, 1, "20"}, {151, 1, "30"}, {191, 1, "40"}}},
        {"start shifts the ruler's pixel 0",
         1,
         0,
         18,
         ruCM,
         1,
         59,
         {-18, 0, -18, 18},
         {-14, 13, -14, 18},
         {{-16, 1, "0"}, {24, 1, "10"}, {64, 1, "20"}, {104, 1, "30"}, {144, 1, "40"}, {184, 1, "50"}}},
        {"inches",
         1,
         0,
         0,
         ruInch,
         1,
         21,
         {0, 0, 0, 18},
         {10, 13, 10, 18},
         {{2, 1, "0"}, {98, 1, "10"}, {194, 1, "20"}}},
        {"pixels have no small ticks",
         1,
         0,
         0,
         ruPixel,
         1,
         40,
         {0, 0, 0, 18},
         {5, 11, 5, 18},
         {{2, 1, "0"}, {12, 1, "10"}, {22, 1, "20"}}},
        {"quarter steps", 10, 0, 0, ruCM, 0.25, 20, {0, 0, 0, 18}, {10, 13, 10, 18}, {{2, 1, "0"}, {102, 1, "2"}}},
    };
    // Worked example, offset 13.7 in centimetres: a step is 4 pixels. The first tick is at whole
    // unit 13, at (13 - 13.7) * 4 = -2.8, rounded to -3. Label 20 sits at (20 - 13.7) * 4 = 25.2,
    // rounded to 25, and the text starts 2 pixels right of it, at 27. For inches, ticks come every
    // 9.6 pixels, so label 10 is at 96 + 2 = 98.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ruler r;
        r.ruler.SetScale(c.scale);
        r.ruler.SetOffset(c.offset);
        r.ruler.SetStart(c.start);
        r.ruler.SetUnits(c.units);
        const Painted painted = r.Paint();
        // Painting chooses the step, so GetMinUnits is checked only after Paint.
        EXPECT_EQ(r.ruler.GetMinUnits(), c.step);
        ASSERT_EQ(painted.ticks.size(), c.ticks);
        EXPECT_EQ(painted.ticks[0], c.first);
        EXPECT_EQ(painted.ticks[1], c.second);
        // Only as many painted labels as the case lists are compared, so a case need not list them
        // all; if fewer are painted, the check fails.
        const std::vector<Label> labels(painted.labels.begin(),
                                        painted.labels.begin() + std::min(painted.labels.size(), c.labels.size()));
        EXPECT_EQ(labels, c.labels);
    }
}

TEST(Ruler, LongRulerTicksDoNotDrift) {
    // Steps of 0.1 at 100 pixels per unit over 5000 pixels: 500 ticks exactly
    // 10 pixels apart, a label on every whole unit.
    Ruler r(5000, 18);
    r.ruler.SetScale(25);
    const Painted painted = r.Paint();
    // Scale 25 gives 100 pixels per centimetre, so the step drops to 0.1.
    EXPECT_EQ(r.ruler.GetMinUnits(), 0.1);
    ASSERT_EQ(painted.ticks.size(), 500u);
    for (std::size_t i = 0; i < painted.ticks.size(); ++i)
        ASSERT_EQ(painted.ticks[i].x1, int(i) * 10) << i;
    ASSERT_EQ(painted.labels.size(), 50u);
    EXPECT_EQ(painted.labels.back(), (Label{4902, 1, "49"}));
    // Tick 495 is the half unit 49.5, a middle tick 7 pixels long.
    EXPECT_EQ(painted.ticks[495], (Segment{4950, 11, 4950, 18}));
}

TEST(Ruler, VerticalRulerCountsUpwardsWithTurnedLabels) {
    Ruler r(18, 200, true);
    r.ruler.SetPosition(10);
    const Painted painted = r.Paint();
    const std::vector<std::string>& calls = r.canvas.Calls();
    // The frame reaches one pixel past each end along the ruler's length.
    EXPECT_EQ(StartingWith(calls, "Rectangle"), std::vector<std::string>{"Rectangle (0,-1,18,201)"});
    ASSERT_EQ(StartingWith(calls, "Font").size(), 1u);
    // An escapement of 900, in tenths of a degree, turns the label text by 90 degrees.
    EXPECT_NE(StartingWith(calls, "Font")[0].find("escapement=900"), std::string::npos);

    ASSERT_EQ(painted.ticks.size(), 50u);
    // Ticks run across the ruler, and values grow upwards from the bottom edge at y 200: each step
    // is 4 pixels, and y 180 carries the middle tick at 5.
    EXPECT_EQ(painted.ticks[0], (Segment{0, 200, 18, 200}));
    EXPECT_EQ(painted.ticks[1], (Segment{13, 196, 18, 196}));
    EXPECT_EQ(painted.ticks[5], (Segment{11, 180, 18, 180}));
    ASSERT_EQ(painted.labels.size(), 5u);
    // Below its tick at y 160, reading upwards from the text's width further down.
    const int width = r.canvas.TextExtent("10").cx;
    EXPECT_GT(width, 0);
    // The tick for 10 is at y 200 - 40 = 160. Turned text runs upwards from its starting point, so
    // the label starts 2 pixels below the tick, plus the text's width.
    EXPECT_EQ(painted.labels[1], (Label{0, 162 + width, "10"}));
    // Position 10 puts the marker on the same line as the tick for 10.
    EXPECT_EQ(painted.marker, std::vector<Segment>{(Segment{0, 160, 18, 160})});
}

TEST(Ruler, MarkerFollowsPositionPastTheStart) {
    Ruler r;
    r.ruler.SetStart(18);
    r.ruler.SetPosition(10);
    const Painted painted = r.Paint();
    EXPECT_EQ(StartingWith(r.canvas.Calls(), "Rectangle"), std::vector<std::string>{"Rectangle (-1,0,201,18)"});
    // The marker sits at position 10 * 4 = 40, less the start of 18, which gives 22.
    EXPECT_EQ(painted.marker, std::vector<Segment>{(Segment{22, 0, 22, 18})});
}

TEST(Ruler, UnusableScalesAndOffsetsEndAndKeepTheStep) {
    Ruler r;
    r.ruler.SetScale(2);
    r.Paint();
    // The first paint fixes the step at 0.5; later paints with unusable values must leave it
    // there.
    EXPECT_EQ(r.ruler.GetMinUnits(), 0.5);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double scale, offset;
        bool ticks;
    } cases[] = {
        {0, 0, false},     {-1, 0, false},   {-0.5, 3, false},   {nan, 0, false},  {inf, 0, false},
        {60, 0, true}, // n above 5000: the step stays
        {1e-12, 0, false}, {1e300, 0, true}, {60, 1e300, false}, {60, nan, false}, {60, -inf, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.scale) + " at " + std::to_string(c.offset));
        r.ruler.SetScale(c.scale);
        r.ruler.SetOffset(c.offset);
        const auto before = std::chrono::steady_clock::now();
        const Painted painted = r.Paint();
        // Each paint must end quickly, even for scales that would otherwise give huge numbers of
        // ticks.
        EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2));
        EXPECT_EQ(!painted.ticks.empty(), c.ticks);
        EXPECT_LE(painted.ticks.size(), 100000u);
        // Whatever happens to the ticks, the marker is still drawn exactly once.
        EXPECT_EQ(painted.marker.size(), 1u);
        EXPECT_EQ(r.ruler.GetMinUnits(), 0.5);
    }
}

} // namespace
