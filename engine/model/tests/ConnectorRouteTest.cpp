/*
 * Exercises the connector routing functions through table-driven cases. CalcConnectorRoute fills a
 * path of axis-aligned legs from S to a target, shaped by the optional elements at either end.
 * LeaveAngle and LeaveAngleFromSegment give the axis direction in which a route leaves an element
 * or a segment. SocketExtent sizes a socket from the connectors it both lists and is attached to,
 * and CalcConnectorRouteToSegment routes onto one segment of another connector. Paths are compared
 * point by point with ExpectPoints and angles with EXPECT_NEAR; the last test only requires a
 * bounded path and non-NaN angles from non-finite and huge coordinates.
 */
#include "support/ConnectorTestUtil.h"

#include "model/connectors/ConnectorSocketElement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <tuple>

using namespace zor;
using namespace zor::test;

namespace {

// Angles are in radians from the +X axis with Y growing upwards, as the box cases show: a point on
// the top edge of Box(0, 0, 10, 20), at y = 20, gives kUp.
constexpr double kUp = kPi / 2;
constexpr double kDown = -kPi / 2;
constexpr double kRight = 0;
constexpr double kLeft = kPi;

// S is always (0, 0). When the two ends run along different axes the route turns once. When they
// run parallel it turns twice, halfway between them: leaving right and arriving from the left puts
// the middle leg at x = (0 + 20) / 2 = 10, and with no elements the middle leg lies at y = 10.
TEST(ConnectorRoute, CandidateChosenByTheElementsAtEitherEnd) {
    // Begin boxes to the left of S, end boxes around or beyond T.
    const auto leftOfS = Box(-20, -5, 0, 5);   // S on its right edge
    const auto belowS = Box(-5, -10, 5, 0);    // S on its top edge
    const auto rightOfT = Box(20, 15, 40, 25); // T on its left edge
    const auto aboveT = Box(15, 20, 25, 30);   // T on its bottom edge
    const auto belowT = Box(15, 10, 25, 20);   // T on its top edge
    const auto underT = Box(15, 10, 25, 18);   // T a pin's length above it
    // overS spans y 2..12 over x −5..5, so the default first leg from S up to (0, 10) would pass
    // through it, and the route goes right first instead.
    const auto overS = Box(-5, 2, 5, 12);      // the first leg up from S would cross it
    const TCADPoint s = P(0, 0);
    const TCADPoint t = P(20, 20);
    const struct {
        const char* name;
        const TElement* begin;
        const TElement* end;
        TCADPoint target;
        TCADArrayPoint path;
    } cases[] = {
        {"no elements: vertical, horizontal, vertical", nullptr, nullptr, t, {s, P(0, 10), P(20, 10), t}},
        {"shared X: straight", leftOfS.get(), rightOfT.get(), P(0, 30), {s, P(0, 30)}},
        {"shared Y: straight", nullptr, nullptr, P(-40, 0), {s, P(-40, 0)}},
        {"leave right, arrive from the left", leftOfS.get(), rightOfT.get(), t, {s, P(10, 0), P(10, 20), t}},
        {"leave right, arrive from below", leftOfS.get(), aboveT.get(), t, {s, P(20, 0), t}},
        {"leave up, arrive from the left", belowS.get(), rightOfT.get(), t, {s, P(0, 20), t}},
        {"no candidate fits: the first", belowS.get(), belowT.get(), t, {s, P(0, 10), P(20, 10), t}},
        {"end only: last leg keeps off the end", nullptr, underT.get(), t, {s, P(10, 0), P(10, 20), t}},
        {"end only: every last leg touches it", nullptr, belowT.get(), t, {s, P(20, 0), t}},
        {"begin only: first leg keeps off the begin", overS.get(), nullptr, t, {s, P(10, 0), P(10, 20), t}},
    };
    for (const auto& c : cases) {
        // The path is seeded with a stray point, so the expectation also proves that the call
        // replaces the path rather than appending to it.
        TCADArrayPoint path{P(99, 99)};
        CalcConnectorRoute(c.begin, c.end, path, c.target, s);
        SCOPED_TRACE(c.name);
        ExpectPoints(path, c.path);
    }
}

// For a box, the angle follows where p lies relative to the box, and in most cases q is placed
// against that direction to show that q does not decide. Inside the box the nearest edge wins: (5,
// 18) is 2 from the top and 5 from either side, and (2, 10) is 2 from the left and 10 from the top
// and bottom. For a horizontal or vertical line, the side on which q lies decides.
TEST(ConnectorRoute, LeaveAngleFromBoxesAndFlatElements) {
    const auto box = Box(0, 0, 10, 20);
    const auto horizontal = Line(P(0, 0), P(10, 0));
    const auto vertical = Line(P(0, 0), P(0, 10));
    const struct {
        const char* name;
        const TElement& element;
        TCADPoint p, q;
        double angle;
    } cases[] = {
        {"on the top edge", *box, P(5, 20), P(50, -50), kUp},
        {"on the right edge", *box, P(10, 5), P(-50, 50), kRight},
        {"on the bottom edge", *box, P(5, 0), P(50, 50), kDown},
        {"on the left edge", *box, P(0, 5), P(50, 50), kLeft},
        {"corner: the top edge wins the tie", *box, P(10, 20), P(50, 50), kUp},
        {"outside above", *box, P(5, 25), P(0, 0), kUp},
        {"outside to the right", *box, P(15, 5), P(0, 0), kRight},
        {"inside: towards the nearest edge", *box, P(5, 18), P(0, 0), kUp},
        {"inside near the left edge", *box, P(2, 10), P(0, 0), kLeft},
        {"horizontal line, other end above", *horizontal, P(5, 0), P(8, 10), kUp},
        {"horizontal line, other end below", *horizontal, P(5, 0), P(8, -10), kDown},
        {"vertical line, other end to the right", *vertical, P(0, 5), P(10, 8), kRight},
        {"vertical line, other end to the left", *vertical, P(0, 5), P(-10, 2), kLeft},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(LeaveAngle(c.element, c.p, c.q), c.angle, 1e-12) << c.name;

    // The side of the segment on which q lies decides, whichever way a1 to a2 runs. q may lie
    // beyond the segment's ends, as (10, 20) lies past (0, 10).
    const struct {
        TCADPoint a1, a2, p, q;
        double angle;
    } segments[] = {
        {P(0, 0), P(0, 10), P(0, 5), P(10, 20), kRight},
        {P(0, 10), P(0, 0), P(0, 5), P(-10, -20), kLeft},
        {P(0, 0), P(10, 0), P(5, 0), P(-3, 20), kUp},
        {P(10, 0), P(0, 0), P(5, 0), P(20, -3), kDown},
    };
    for (const auto& c : segments)
        EXPECT_NEAR(LeaveAngleFromSegment(c.a1, c.a2, c.p, c.q), c.angle, 1e-12);
}

// stranger is listed by the socket but attached to no element, and its point at (100, 100) stays
// outside every expected extent, so only connectors that are both listed and attached count.
TEST(ConnectorRoute, SocketLeavesAwayFromItsConnectors) {
    auto stranger = Connector({P(100, 100), P(0, 0)}); // listed, attached elsewhere
    TConnectorSocketElement socket;
    socket.SetGeometry(Shape<TPointGeometry>({P(0, 0)}));
    auto right = Connector({P(0, 0), P(10, 0)}); // begins at the socket
    auto above = Connector({P(0, 20), P(0, 0)}); // ends at it, two points
    auto bent = Connector({P(-30, 5), P(-7, 5), P(-7, 0), P(0, 0)});
    right->SetBeginElement(&socket);
    above->SetEndElement(&socket);
    bent->SetEndElement(&socket);
    socket.GetConnectors().Remove(bent.get()); // attached, not listed yet
    socket.GetConnectors().Add(right.get());
    socket.GetConnectors().Add(above.get());
    socket.GetConnectors().Add(stranger.get());

    EXPECT_TRUE(CADRectsEqual(SocketExtent(socket, P(0, 0)), MakeCADRect(0, 20, 10, 0)));
    // At the bottom-left corner of that extent: the bottom edge, 1 mm in, outwards.
    EXPECT_NEAR(LeaveAngle(socket, P(0, 0), P(5, 50)), kDown, 1e-12);

    socket.GetConnectors().Add(bent.get());
    // Once bent is listed, its vertex at x = −7 widens the extent while its first point at x = −30
    // does not. From each connector, only the point next to the socket is taken here.
    EXPECT_TRUE(CADRectsEqual(SocketExtent(socket, P(0, 0)), MakeCADRect(-7, 20, 10, 0)));
}

// Target segments are numbered from 1: segment 1 runs from (30, −20) to (30, 20), and segment 2
// from (30, 20) to (60, 20). The vertical one is met with a middle leg at x = (0 + 30) / 2 = 15.
// The horizontal one lies above S, so the route runs right to x = 45 and rises onto it.
TEST(ConnectorRoute, ToSegmentArrivesAcrossTheTargetSegment) {
    const auto begin = Box(-20, -5, 0, 5); // S on its right edge
    auto target = Connector({P(30, -20), P(30, 20), P(60, 20)});
    const TCADPoint s = P(0, 0);
    const struct {
        const char* name;
        int segment;
        TCADPoint t;
        TCADArrayPoint path;
    } cases[] = {
        // A vertical segment is met from the side S lies on, never along it.
        {"vertical segment", 1, P(30, 10), {s, P(15, 0), P(15, 10), P(30, 10)}},
        {"horizontal segment, from below", 2, P(45, 20), {s, P(45, 0), P(45, 20)}},
        {"in line with S", 1, P(30, 0), {s, P(30, 0)}},
    };
    for (const auto& c : cases) {
        TCADArrayPoint path;
        EXPECT_TRUE(CalcConnectorRouteToSegment(begin.get(), target.get(), path, c.segment, c.t, s)) << c.name;
        SCOPED_TRACE(c.name);
        ExpectPoints(path, c.path);
    }

    // Each call is refused: a null target, a null begin, segment 0, segment 3 past the last of the
    // two, and a default-constructed connector. Each must return false and leave the sentinel path
    // as it was.
    TConnectorElement noPath;
    for (const auto& [b, c, k] :
         {std::tuple{begin.get(), static_cast<TConnectorElement*>(nullptr), 1},
          std::tuple{static_cast<TElement*>(nullptr), target.get(), 1}, std::tuple{begin.get(), target.get(), 0},
          std::tuple{begin.get(), target.get(), 3}, std::tuple{begin.get(), &noPath, 1}}) {
        TCADArrayPoint path{P(7, 7)};
        EXPECT_FALSE(CalcConnectorRouteToSegment(b, c, path, k, P(30, 10), s));
        ExpectPoints(path, {P(7, 7)});
    }
}

TEST(ConnectorRoute, HostileCoordinatesGiveAPathWithoutFailing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const auto box = Box(0, 0, 10, 10);
    const auto empty = std::make_unique<TElement>(); // no geometry: an empty extent
    for (const TCADPoint& t : {P(nan, 5), P(inf, -inf), P(1e308, -1e308)}) {
        TCADArrayPoint path;
        CalcConnectorRoute(box.get(), empty.get(), path, t, P(0, 0));
        // Two to four points is the range into which every route of the first test falls.
        EXPECT_GE(path.size(), 2u);
        EXPECT_LE(path.size(), 4u);
    }
    EXPECT_FALSE(std::isnan(LeaveAngle(*empty, P(0, 0), P(1, 1))));
    // A segment collapsed to one point, with q on it, has no side at all, yet the result must
    // still be a number.
    EXPECT_FALSE(std::isnan(LeaveAngleFromSegment(P(3, 3), P(3, 3), P(3, 3), P(3, 3))));
}

} // namespace
