/*
 * Checks how connectors follow the symbols they are attached to when a TGeometryTransform is
 * applied. Apply plays one element's part of a transform command: it transforms the element, then
 * calls UpdateElementConnectors with the IDs of everything that moved. RealignConnectorEnds runs
 * afterwards for connectors whose ends both moved. ExpectEndsOnPorts is the shared check that a
 * path starts and ends on its ports and stays orthogonal. Cases cover translation, rotation,
 * mirroring and scaling, a group, a socket, a connector from a symbol to itself, and port indexes
 * that name no point.
 */
#include "TransformTestUtil.h"

#include "model/connectors/CADConnectorLine.h"
#include "model/connectors/ConnectorElement.h"
#include "model/connectors/ConnectorFollow.h"
#include "model/connectors/ConnectorSocketElement.h"
#include "model/elements/GeometryTransform.h"
#include "model/math/CADMath.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace zor;
using namespace zor::test;

namespace {

// Two symbols, each a 20 x 10 box with a port on its left and right side,
// and a connector from the right port of A to the left port of B.
struct Circuit {
    // A has ID 1 and is centred at 0,0; B has ID 2 and is centred at 40,20. The tests name them by
    // these IDs in TMovedElementIDs.
    std::unique_ptr<TElement> a = Symbol(1, P(0, 0));
    std::unique_ptr<TElement> b = Symbol(2, P(40, 20));
    TConnectorElement connector;
    TElements elements;

    Circuit() {
        Connect(connector, *a, 1, *b, 0, {P(10, 0), P(15, 0), P(15, 20), P(20, 20)});
        elements.Add(a.get());
        elements.Add(b.get());
        elements.Add(&connector);
    }

    // The box reaches 10 either side of centre in X and 5 in Y, and SetID makes the symbol
    // findable in a moved-ID list.
    static std::unique_ptr<TElement> Symbol(std::int32_t id, const TCADPoint& centre) {
        auto symbol =
            ElementWith(RectGeometry(centre.X - 10, centre.Y + 5, centre.X + 10, centre.Y - 5), {P(-10, 0), P(10, 0)});
        symbol->SetID(id);
        return symbol;
    }

