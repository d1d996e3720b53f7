/*
 * Checks two layers of connector crossing code. ComputeConnectorCrossings walks a TElements list
 * and refills each connector's Crossings with one entry per path segment. An entry is a plain
 * line, or, for a crossed horizontal, a collection of lines and arcs that hop over the other
 * segments. FindSegmentCrossings fills the CrossPoints of TLineSegmentRecord entries, and its grid
 * search must match the all-pairs search bit for bit. Describe and Parts print Crossings as
 * strings so cases compare as text. The last test drives TConnectorCrossings::Update through
 * random edits of a TCADViewData and compares each incremental result with a full recomputation.
 */
#include "support/ConnectorTestUtil.h"

#include "model/document/CADViewData.h"
#include "model/document/ConnectorCrossings.h"
#include "model/elements/Elements.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace zor;
using namespace zor::test;

namespace {

// "L x,y x,y" for a line, "A x,y x,y x,y" for an arc, "[...|...]" for a
// collection; absolute coordinates.
std::string Describe(const TGeometry& geometry) {
    std::ostringstream out;
    // A collection prints its items recursively between brackets, separated by bars, so a hopped
    // segment reads as one string.
    if (const auto* parts = dynamic_cast<const TGeometries*>(&geometry)) {
        out << '[';
        for (int i = 0; i < parts->GetCount(); ++i)
            out << (i ? " | " : "") << Describe(parts->GetItem(i));
        out << ']';
        return out.str();
    }
    // Anything that is neither a collection nor a simple geometry makes this reference cast throw
    // std::bad_cast, which fails the test.
    const auto& simple = dynamic_cast<const TSimpleGeometry&>(geometry);
    // Only arcs and polylines get a letter; any other simple geometry, such as a polygon, prints
    // as '?'.
    out << (geometry.GeometryType() == gtArc ? 'A' : geometry.GeometryType() == gtPolyLine ? 'L' : '?');
    TCADArrayPoint points = simple.GetPointArray();
    PointsToAbsolute(points);
    for (const TCADPoint& p : points)
        out << ' ' << p.X + 0.0 << ',' << p.Y + 0.0; // no "-0"
    return out.str();
}

// One string per item of the connector's Crossings, in order; an empty vector when Crossings is
// empty.
std::vector<std::string> Parts(const TConnectorElement& connector) {
    std::vector<std::string> parts;
    for (int i = 0; i < connector.GetCrossings().GetCount(); ++i)
        parts.push_back(Describe(connector.GetCrossings().GetItem(i)));
    return parts;
}

// Connectors of one sheet and the list that paints them.
struct Sheet {
    // Owned here while the list holds only raw pointers; unique_ptr keeps each connector at a
    // fixed address as the vector grows.
    std::vector<std::unique_ptr<TConnectorElement>> connectors;
    TElements list;

