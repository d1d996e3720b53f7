/*
 * Checks TCtrlScrollBar on its own: how scroll codes move the position by steps divided by the
 * scale, how held updates move without notice, how the page is cut to fit the range, and how the
 * bar drives the window's QScrollBar. Each case builds a new Bar, so no state carries between
 * cases.
 */
#include "view/CtrlScrollBar.h"

#include <QScrollBar>
#include <QWidget>

#include <gtest/gtest.h>

#include <climits>
#include <vector>

using namespace zor;

namespace {

// A horizontal bar (kind 0) on a plain widget that records every position passed to OnScroll.
struct Bar {
    QWidget owner;
    TCtrlScrollBar bar{owner, 0};
    std::vector<int> scrolled;
    Bar() {
        bar.OnScroll = [this](int p) { scrolled.push_back(p); };
    }
};

struct ScrollCase {
    const char* name;
    double scale;
    int start;
    int code;
    int thumb;
    int expected;
};

TEST(CtrlScrollBar, ScrollMessages) {
    // A line step is 64 and a page step 128, divided by the scale and rounded half to even: 10 +
    // 64 / 0.5 = 138, and 10 - 128 / 2 = -54. A scale of 0 or below steps as scale 1. Positions
    // are not clamped to the range, but a sum past INT_MAX stops at INT_MAX. Bottom goes to the
    // default maximum of 100.
    const ScrollCase cases[] = {
        {"line down", 1, 10, SB_LINEDOWN, 0, 74},
        {"line down at half scale", 0.5, 10, SB_LINEDOWN, 0, 138},
        {"line up past the minimum is not clamped", 1, 0, SB_LINEUP, 0, -64},
        {"page up at scale 2", 2, 10, SB_PAGEUP, 0, -54},
        {"page down rounds halves to even", 256, 10, SB_PAGEDOWN, 0, 10}, // 128 / 256 = 0.5 -> 0
        {"thumb track", 1, 10, SB_THUMBTRACK, 77, 77},
        {"thumb position", 1, 10, SB_THUMBPOSITION, 33, 33},
        {"top", 1, 10, SB_TOP, 0, 0},
        {"bottom", 1, 10, SB_BOTTOM, 0, 100},
        {"end scroll", 1, 10, SB_ENDSCROLL, 0, 10},
        // The scale is 0 until the view first sets it.
        {"scale not yet set", 0, 10, SB_LINEDOWN, 0, 74},
        {"negative scale", -2, 10, SB_PAGEDOWN, 0, 138},
        {"far past the end stays in range", 1e-300, INT_MAX - 5, SB_LINEDOWN, 0, INT_MAX},
    };
    for (const auto& c : cases) {
        Bar b;
        b.bar.SetScale(c.scale);
        b.bar.SetPosition(c.start);
        b.bar.ScrollMessage(c.code, c.thumb);
        ASSERT_EQ(b.scrolled.size(), 1u) << c.name;
        EXPECT_EQ(b.scrolled[0], c.expected) << c.name;
        EXPECT_EQ(b.bar.GetPosition(), c.expected) << c.name;
        // The delta is compared as long long, so the INT_MAX case cannot overflow.
        EXPECT_EQ(b.bar.GetLastDelta(), static_cast<long long>(c.expected) - c.start) << c.name;
    }
}

TEST(CtrlScrollBar, HeldUpdatesMoveWithoutNotice) {
    Bar b;
    // While held, the position moves but OnScroll is not called; after EndUpdate the next step
    // reports 64 + 64 = 128.
    b.bar.BeginUpdate();
    b.bar.ScrollMessage(SB_LINEDOWN, 0);
    EXPECT_TRUE(b.scrolled.empty());
    EXPECT_EQ(b.bar.GetPosition(), 64);
    b.bar.EndUpdate();
    b.bar.ScrollMessage(SB_LINEDOWN, 0);
    EXPECT_EQ(b.scrolled, std::vector<int>{128});
}

struct PageCase {
    const char* name;
    int min;
    int max;
    int page;
    int expected;
};

TEST(CtrlScrollBar, PageWiderThanRangeLeavesFiftyUnits) {
    // A page wider than the range is cut to the range minus 50, and never below 0: 100 - 50 = 50,
    // while 30 - 50 gives 0.
    const PageCase cases[] = {
        {"inside the range", 0, 100, 60, 60},      {"the whole range", 0, 100, 100, 100},
        {"wider than the range", 0, 100, 200, 50}, {"a range under 50 gives no negative page", 0, 30, 40, 0},
        {"a range of exactly 50", 10, 60, 51, 0},
    };
    for (const auto& c : cases) {
        Bar b;
        b.bar.SetParams(0, c.min, c.max);
        b.bar.SetPage(c.page);
        EXPECT_EQ(b.bar.GetPage(), c.expected) << c.name;
        EXPECT_EQ(b.bar.Bar().pageStep(), c.expected) << c.name;
    }
}

// The view sets the page before the range, so the first page of a new view
// is compared with the bar's initial range.
TEST(CtrlScrollBar, PageThenRangeAsTheViewSetsThem) {
    Bar b;
    // The page of 140 is checked against the initial range 0 .. 100 and cut to 50. The new range
    // does not restore it, and the later page of 99 fits.
    b.bar.SetPage(140);
    b.bar.SetMin(-50);
    b.bar.SetMax(520);
    EXPECT_EQ(b.bar.GetPage(), 50);
    b.bar.SetPage(99);
    b.bar.SetMax(446);
    EXPECT_EQ(b.bar.GetPage(), 99);
    EXPECT_EQ(b.bar.GetMin(), -50);
    EXPECT_EQ(b.bar.GetMax(), 446);
}

TEST(CtrlScrollBar, ScaleSetsTheShownPage) {
    struct Case {
        double scale;
        int shown;
    };
    // The shown page is the page of 10 divided by the scale: 10 / 0.5 = 20 and 10 / 2 = 5. A scale
    // of 0.01 gives 100, not 1000, and 0 or -1 leave it at 10. The stored page stays 10.
    const Case cases[] = {{0.5, 20}, {2, 5}, {0.01, 100}, {0, 10}, {-1, 10}};
    for (const auto& c : cases) {
        Bar b;
        b.bar.SetScale(c.scale);
        EXPECT_EQ(b.bar.GetShownPage(), c.shown) << c.scale;
        EXPECT_EQ(b.bar.Bar().pageStep(), c.shown) << c.scale;
        EXPECT_EQ(b.bar.GetPage(), 10);
    }
}

TEST(CtrlScrollBar, ReversedRangeIsIgnored) {
    Bar b;
    // With min above max nothing is applied, not even the position.
    b.bar.SetParams(5, 50, 40);
    EXPECT_EQ(b.bar.GetPosition(), 0);
    EXPECT_EQ(b.bar.GetMin(), 0);
    EXPECT_EQ(b.bar.GetMax(), 100);
}

// The window's bar: its thumb stops at Max - Page + 1, a position outside the
// range shows at the end, and its own steps are the scaled ones.
TEST(CtrlScrollBar, DrivesTheWindowScrollBar) {
    Bar b;
    QScrollBar& bar = b.bar.Bar();
    EXPECT_EQ(bar.orientation(), Qt::Horizontal);
    EXPECT_EQ(bar.minimum(), 0);
    // The default range 0 .. 100 with a page of 10 gives 100 - 10 + 1 = 91.
    EXPECT_EQ(bar.maximum(), 91);
    b.bar.SetParams(-20, -50, 300);
    EXPECT_EQ(bar.minimum(), -50);
    EXPECT_EQ(bar.value(), -20);
    b.bar.SetPosition(400);
    // The bar shows 300 - 10 + 1 = 291, while the stored position stays 400.
    EXPECT_EQ(bar.value(), 291);
    EXPECT_EQ(b.bar.GetPosition(), 400);

    b.bar.SetScale(0.5);
    b.bar.SetPosition(0);
    // The window bar's own single step is the scaled line step, 64 / 0.5 = 128, and it is reported
    // through OnScroll.
    bar.triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(b.scrolled, std::vector<int>{128});
    EXPECT_EQ(bar.value(), 128);
    bar.triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(b.scrolled.back(), -50);
    EXPECT_EQ(bar.value(), -50);

    // Kind 1 makes a vertical bar.
    TCtrlScrollBar vertical(b.owner, 1);
    EXPECT_EQ(vertical.Bar().orientation(), Qt::Vertical);
}

} // namespace