    // Sets the path and both ends, then registers the connector with each end element, only once
    // when both ends are the same element.
    static void Connect(TConnectorElement& connector, TElement& from, std::int32_t fromIndex, TElement& to,
                        std::int32_t toIndex, const TCADArrayPoint& stored) {
        auto path = std::make_unique<TPolyLineGeometry>();
        path->SetPointArray(stored);
        connector.SetGeometry(std::move(path));
        connector.SetBeginElement(&from);
        connector.SetBeginIndex(fromIndex);
        connector.SetEndElement(&to);
        connector.SetEndIndex(toIndex);
        from.GetConnectors().Add(&connector);
        if (&to != &from)
            to.GetConnectors().Add(&connector);
    }
};

// What a transform command does to one element.
void Apply(TGeometryTransform& transform, TElement& element, const TMovedElementIDs* ids, bool inverse = false) {
    transform.TransformElement(element, inverse, true, true);
    // The moved IDs decide how each attached connector follows; with nullptr nothing is rerouted.
    UpdateElementConnectors(element, ids, false);
}

// The 1e-9 tolerance absorbs rounding from rotations.
void ExpectOrthogonal(const TCADArrayPoint& path) {
    for (std::size_t i = 1; i < path.size(); ++i)
        EXPECT_TRUE(std::fabs(path[i].X - path[i - 1].X) < 1e-9 || std::fabs(path[i].Y - path[i - 1].Y) < 1e-9)
            << "segment " << i << " is slanted";
}

void ExpectEndsOnPorts(const TConnectorElement& connector) {
    const TCADArrayPoint path = GetConnectorPath(connector);
    // ASSERT ends this helper before front() and back() are read from a too-short path.
    ASSERT_GE(path.size(), 2u);
    ExpectPointNear(path.front(), PortAt(*connector.GetBeginElement(), connector.GetBeginIndex()), "begin", 1e-9);
    ExpectPointNear(path.back(), PortAt(*connector.GetEndElement(), connector.GetEndIndex()), "end", 1e-9);
    ExpectOrthogonal(path);
}

// Each case transforms one symbol, then applies the inverse, checking both times; moveB picks B
// instead of A.
TEST(ConnectorFollow, ConnectorsFollowAMovedTurnedOrMirroredSymbol) {
    const struct {
        const char* name;
        bool moveB;
        std::function<void(TGeometryTransform&)> record;
    } cases[] = {
        {"begin moved", false, [](TGeometryTransform& t) { t.Translate(3, 7); }},
        {"begin turned", false, [](TGeometryTransform& t) { t.Rotate(true, 90, 0, 0); }},
        {"end mirrored", true, [](TGeometryTransform& t) { t.Mirror(40, 20, 1, 0); }},
        {"end turned upside down", true, [](TGeometryTransform& t) { t.Rotate(true, 180, 40, 20); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Circuit circuit;
        TElement& moved = c.moveB ? *circuit.b : *circuit.a;
        const TMovedElementIDs ids = {moved.GetID()};
        TGeometryTransform t;
        c.record(t);
        Apply(t, moved, &ids);
        ExpectEndsOnPorts(circuit.connector);
        Apply(t, moved, &ids, true);
        ExpectEndsOnPorts(circuit.connector);
    }
}

TEST(ConnectorFollow, WithoutAListOfMovedElementsNothingIsRerouted) {
    Circuit circuit;
    const TCADArrayPoint before = GetConnectorPath(circuit.connector);
    TGeometryTransform t;
    t.Translate(3, 7);
    // With no ID list the connector keeps its path exactly, even though A moved.
    Apply(t, *circuit.a, nullptr);
    ExpectPoints(GetConnectorPath(circuit.connector), before);
}

TEST(ConnectorFollow, ConnectorBetweenTwoMovedSymbolsIsShiftedWholeByItsBeginSymbol) {
    Circuit circuit;
    // Both symbols are listed as moved. Moving A, the begin symbol, by (5, -2) then shifts every
    // point by that offset: 10,0 becomes 15,-2 and 30,20 becomes 35,18. A pure translation leaves
    // nothing for RealignConnectorEnds to change.
    const TMovedElementIDs ids = {2, 1};
    TGeometryTransform t;
    t.Translate(5, -2);
    Apply(t, *circuit.b, &ids);
    ExpectPoints(GetConnectorPath(circuit.connector), {P(10, 0), P(25, 0), P(25, 20), P(30, 20)});
    Apply(t, *circuit.a, &ids);
    ExpectPoints(GetConnectorPath(circuit.connector), {P(15, -2), P(30, -2), P(30, 18), P(35, 18)});
    RealignConnectorEnds(circuit.elements, ids);
    ExpectPoints(GetConnectorPath(circuit.connector), {P(15, -2), P(30, -2), P(30, 18), P(35, 18)});
}

// Turning or mirroring a selection used to leave the far end of a connector
// inside it where the shift with its begin symbol had put it.
TEST(ConnectorFollow, RealignBringsTheFarEndBackAfterTheSelectionTurnsOrMirrors) {
    const struct {
        const char* name;
        std::function<void(TGeometryTransform&)> record;
    } cases[] = {
        {"turn", [](TGeometryTransform& t) { t.Rotate(true, 90, 20, 10); }},
        {"mirror", [](TGeometryTransform& t) { t.Mirror(20, 10, 0, 1); }},
        {"scale", [](TGeometryTransform& t) { t.Scale(2, 1, 0, 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Circuit circuit;
        const TMovedElementIDs ids = {1, 2};
        TGeometryTransform t;
        c.record(t);
        // Forward and then inverse, each on both symbols, so the inverse pass starts from the
        // realigned path.
        for (const bool inverse : {false, true}) {
            Apply(t, *circuit.a, &ids, inverse);
            Apply(t, *circuit.b, &ids, inverse);
            const TCADArrayPoint shifted = GetConnectorPath(circuit.connector);
            // The shift alone leaves B's end more than 1 away from its port, so the realign call
            // is what brings it back.
            EXPECT_GT(PointDistance(shifted.back(), PortAt(*circuit.b, 0)), 1) << "the shift alone reaches the end";
            RealignConnectorEnds(circuit.elements, ids);
            ExpectEndsOnPorts(circuit.connector);
        }
    }
}

TEST(ConnectorFollow, MembersOfAMovedGroupKeepTheirConnectorsAttached) {
    TElement group;
    group.SetID(10);
    Circuit circuit;
    // A and B become children of the group, whose ID 10 is the only one listed as moved.
    for (auto* member : {circuit.a.release(), circuit.b.release()})
        AddChild(group, std::unique_ptr<TElement>(member));
    auto outside = Circuit::Symbol(3, P(0, 60));
    TConnectorElement toOutside;
    // toOutside runs from B inside the group to a symbol with ID 3 outside it.
    Circuit::Connect(toOutside, *group.GetChildren().GetItem(1), 1, *outside, 1,
                     {P(50, 20), P(10, 0), P(10, 40), P(-40, 40)});
    circuit.elements.Add(&group);

    const TMovedElementIDs ids = {10};
    TGeometryTransform t;
    t.Rotate(true, 30, 0, 0);
    Apply(t, group, &ids);
    // The connector leaving the group follows at once; the one between two members lands on its
    // ports only after RealignConnectorEnds.
    ExpectEndsOnPorts(toOutside);
    RealignConnectorEnds(circuit.elements, ids);
    ExpectEndsOnPorts(circuit.connector);
}

TEST(ConnectorFollow, ConnectorsOfASocketFollowTheSocketsOwner) {
    Circuit circuit;
    TConnectorSocketElement socket;
    // The socket sits at 0,5 and belongs to A; rotating A 90 degrees about the origin takes it to
    // -5,0.
    static_cast<TSimpleGeometry*>(socket.GetGeometry())->SetPointArray({P(0, 5)});
    socket.SetOwnerElement(circuit.a.get());
    TElements& connectors = circuit.a->GetConnectors();
    // Moving the socket to the front of A's connector list puts it ahead of circuit.connector.
    connectors.Move(connectors.IndexOf(&socket), 0);
    TConnectorElement fromSocket;
    Circuit::Connect(fromSocket, socket, 0, *circuit.b, 1, {P(0, 5), P(0, 30), P(50, 30), P(50, 15)});

    const TMovedElementIDs ids = {1};
    TGeometryTransform t;
    t.Rotate(true, 90, 0, 0);
    Apply(t, *circuit.a, &ids);
    ExpectPointNear(socket.GetCenter(), P(-5, 0));
    ExpectEndsOnPorts(fromSocket);
    ExpectEndsOnPorts(circuit.connector);
}

TEST(ConnectorFollow, ConnectorFromASymbolToItselfIsShiftedWhole) {
    auto symbol = Circuit::Symbol(1, P(0, 0));
    TConnectorElement loop;
    Circuit::Connect(loop, *symbol, 0, *symbol, 1, {P(-10, 0), P(0, 10), P(20, 0), P(0, -10)});
    const TMovedElementIDs ids = {1};
    TGeometryTransform t;
    t.Translate(4, 4);
    Apply(t, *symbol, &ids);
    // Reads the stored array rather than GetConnectorPath; of its points only the first changes,
    // by the (4, 4) translation.
    ExpectPoints(static_cast<TSimpleGeometry*>(loop.GetGeometry())->GetPointArray(),
                 {P(-6, 4), P(0, 10), P(20, 0), P(0, -10)});
}

// Connection point indexes come from files.
TEST(ConnectorFollow, ConnectorWhoseIndexNamesNoPointIsLeftAlone) {
    // The symbols have ports 0 and 1, so 2 and -1 name no point; each value is tried at either
    // end.
    for (const std::int32_t badIndex : {2, -1}) {
        for (const bool badBegin : {true, false}) {
            SCOPED_TRACE(std::to_string(badIndex) + (badBegin ? " at the begin" : " at the end"));
            Circuit circuit;
            if (badBegin)
                circuit.connector.SetBeginIndex(badIndex);
            else
                circuit.connector.SetEndIndex(badIndex);
            const TCADArrayPoint before = GetConnectorPath(circuit.connector);
            TGeometryTransform t;
            t.Rotate(true, 90, 0, 0);
            // Transforms pile up over the three ID sets, yet the path must stay exactly as it was.
            for (const TMovedElementIDs& ids : {TMovedElementIDs{1}, TMovedElementIDs{2}, TMovedElementIDs{1, 2}}) {
                for (TElement* e : {circuit.a.get(), circuit.b.get()})
                    Apply(t, *e, &ids);
                RealignConnectorEnds(circuit.elements, ids);
            }
            ExpectPoints(GetConnectorPath(circuit.connector), before);
        }
    }
}

} // namespace