    // Builds the connector with the Connector helper and registers it with the list. The returned
    // reference stays valid for the Sheet's lifetime.
    TConnectorElement& Add(const TCADArrayPoint& path) {
        connectors.push_back(Connector(path));
        list.Add(connectors.back().get());
        return *connectors.back();
    }
};

// Each case builds a fresh sheet and checks only the first connector. With sltRoundness, a
// crossing at x=50 on y=10 becomes a line to 49,10, an arc through 50,11 to 51,10, and a line on,
// so a hop is 2 wide and 1 high. Crossings at 50 and 51 merge into one arc from 49 to 52 peaking
// at 50.5,1.5. Crossings 2 apart keep separate hops joined by a zero-length line at 51,0.
TEST(ConnectorCrossings, HorizontalSegmentsHopOverTheOthers) {
    const struct {
        const char* name;
        std::vector<TCADArrayPoint> paths;
        TSpanLineType type;
        // Parts of the first connector's Crossings.
        std::vector<std::string> parts;
    } cases[] = {
        {"one vertical crossing",
         {{P(0, 10), P(100, 10)}, {P(50, 0), P(50, 30)}},
         sltRoundness,
         {"[L 0,10 49,10 | A 49,10 50,11 51,10 | L 51,10 100,10]"}},
        {"drawn from right to left: pieces still run left to right",
         {{P(100, 10), P(0, 10)}, {P(50, 0), P(50, 30)}},
         sltRoundness,
         {"[L 0,10 49,10 | A 49,10 50,11 51,10 | L 51,10 100,10]"}},
        {"close crossings share a hop",
         {{P(0, 0), P(100, 0)}, {P(50, -5), P(50, 5)}, {P(51, -5), P(51, 5)}, {P(60, 5), P(60, -5)}},
         sltRoundness,
         {"[L 0,0 49,0 | A 49,0 50.5,1.5 52,0 | L 52,0 59,0 | A 59,0 60,1 61,0 | L 61,0 100,0]"}},
        {"crossings exactly 2 mm apart get a hop each",
         {{P(0, 0), P(100, 0)}, {P(50, -5), P(50, 5)}, {P(52, -5), P(52, 5)}},
         sltRoundness,
         {"[L 0,0 49,0 | A 49,0 50,1 51,0 | L 51,0 51,0 | A 51,0 52,1 53,0 | L 53,0 100,0]"}},
        {"T-junction: a vertical ending on it",
         {{P(0, 0), P(100, 0)}, {P(50, 0), P(50, 30)}},
         sltRoundness,
         {"L 0,0 100,0"}},
        {"T-junction: it ends on a vertical",
         {{P(0, 0), P(50, 0)}, {P(50, -10), P(50, 30)}},
         sltRoundness,
         {"L 0,0 50,0"}},
        {"T-junction: it starts on a vertical",
         {{P(50, 0), P(90, 0)}, {P(50, -10), P(50, 30)}},
         sltRoundness,
         {"L 50,0 90,0"}},
        {"a diagonal is hopped over",
         {{P(-10, 0), P(30, 0)}, {P(0, -10), P(20, 10)}},
         sltRoundness,
         {"[L -10,0 9,0 | A 9,0 10,1 11,0 | L 11,0 30,0]"}},
        {"a diagonal never hops", {{P(0, -10), P(20, 10)}, {P(-10, 0), P(30, 0)}}, sltRoundness, {"L 0,-10 20,10"}},
        {"a vertical never hops", {{P(50, 0), P(50, 30)}, {P(0, 10), P(100, 10)}}, sltRoundness, {"L 50,0 50,30"}},
        {"plain crossings", {{P(0, 10), P(100, 10)}, {P(50, 0), P(50, 30)}}, sltCross, {"L 0,10 100,10"}},
        {"only the crossed segment changes",
         {{P(0, 0), P(0, 10), P(100, 10), P(100, 20)}, {P(50, 0), P(50, 30)}},
         sltRoundness,
         {"L 0,0 0,10", "[L 0,10 49,10 | A 49,10 50,11 51,10 | L 51,10 100,10]", "L 100,10 100,20"}},
        {"its own later segment",
         {{P(0, 0), P(20, 0), P(20, 10), P(10, 10), P(10, -10)}},
         sltRoundness,
         {"[L 0,0 9,0 | A 9,0 10,1 11,0 | L 11,0 20,0]", "L 20,0 20,10", "L 20,10 10,10", "L 10,10 10,-10"}},
        {"horizontals never hop over each other",
         {{P(0, 0), P(100, 0)}, {P(50, 0), P(150, 0)}},
         sltRoundness,
         {"L 0,0 100,0"}},
        {"a zero-length segment crosses nothing",
         {{P(0, 0), P(100, 0)}, {P(50, 0), P(50, 0)}},
         sltRoundness,
         {"L 0,0 100,0"}},
        // -0.0 must not turn a leftward line into one pointing just below the axis.
        {"negative zero",
         {{P(100, 0), P(0, -0.0)}, {P(50, -5), P(50, 5)}},
         sltRoundness,
         {"[L 0,0 49,0 | A 49,0 50,1 51,0 | L 51,0 100,0]"}},
    };
    for (const auto& c : cases) {
        Sheet sheet;
        for (const TCADArrayPoint& path : c.paths)
            sheet.Add(path);
        // The type picks the drawing: sltRoundness adds hops, while sltCross leaves every segment
        // a plain line.
        ComputeConnectorCrossings(sheet.list, c.type);
        // c.name labels the failing case, since all cases share one loop.
        EXPECT_EQ(Parts(*sheet.connectors[0]), c.parts) << c.name;
    }
}

// Both horizontals crossed by the one vertical get their own hop, while the vertical itself stays
// a single plain line.
TEST(ConnectorCrossings, EveryHorizontalOfTheSheetHops) {
    Sheet sheet;
    auto& upper = sheet.Add({P(0, 20), P(100, 20)});
    auto& lower = sheet.Add({P(0, 10), P(100, 10)});
    auto& vertical = sheet.Add({P(50, 0), P(50, 30)});
    ComputeConnectorCrossings(sheet.list, sltRoundness);
    EXPECT_EQ(Parts(upper), std::vector<std::string>{"[L 0,20 49,20 | A 49,20 50,21 51,20 | L 51,20 100,20]"});
    EXPECT_EQ(Parts(lower), std::vector<std::string>{"[L 0,10 49,10 | A 49,10 50,11 51,10 | L 51,10 100,10]"});
    EXPECT_EQ(Parts(vertical), std::vector<std::string>{"L 50,0 50,30"});

    // Rebuilt from scratch on every call, also when the hops go away; a
    // connector listed twice still gets one part per segment.
    sheet.list.Insert(-1, &upper);
    sheet.list.Insert(-1, &vertical);
    // This run must give the same parts as the first, so old parts are dropped rather than
    // appended to, and the repeated entries add nothing.
    ComputeConnectorCrossings(sheet.list, sltRoundness);
    EXPECT_EQ(Parts(upper), std::vector<std::string>{"[L 0,20 49,20 | A 49,20 50,21 51,20 | L 51,20 100,20]"});
    EXPECT_EQ(Parts(vertical), std::vector<std::string>{"L 50,0 50,30"});
    // Switching to sltCross removes the hop, so upper goes back to one plain line.
    ComputeConnectorCrossings(sheet.list, sltCross);
    EXPECT_EQ(Parts(upper), std::vector<std::string>{"L 0,20 100,20"});
}

// Three connectors have no usable path: a single point, no geometry at all, and a polygon instead
// of a polyline.
TEST(ConnectorCrossings, ConnectorsWithoutAPathGetNoParts) {
    Sheet sheet;
    auto& lone = sheet.Add({P(50, 5)});
    auto& other = sheet.Add({P(0, 0), P(100, 0)});
    TConnectorElement noGeometry;
    TConnectorElement wrongGeometry;
    wrongGeometry.SetGeometry(Shape<TPolygonGeometry>({P(50, -5), P(50, 5), P(60, 5)}));
    sheet.list.Add(&noGeometry);
    sheet.list.Add(&wrongGeometry);
    TElement plain; // not a connector: left alone
    plain.SetGeometry(Shape<TPolyLineGeometry>({P(50, -5), P(50, 5)}));
    sheet.list.Add(&plain);
    // Each gets a stale entry first, so the test shows Crossings is emptied rather than merely
    // left untouched.
    for (TConnectorElement* c : {&lone, &noGeometry, &wrongGeometry}) {
        std::unique_ptr<TGeometry> stale = std::make_unique<TGeometries>();
        c->GetCrossings().Add(stale);
    }
    ComputeConnectorCrossings(sheet.list, sltRoundness);
    for (TConnectorElement* c : {&lone, &noGeometry, &wrongGeometry})
        EXPECT_EQ(c->GetCrossings().GetCount(), 0);
    // The plain element's line and the polygon's first edge both cross other at 50,0, yet it stays
    // one plain line; neither counts as a crossing segment.
    EXPECT_EQ(Parts(other), std::vector<std::string>{"L 0,0 100,0"});
}

// A sheet full of exact touches, overlaps, duplicates, diagonals, zero-length
// and non-finite segments.
std::vector<TLineSegmentRecord> RandomSegments(unsigned seed, int count) {
    // A fixed seed gives the same sheet on every run, so a failure names a reproducible seed.
    std::mt19937 random(seed);
    // Each coordinate is an integer in [0, range). With a one-in-four chance it gets 0, 0.25, 0.5
    // or 0.75 added, so many endpoints coincide exactly while some fall between integers.
    const auto coordinate = [&random](int range) {
        const int v = static_cast<int>(random() % static_cast<unsigned>(range));
        return random() % 4 == 0 ? v + 0.25 * static_cast<int>(random() % 4) : static_cast<double>(v);
    };
    const double odd[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(), 1e300, -0.0};
    std::vector<TLineSegmentRecord> segments(static_cast<std::size_t>(count));
    for (TLineSegmentRecord& s : segments) {
        const TCADPoint a = P(coordinate(400), coordinate(300));
        TCADPoint b = a;
        // Of 20 outcomes, 8 make a horizontal, 8 a vertical and 2 a diagonal. One takes its end X
        // from odd, and the last leaves b equal to a, a zero-length segment.
        const unsigned shape = random() % 20;
        if (shape < 8) {
            b.X = coordinate(400);
        } else if (shape < 16) {
            b.Y = coordinate(300);
        } else if (shape < 18) {
            b = P(coordinate(400), coordinate(300));
        } else if (shape == 18) {
            b.X = odd[random() % 5];
        }
        s.Points = {a, b};
        // Orientation is 0 for a horizontal and 1 for everything else, judged by SameValue on the
        // two Ys.
        s.Orientation = SameValue(a.Y, b.Y) ? 0 : 1;
        // About one segment in 50 copies its predecessor's points; the first segment has no
        // predecessor and is skipped.
        if (random() % 50 == 0 && &s != segments.data())
            s.Points = (&s - 1)->Points; // a duplicate
    }
    return segments;
}

// Compares raw bytes, so identical NaNs match and -0.0 differs from +0.0, the opposite of what ==
// gives in both cases. The empty check keeps data() of an empty vector out of memcmp.
bool SameBits(const TCADArrayPoint& a, const TCADArrayPoint& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(TCADPoint)) == 0);
}

