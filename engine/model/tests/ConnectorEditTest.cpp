/*
 * Checks the functions that edit a connector's point path: moving a vertex, a whole segment, or
 * the half of a segment nearer a grab point, each with an optional tidy step.
 * RemoveRedundantPoints is checked too. Case tables pair a start path with a TEdit closure and the
 * expected GetConnectorPath result, and Check also requires every segment to stay horizontal or
 * vertical. Vertex, Segment and Half wrap the three move functions so the tables can hold them.
 * The last tests feed in out-of-range indexes, missing geometry, and degenerate or NaN paths.
 */
#include "support/ConnectorTestUtil.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <limits>

using namespace zor;
using namespace zor::test;

namespace {

// kElbow is one horizontal then one vertical segment; kStep adds a second horizontal.
const TCADArrayPoint kElbow = {P(0, 0), P(10, 0), P(10, 10)};
const TCADArrayPoint kStep = {P(0, 0), P(10, 0), P(10, 10), P(20, 10)};

using TEdit = std::function<void(TConnectorElement&)>;

struct EditCase {
    const char* name;
    TCADArrayPoint path;
    TEdit edit;
    TCADArrayPoint expected;
};

void Check(const EditCase& c) {
    SCOPED_TRACE(c.name);
    auto connector = Connector(c.path);
    c.edit(*connector);
    const TCADArrayPoint path = GetConnectorPath(*connector);
    ExpectPoints(path, c.expected);
    // Every edit, tidied or not, must leave only horizontal and vertical segments.
    EXPECT_TRUE(IsOrthogonal(path));
}

// Vertex indexes run from 0 to size - 1. The closures capture their arguments by value, so a table
// can run them later.
TEdit Vertex(int index, TCADPoint offset, bool tidy = true) {
    return [=](TConnectorElement& c) { MoveConnectorVertex(c, index, offset, tidy); };
}

// Segment k joins vertices k - 1 and k, so kElbow has segments 1 and 2, and index 0 names none.
TEdit Segment(int segment, TCADPoint offset, bool tidy = true) {
    return [=](TConnectorElement& c) { MoveConnectorSegment(c, segment, offset, tidy); };
}

TEdit Half(int segment, TCADPoint offset, TCADPoint grab, bool tidy = true) {
    return [=](TConnectorElement& c) { MoveConnectorSegmentPart(c, segment, offset, grab, tidy); };
}

// Moving kElbow's middle vertex by (5, 0) puts it at 15,0. Since 15,0 to 10,10 would slant, a
// point 15,10 is added before the unmoved end.
TEST(ConnectorEdit, MovingAVertexKeepsThePathOrthogonal) {
    const EditCase cases[] = {
        {"middle vertex: the real end stays, a leg joins it",
         kElbow,
         Vertex(1, P(5, 0)),
         {P(0, 0), P(15, 0), P(15, 10), P(10, 10)}},
        {"first vertex: its segment goes along", kElbow, Vertex(0, P(0, 5)), {P(0, 5), P(10, 5), P(10, 10)}},
        {"last vertex", kElbow, Vertex(2, P(3, 0)), {P(0, 0), P(13, 0), P(13, 10)}},
        {"end of a straight line", {P(0, 0), P(10, 0)}, Vertex(1, P(0, 5)), {P(0, 0), P(0, 5), P(10, 5)}},
        {"diagonal two-point line squared",
         {P(0, 0), P(10, 10)},
         Vertex(1, P(2, 0)),
         {P(0, 0), P(0, 10), P(0, 10), P(12, 10)}},
        // Without tidying, the doubled ends stay and must not pull point 1 off line.
        {"no tidying: doubled ends",
         kStep,
         Vertex(2, P(3, 0), false),
         {P(0, 0), P(0, 0), P(13, 0), P(13, 10), P(13, 10), P(20, 10)}},
    };
    for (const auto& c : cases)
        Check(c);
}

// Only the offset across a segment counts. Segment(1, (7, 3)) lifts the horizontal 0,0 to 10,0 by
// 3, and legs 0,0 to 0,3 and 10,3 to 10,10 rejoin it. Half splits the segment at its midpoint, 5
// here: a grab at x=1 moves the start's half, one at x=9 the end's, and a grab exactly at the
// midpoint moves the start's.
TEST(ConnectorEdit, MovingSegmentsSideways) {
    const EditCase cases[] = {
        {"horizontal segment moves in Y only", kElbow, Segment(1, P(7, 3)), {P(0, 0), P(0, 3), P(10, 3), P(10, 10)}},
        {"vertical segment moves in X only", kElbow, Segment(2, P(4, 9)), {P(0, 0), P(14, 0), P(14, 10), P(10, 10)}},
        {"no tidying keeps the doubled end",
         kElbow,
         Segment(1, P(0, 3), false),
         {P(0, 0), P(0, 3), P(10, 3), P(10, 10), P(10, 10)}},
        {"half nearer the start",
         kElbow,
         Half(1, P(0, 3), P(1, 0)),
         {P(0, 0), P(0, 3), P(5, 3), P(5, 0), P(10, 0), P(10, 10)}},
        {"half nearer the end", kElbow, Half(1, P(0, 3), P(9, 0)), {P(0, 0), P(5, 0), P(5, 3), P(10, 3), P(10, 10)}},
        {"grab in the middle moves the start's half",
         kElbow,
         Half(2, P(-2, 0), P(10, 5)),
         {P(0, 0), P(8, 0), P(8, 5), P(10, 5), P(10, 10)}},
    };
    for (const auto& c : cases)
        Check(c);
}

// Near-aligned points are dropped or snapped: 20,0.3 snaps to 20,0, a 0.4 kink vanishes, and
// points along a straight run go. Paths of two or fewer points come back as they were.
TEST(ConnectorEdit, RemovingRedundantPoints) {
    const struct {
        const char* name;
        TCADArrayPoint points, expected;
    } cases[] = {
        {"straight-through point removed, next one snapped",
         {P(0, 0), P(10, 0), P(20, 0.3), P(20, 10)},
         {P(0, 0), P(20, 0), P(20, 10)}},
        {"corners stay", kStep, kStep},
        {"points along a line", {P(0, 0), P(5, 0), P(7, 0), P(10, 0)}, {P(0, 0), P(10, 0)}},
        {"snapped first point comes back with a leg",
         {P(0, 0), P(5, 0.2), P(10, 0.3)},
         {P(0, 0), P(0, 0.3), P(10, 0.3)}},
        {"a kink smaller than half a millimetre",
         {P(0, 0), P(10, 0), P(10, 0.4), P(20, 0.4), P(20, 10)},
         {P(0, 0), P(20, 0), P(20, 10)}},
        {"duplicates before a corner", {P(0, 0), P(0, 0), P(0, 0), P(10, 10)}, {P(0, 0), P(0, 0), P(10, 10)}},
        {"two points", {P(0, 0), P(3, 4)}, {P(0, 0), P(3, 4)}},
        {"one point", {P(1, 1)}, {P(1, 1)}},
        {"none", {}, {}},
    };
    for (const auto& c : cases) {
        TCADArrayPoint points = c.points;
        RemoveRedundantPoints(points);
        SCOPED_TRACE(c.name);
        ExpectPoints(points, c.expected);
    }
}

// For the three-point kElbow these indexes name no vertex or segment, the int extremes included.
// The stored point array itself, not just the derived path, must stay the same.
TEST(ConnectorEdit, IndexesOutsideThePathChangeNothing) {
    const TEdit edits[] = {Vertex(-1, P(1, 1)),       Vertex(3, P(1, 1)),
                           Vertex(INT_MAX, P(1, 1)),  Vertex(INT_MIN, P(1, 1)),
                           Segment(0, P(1, 1)),       Segment(3, P(1, 1)),
                           Segment(INT_MIN, P(1, 1)), Half(0, P(1, 1), P(0, 0)),
                           Half(3, P(1, 1), P(0, 0)), Half(INT_MAX, P(1, 1), P(0, 0))};
    for (const TEdit& edit : edits) {
        auto connector = Connector(kElbow);
        const TCADArrayPoint stored = dynamic_cast<TPolyLineGeometry*>(connector->GetGeometry())->GetPointArray();
        edit(*connector);
        ExpectPoints(dynamic_cast<TPolyLineGeometry*>(connector->GetGeometry())->GetPointArray(), stored);
    }
    // Without geometry every edit, even one with a valid index, must leave the geometry null.
    TConnectorElement noGeometry;
    for (const TEdit& edit : edits)
        edit(noGeometry);
    Vertex(0, P(1, 1))(noGeometry);
    Segment(1, P(1, 1))(noGeometry);
    EXPECT_EQ(noGeometry.GetGeometry(), nullptr);
}

// Each path is edited at every vertex and segment index, tidied and not. Only path sizes are
// checked, and NaN offsets merely must not fail.
TEST(ConnectorEdit, DegeneratePathsDoNotFail) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const TCADArrayPoint paths[] = {
        {P(5, 5)}, {P(5, 5), P(5, 5)}, {P(0, 0), P(0, 0), P(10, 0)}, {P(0, 0), P(nan, 3), P(10, 0)}};
    for (const TCADArrayPoint& path : paths)
        for (bool tidy : {true, false}) {
            for (int i = 0; i < static_cast<int>(path.size()); ++i) {
                auto connector = Connector(path);
                MoveConnectorVertex(*connector, i, P(2, 3), tidy);
                // A moved vertex leaves at least three points, even on a path of one or two.
                EXPECT_GE(GetConnectorPath(*connector).size(), 3u);
                MoveConnectorVertex(*connector, i, P(nan, 1), tidy);
            }
            for (int k = 1; k < static_cast<int>(path.size()); ++k) {
                auto connector = Connector(path);
                MoveConnectorSegment(*connector, k, P(2, 3), tidy);
                MoveConnectorSegmentPart(*connector, k, P(2, 3), P(0, 0), tidy);
                EXPECT_GE(GetConnectorPath(*connector).size(), 2u);
            }
        }
    // A lone point still becomes a path of three equal points.
    auto single = Connector({P(5, 5)});
    MoveConnectorVertex(*single, 0, P(1, 2), true);
    ExpectPoints(GetConnectorPath(*single), {P(6, 7), P(6, 7), P(6, 7)});
}

} // namespace