// Three seeds of 3000 segments each; for every segment the grid result must equal the all-pairs
// result in value and order.
TEST(ConnectorCrossings, GridSearchFindsWhatAllPairsFind) {
    for (unsigned seed = 1; seed <= 3; ++seed) {
        const auto segments = RandomSegments(seed, 3000);
        auto byPairs = segments;
        auto byGrid = segments;
        FindSegmentCrossings(byPairs, csAllPairs);
        FindSegmentCrossings(byGrid, csGrid);
        std::size_t crossings = 0;
        for (std::size_t i = 0; i < segments.size(); ++i) {
            crossings += byPairs[i].CrossPoints.size();
            ASSERT_TRUE(SameBits(byPairs[i].CrossPoints, byGrid[i].CrossPoints)) << "seed " << seed << " segment " << i;
        }
        // More than 10000 recorded crossings shows the sheet was crowded enough to exercise the
        // grid.
        EXPECT_GT(crossings, 10000u) << "the sheet should be crowded";
    }
}

TEST(ConnectorCrossings, GridSearchOnDegenerateSheets) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Sheets where a grid has no useful extent: empty, a single segment, zero width, no finite
    // coordinate, and extents near the limits of double.
    const std::vector<std::vector<std::array<TCADPoint, 2>>> sheets = {
        {},
        {{P(0, 0), P(10, 0)}},
        // All on one vertical line: no width to divide.
        {{P(5, 0), P(5, 0)}, {P(5, -1), P(5, 1)}, {P(5, 3), P(5, 9)}},
        // Nothing finite.
        {{P(nan, 0), P(10, 0)}, {P(5, nan), P(5, 1)}},
        // Huge and tiny together.
        {{P(-1e308, 0), P(1e308, 0)}, {P(0, -1e308), P(0, 1e308)}, {P(1e-300, -1), P(1e-300, 1)}},
    };
    for (const auto& points : sheets) {
        std::vector<TLineSegmentRecord> segments;
        for (const auto& p : points) {
            TLineSegmentRecord& s = segments.emplace_back();
            s.Points = p;
            s.Orientation = SameValue(p[0].Y, p[1].Y) ? 0 : 1;
        }
        auto byGrid = segments;
        // segments itself takes the all-pairs result, while byGrid, copied before either search,
        // takes the grid result.
        FindSegmentCrossings(segments, csAllPairs);
        FindSegmentCrossings(byGrid, csGrid);
        for (std::size_t i = 0; i < segments.size(); ++i)
            EXPECT_TRUE(SameBits(segments[i].CrossPoints, byGrid[i].CrossPoints));
    }
}

// After each edit the document's crossings, made again only where notices
// said, equal the crossings of the whole sheet made from nothing.
TEST(ConnectorCrossings, TheDocumentsCrossingsFollowEveryEdit) {
    TCADViewData document;
    std::mt19937 random(11);
    std::uniform_int_distribution<int> coordinate(0, 200);
    // Routes between two random points in [0, 200] with no element at either end.
    const auto path = [&] {
        TCADArrayPoint route;
        const TCADPoint s = P(coordinate(random), coordinate(random));
        CalcConnectorRoute(nullptr, nullptr, route, P(coordinate(random), coordinate(random)), s);
        return route;
    };
    std::vector<TConnectorElement*> connectors;
    for (int i = 0; i < 60; ++i)
        connectors.push_back(static_cast<TConnectorElement*>(document.InsertElement(Connector(path()))));
    // A group whose members change with one notice for the group.
    TElement* group = document.InsertElement(std::make_unique<TElement>());
    std::vector<TConnectorElement*> members;
    for (int i = 0; i < 3; ++i)
        members.push_back(
            static_cast<TConnectorElement*>(document.InsertElement(Connector(path()), {.parent = group})));
    // A box, not a connector, used below to show that an unrelated change causes no rebuild.
    TElement* plain = document.InsertElement(Box(50, 50, 60, 60));

    TConnectorCrossings& crossings = document.GetConnectorCrossings();
    // Parts of every connector element the document lists, in that order.
    const auto everyParts = [&] {
        std::vector<std::vector<std::string>> all;
        for (TElement* element : document.GetElements().Items())
            if (element->GetKind() == etConnector)
                all.push_back(Parts(static_cast<TConnectorElement&>(*element)));
        return all;
    };
    // Runs the incremental Update and saves its parts, then recomputes the whole sheet from
    // nothing and requires the same parts. The full recompute also leaves correct crossings for
    // the next step, and SCOPED_TRACE names the step in any failure.
    const auto check = [&](const char* step) {
        SCOPED_TRACE(step);
        crossings.Update(sltRoundness);
        const auto kept = everyParts();
        ComputeConnectorCrossings(document.GetElements(), sltRoundness);
        ASSERT_EQ(kept, everyParts());
    };
    check("first");

    // A change of something that is no connector makes no hops again.
    const TGeometry* before = &connectors[0]->GetCrossings().GetItem(0);
    plain->Changed();
    crossings.Update(sltRoundness);
    EXPECT_EQ(before, &connectors[0]->GetCrossings().GetItem(0));

    // 120 steps cycle through four kinds of edit, 30 of each, with a check after every one.
    for (int step = 0; step < 120; ++step) {
        switch (step % 4) {
        case 0: { // a connector rerouted
            TConnectorElement* c = connectors[random() % connectors.size()];
            c->SetGeometry(Shape<TPolyLineGeometry>(path()));
            // The Changed notice is how the document learns of the new geometry.
            c->Changed();
            check("rerouted");
            break;
        }
        case 1: { // one gone, one new
            const std::size_t at = random() % connectors.size();
            // Erasing and inserting in one step covers both the removed connector's hops and the
            // new one's.
            document.EraseElement(connectors[at]);
            connectors[at] = static_cast<TConnectorElement*>(document.InsertElement(Connector(path())));
            check("replaced");
            break;
        }
        case 2: // the group's members moved, the group told
            // Update has to reach these members through their group's notice alone.
            for (TConnectorElement* member : members)
                member->SetGeometry(Shape<TPolyLineGeometry>(path()));
            group->Changed();
            check("group moved");
            break;
        default: { // taken out and brought back
            const std::size_t at = random() % connectors.size();
            // DetachElement hands ownership back to the caller. The check in between sees the
            // sheet without the connector, and then the same object returns.
            std::unique_ptr<TElement> out = document.DetachElement(connectors[at]);
            check("detached");
            connectors[at] = static_cast<TConnectorElement*>(document.InsertElement(std::move(out)));
            check("brought back");
        }
        }
    }
    // Another span line type and a replaced document start from nothing.
    crossings.Update(sltCross);
    // No notice precedes this switch to sltCross, yet every connector must be rebuilt, as the full
    // recompute confirms.
    const auto crossed = everyParts();
    ComputeConnectorCrossings(document.GetElements(), sltCross);
    EXPECT_EQ(crossed, everyParts());
}

} // namespace
