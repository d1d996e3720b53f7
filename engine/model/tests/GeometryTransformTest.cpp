/*
 * Checks that a recorded TGeometryTransform of moves, scales, turns and mirrors changes elements
 * and geometries as expected, and that applying it again with the undo flag set restores them.
 * CollectNumbers and Snapshot flatten every point and picture matrix entry of an element into one
 * list, so Near can compare states before, during and after a transform. EveryGeometryKind and
 * EveryTransform feed a cross product of cases. Each transform is recorded first and applied
 * afterwards, either through TransformElement or through Compose followed by TransformGeometry.
 */
#include "TransformTestUtil.h"

#include "model/connectors/ConnectorSocketElement.h"
#include "model/elements/GeometryTransform.h"
#include "model/math/CADMath.h"
#include "model/styles/LineStyle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace zor;
using namespace zor::test;

namespace {

// Every number a transform may change: stored points of every part, and a
// picture's own matrix.
void CollectNumbers(const TGeometry& geometry, std::vector<double>& out) {
    // The three branches are exclusive: a plain geometry gives its points, a collection recurses
    // into each item in index order, and a style geometry recurses into the geometry it wraps.
    if (const auto* simple = dynamic_cast<const TSimpleGeometry*>(&geometry)) {
        for (const TCADPoint& p : simple->GetPointArray())
            out.insert(out.end(), {p.X, p.Y, p.Z});
    } else if (const auto* collection = dynamic_cast<const TCollectionGeometry*>(&geometry)) {
        for (int i = 0; i < collection->GetCount(); ++i)
            CollectNumbers(collection->GetItem(i), out);
    } else if (const auto* styled = dynamic_cast<const TStyleGeometry*>(&geometry)) {
        // A style geometry with no inner geometry adds nothing instead of being dereferenced.
        if (styled->GetGeometry())
            CollectNumbers(*styled->GetGeometry(), out);
    }
    // Kept outside the else-if chain, so a picture adds its 16 matrix entries, row by row, after
    // whatever points the chain already took from it.
    if (const auto* image = dynamic_cast<const TImageGeometry*>(&geometry))
        for (const auto& row : image->GetMatrix().M)
            out.insert(out.end(), std::begin(row), std::end(row));
}

// Geometry numbers come first and connection points last, so two snapshots of one element line up
// position by position. The element must have a geometry, since it is dereferenced unchecked.
std::vector<double> Snapshot(const TElement& element) {
    std::vector<double> out;
    CollectNumbers(*element.GetGeometry(), out);
    for (const TCADPoint& p : element.GetConnectionPoints().GetPointArray())
        out.insert(out.end(), {p.X, p.Y, p.Z});
    return out;
}

// Lists of different length never match. The test is a negated less-or-equal, so a NaN difference,
// for which every comparison is false, counts as a mismatch.
bool Near(const std::vector<double>& a, const std::vector<double>& b, double tolerance) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!(std::fabs(a[i] - b[i]) <= tolerance))
            return false;
    return true;
}

// The factory builds a fresh geometry on each call, so every transform case starts from the same
// untouched shape.
struct GeometryKind {
    const char* name;
    std::function<std::unique_ptr<TGeometry>()> make;
};

// Thirteen kinds, covering plain point lists, text, a picture with its own matrix, a styled
// wrapper and a nested collection.
std::vector<GeometryKind> EveryGeometryKind() {
    return {
        {"point",
         [] {
             return MakeSimple<TPointGeometry>({{3, 4, 0}});
         }},
        {"polyline",
         [] {
             return MakeSimple<TPolyLineGeometry>({{1, 2, 0}, {5, 0, 0}, {5, 3, 0}});
         }},
        {"arrow head",
         [] {
             return MakeSimple<TArrowHeadGeometry>({{1, 2, 0}, {5, 0, 0}, {5, 3, 0}});
         }},
        {"polygon",
         [] {
             return MakeSimple<TPolygonGeometry>({{1, 1, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}});
         }},
        {"rectangle", [] { return RectGeometry(0, 4, 6, 0); }},
        {"circle",
         [] {
             return MakeSimple<TCircleGeometry>({{2, 3, 0}, {5, 0, 0}});
         }},
        {"arc",
         [] {
             return MakeSimple<TArcGeometry>({{0, 0, 0}, {5, 5, 0}, {10, 0, 0}});
         }},
        {"ellipse",
         [] {
             return MakeSimple<TEllipseGeometry>({{2, 2, 0}, {6, 0, 0}, {0, 3, 0}});
         }},
        {"elliptic arc",
         [] {
             return MakeSimple<TEllipticArcGeometry>({{2, 2, 0}, {6, 0, 0}, {0, 3, 0}, {6, 0, 0}, {0, 3, 0}});
         }},
        {"text",
         [] {
             auto g = MakeSimple<TTextGeometry>({{1, 2, 0}, {3, 0, 0}, {0, 1, 0}});
             g->SetText("P1");
             return std::unique_ptr<TGeometry>(std::move(g));
         }},
        {"image",
         [] {
             auto g = MakeSimple<TImageGeometry>({{1, 2, 0}, {3, 0, 0}, {0, 1, 0}});
             // The picture gets a turned and flipped matrix of its own, so a transform that left
             // it unchanged or failed to restore it shows up in the snapshot.
             g->SetMatrix(MatrixMultiply(RotateMatrix(0.3), ScaleMatrix(1, -2)));
             return std::unique_ptr<TGeometry>(std::move(g));
         }},
        {"style geometry",
         [] {
             auto g = std::make_unique<TStyleGeometry>();
             g->SetStyle(std::make_unique<TLineStyle>());
             // The wrapped polyline is what CollectNumbers reaches through the style geometry.
             g->SetGeometry(MakeSimple<TPolyLineGeometry>({{-1, 2, 0}, {4, 4, 0}}));
             return std::unique_ptr<TGeometry>(std::move(g));
         }},
        {"geometries",
         [] {
             auto g = std::make_unique<TGeometries>();
             std::unique_ptr<TGeometry> circle = MakeSimple<TCircleGeometry>({{2, 3, 0}, {5, 0, 0}});
             std::unique_ptr<TGeometry> rect = RectGeometry(-3, 4, 6, 1);
             // Circle and rectangle sit in one collection, so the recursion over items is covered.
             g->Add(circle);
             g->Add(rect);
             return std::unique_ptr<TGeometry>(std::move(g));
         }},
    };
}

// lockElement sets both the width and the height lock of the element before the transform. changes
// says whether the first, forward application is expected to alter any number at all.
struct TransformCase {
    const char* name;
    std::function<void(TGeometryTransform&)> record;
    bool lockElement = false;
    bool changes = true;
};

// Rotate takes degrees when its first argument is true, as in the 30 degree case, and radians when
// it is false, as in the right angle case.
std::vector<TransformCase> EveryTransform() {
    return {
        {"move", [](TGeometryTransform& t) { t.Translate(7, -3); }},
        {"move locked in Y",
         [](TGeometryTransform& t) {
             t.SetLockMoveY(true);
             t.Translate(7, -3);
         }},
        {"scale", [](TGeometryTransform& t) { t.Scale(2, 0.5, 1, 1); }},
        {"scale locked in X",
         [](TGeometryTransform& t) {
             t.SetLockScaleX(true);
             t.Scale(2, 0.5, 1, 1);
         }},
        {"scale of an element locked in size", [](TGeometryTransform& t) { t.Scale(2, 0.5, 1, 1); }, true, false},
        {"rotate 30 degrees", [](TGeometryTransform& t) { t.Rotate(true, 30, 2, 3); }},
        {"rotate a right angle", [](TGeometryTransform& t) { t.Rotate(false, std::numbers::pi / 2, -1, 0); }},
        {"mirror horizontally", [](TGeometryTransform& t) { t.Mirror(1, 0, 1, 0); }},
        {"mirror vertically", [](TGeometryTransform& t) { t.Mirror(0, 1, 0, 1); }},
        {"mirror with both flags", [](TGeometryTransform& t) { t.Mirror(0, 1, 1, 1); }},
        {"move, turn and scale",
         [](TGeometryTransform& t) {
             // Three steps are recorded into one transform, so undoing it checks the inverse of a
             // composed sequence. The final Scale uses a centre of (1, -1).
             t.Translate(2, 1);
             t.Rotate(true, -45, 0, 0);
             t.Scale(3, 3, 1, -1);
         }},
    };
}

// 13 kinds times 11 transforms make 143 cases, each traced by name. A forward application must
// change the snapshot exactly when changes is true. The undo application, with its second argument
// true, must bring every number back within 1e-9.
TEST(GeometryTransform, EveryTransformOfEveryGeometryKindIsUndoneByItsInverse) {
    for (const GeometryKind& kind : EveryGeometryKind())
        for (const TransformCase& c : EveryTransform()) {
            SCOPED_TRACE(std::string(kind.name) + ", " + c.name);
            // The second connection point has a nonzero Z, so Z values are tracked as well.
            auto element = ElementWith(kind.make(), {{1, 0, 0}, {0, 2, 0.5}});
            element->SetLockWidth(c.lockElement);
            element->SetLockHeight(c.lockElement);
            const std::vector<double> before = Snapshot(*element);

            TGeometryTransform transform;
            c.record(transform);
            transform.TransformElement(*element, false, true, true);
            EXPECT_EQ(!Near(Snapshot(*element), before, 1e-9), c.changes);
            transform.TransformElement(*element, true, true, true);
            EXPECT_TRUE(Near(Snapshot(*element), before, 1e-9));
        }
}

TEST(GeometryTransform, RightAngleTurnMapsPointsAndVectorsExactly) {
    TGeometryTransform t;
    // Turning (20, 0) a quarter turn about (10, 0) gives (10, 10), while the vector matrix ignores
    // the centre and turns (10, 0) into (0, 10). EXPECT_EQ demands these exactly, so the quarter
    // turn must leave no rounding residue.
    t.Rotate(false, std::numbers::pi / 2, 10, 0);
    const TCADPoint point = TransformPoint(P(20, 0), t.GetPointMatrix());
    const TCADPoint vector = TransformPoint(P(10, 0), t.GetVectorMatrix());
    EXPECT_EQ(point.X, 10);
    EXPECT_EQ(point.Y, 10);
    EXPECT_EQ(vector.X, 0);
    EXPECT_EQ(vector.Y, 10);

    // Asking again composes from scratch, not on top of the last result.
    const TCADMatrix first = t.GetPointMatrix();
    const TCADMatrix second = t.GetPointMatrix();
    // The comparison is bytewise, so even a last-bit difference between the two calls fails.
    EXPECT_EQ(std::memcmp(&first, &second, sizeof first), 0);

    // After Reset the point matrix leaves (20, 0) where it was.
    t.Reset();
    const TCADPoint unmoved = TransformPoint(P(20, 0), t.PointMatrix());
    ExpectPointNear(unmoved, P(20, 0));
}

TEST(GeometryTransform, LockSwitchesAndMirrorFlags) {
    struct Case {
        const char* name;
        std::function<void(TGeometryTransform&)> record;
        TCADPoint expected;
    };
    // Each case maps (3, 4). Scale 2 with X locked gives (3, 8), and a move of (5, 6) locked in Y
    // gives (8, 4). A move lock set before Reset still holds, giving (3, 10). Mirror(1, 1, 1, 0)
    // reflects X about 1, so 3 becomes -1. With both flags only Y is reflected about 1, so 4
    // becomes -2, and with no flag nothing moves.
    const Case cases[] = {
        {"scale locked in X",
         [](TGeometryTransform& t) {
             t.SetLockScaleX(true);
             t.Scale(2, 2, 0, 0);
         },
         P(3, 8)},
        {"move locked in Y",
         [](TGeometryTransform& t) {
             t.SetLockMoveY(true);
             t.Translate(5, 6);
         },
         P(8, 4)},
        {"locks stay after a reset",
         [](TGeometryTransform& t) {
             t.SetLockMoveX(true);
             t.Reset();
             t.Translate(5, 6);
         },
         P(3, 10)},
        {"horizontal mirror", [](TGeometryTransform& t) { t.Mirror(1, 1, 1, 0); }, P(-1, 4)},
        {"both mirror flags flip upside down only", [](TGeometryTransform& t) { t.Mirror(1, 1, 1, 1); }, P(3, -2)},
        {"no mirror flag", [](TGeometryTransform& t) { t.Mirror(1, 1, 0, 0); }, P(3, 4)},
    };
    for (const Case& c : cases) {
        TGeometryTransform t;
        c.record(t);
        ExpectPointNear(TransformPoint(P(3, 4), t.GetPointMatrix()), c.expected, c.name);
    }
}

TEST(GeometryTransform, ElementLockedInSizeSkipsScalesButNotTurns) {
    auto element = ElementWith(RectGeometry(0, 2, 4, 0));
    element->SetLockWidth(true);
    element->SetLockHeight(true);
    TGeometryTransform t;
    t.Scale(3, 3, 0, 0);
    t.Rotate(true, 90, 0, 0);
    t.TransformElement(*element, false, true, true);
    const auto& points = static_cast<TSimpleGeometry*>(element->GetGeometry())->GetPointArray();
    // The rectangle's three points read as its centre and two half sides. The centre (2, 1) turns
    // to (-1, 2), (2, 0) to (0, 2) and (0, 1) to (-1, 0), and the threefold scale is left out.
    ExpectPoints(points, {P(-1, 2), P(0, 2), P(-1, 0)});
}

TEST(GeometryTransform, PictureMatrixTurnsWithTheFrame) {
    auto image = MakeSimple<TImageGeometry>({{4, 0, 0}, {2, 0, 0}, {0, 1, 0}});
    const TCADMatrix own = ScaleMatrix(-1, 1);
    image->SetMatrix(own);
    TGeometryTransform t;
    t.Rotate(true, 90, 0, 0);
    // Without TransformElement, the transform is composed by hand before being applied to a bare
    // geometry.
    t.Compose(kAllMatrixTypes);
    t.TransformGeometry(image.get());
    // The centre (4, 0) turns to (0, 4), and the sides (2, 0) and (0, 1) turn to (0, 2) and (-1,
    // 0).
    ExpectPoints(image->GetPointArray(), {P(0, 4), P(0, 2), P(-1, 0)});
    // The turn is multiplied onto the picture's own matrix, with the own matrix as the first
    // factor.
    const TCADMatrix expected = MatrixMultiply(own, RotateMatrix(std::numbers::pi / 2));
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(image->GetMatrix().M[i][j], expected.M[i][j], 1e-15);
    // A null geometry is handed over too, and the test asks only that the call returns.
    t.TransformGeometry(nullptr);
}

// A group whose extent centre does not turn with it: its port on the far
// end of the long member must stay on that member's corner.
TEST(GeometryTransform, GroupPortsStayOnTheirMembersAfterAnOddTurn) {
    for (const double degrees : {30.0, 90.0, -135.0}) {
        SCOPED_TRACE(degrees);
        TElement group;
        AddChild(group, ElementWith(RectGeometry(0, 10, 10, 0)));
        // The arm spans X 20 to 40 around its centre (30, 2), so its connection point (10, 0)
        // lands on (40, 2), the same spot as the group port.
        TElement* arm = AddChild(group, ElementWith(RectGeometry(20, 4, 40, 0), {{10, 0, 0}}));
        const TCADPoint port = P(40, 2);
        const TCADPoint centre = group.GetCenter();
        // Connection points are held relative to the centre, so the group port is entered as its
        // offset from the group's own centre.
        group.GetConnectionPoints().Add(P(port.X - centre.X, port.Y - centre.Y));

        TGeometryTransform t;
        t.Rotate(true, degrees, 3, -1);
        t.TransformElement(group, false, true, true);
        // The degrees are converted to radians here to predict where (40, 2) goes when turned
        // about (3, -1).
        const TCADPoint expected = RotatePoint(port, P(3, -1), degrees * std::numbers::pi / 180);
        ExpectPointNear(PortAt(group, 0), expected, "group port", 1e-9);
        ExpectPointNear(PortAt(*arm, 0), expected, "member port", 1e-9);

        // Undo must return the group port to (40, 2), although the group's extent centre moves
        // differently from its members.
        t.TransformElement(group, true, true, true);
        ExpectPointNear(PortAt(group, 0), port, "group port after undo", 1e-9);
    }
}

TEST(GeometryTransform, LabelsMoveWithTheirCentreAndKeepTheirShape) {
    auto element = ElementWith(RectGeometry(-2, 2, 2, -2));
    // The label's first point is its centre, at (0, 8).
    TLabelElement* label = AddLabel(*element, P(0, 8));
    TGeometryTransform t;
    t.Rotate(true, 90, 0, 0);
    t.Scale(2, 2, 0, 0);
    t.TransformElement(*element, false, true, true);
    const auto& points = static_cast<TSimpleGeometry*>(label->GetGeometry())->GetPointArray();
    // The centre turns to (-8, 0) and is then doubled to (-16, 0), while the other two points keep
    // the label's size and direction.
    ExpectPoints(points, {P(-16, 0), P(2, 0), P(0, 1)});

    t.TransformElement(*element, true, true, true);
    ExpectPoints(points, {P(0, 8), P(2, 0), P(0, 1)});
}

TEST(GeometryTransform, SocketsFollowMovesAndTurnsButNotScales) {
    auto element = ElementWith(RectGeometry(-5, 2, 5, -2));
    TConnectorSocketElement socket;
    // The socket's single point is its centre, on the element's right edge at (5, 0).
    static_cast<TSimpleGeometry*>(socket.GetGeometry())->SetPointArray({P(5, 0)});
    socket.SetOwnerElement(element.get());
    element->GetConnectors().Add(&socket);
    // It is read afresh each time, because the socket's point is changed in place.
    const auto socketPoint = [&] { return socket.GetCenter(); };

    const struct {
        const char* name;
        std::function<void(TGeometryTransform&)> record;
        TCADPoint expected;
    } cases[] = {
        {"move", [](TGeometryTransform& t) { t.Translate(3, 1); }, P(8, 1)},
        {"turn", [](TGeometryTransform& t) { t.Rotate(true, 90, 0, 0); }, P(0, 5)},
        {"mirror", [](TGeometryTransform& t) { t.Mirror(1, 0, 1, 0); }, P(-3, 0)},
        {"scale about the centre", [](TGeometryTransform& t) { t.Scale(2, 2, 0, 0); }, P(5, 0)},
    };
    // For this element centred on (0, 0), a move gives (8, 1), a quarter turn gives (0, 5), and a
    // mirror about X = 1 gives 2 - 5 = -3. A double scale leaves the socket at (5, 0). Each case
    // is undone before the next, so all of them start from (5, 0).
    for (const auto& c : cases) {
        TGeometryTransform t;
        c.record(t);
        t.TransformElement(*element, false, true, true);
        ExpectPointNear(socketPoint(), c.expected, c.name);
        t.TransformElement(*element, true, true, true);
        ExpectPointNear(socketPoint(), P(5, 0), std::string(c.name) + " undone");
    }
}

// Owners come from files, so sockets may name each other.
TEST(GeometryTransform, SocketsListedInALoopAreEachMovedOnce) {
    auto element = ElementWith(RectGeometry(-5, 2, 5, -2));
    TConnectorSocketElement a, b;
    static_cast<TSimpleGeometry*>(a.GetGeometry())->SetPointArray({P(5, 0)});
    static_cast<TSimpleGeometry*>(b.GetGeometry())->SetPointArray({P(-5, 0)});
    element->GetConnectors().Add(&a);
    // a lists b and itself, and b lists a back, so a walk that followed every entry would reach a
    // more than once.
    a.GetConnectors().Add(&b);
    a.GetConnectors().Add(&a);
    b.GetConnectors().Add(&a);
    TGeometryTransform t;
    t.Translate(1, 1);
    t.TransformElement(*element, false, true, true);
    // a is moved by (1, 1) once, not twice, despite the loop.
    ExpectPointNear(a.GetCenter(), P(6, 1));
    ExpectPointNear(b.GetCenter(), P(-5, 0)); // a socket's own transform has no moves to pass on
    // The loop was listed by hand, with no references behind it: unlist it before the sockets go.
    for (TElement* listed : {element.get(), static_cast<TElement*>(&a), static_cast<TElement*>(&b)})
        listed->GetConnectors().Clear();
}

TEST(GeometryTransform, ChildrenOfAGroupLockedInSizeAreNotScaled) {
    TElement group;
    group.SetLockWidth(true);
    group.SetLockHeight(true);
    TElement* child = AddChild(group, ElementWith(RectGeometry(0, 2, 2, 0)));
    TGeometryTransform t;
    t.Scale(5, 5, 0, 0);
    t.Translate(1, 0);
    t.TransformElement(group, false, true, true);
    // With the group locked in size, the fivefold scale is skipped for its child too. Only the
    // move shifts the child's centre from (1, 1) to (2, 1), and the half sides stay (1, 0) and (0,
    // 1).
    ExpectPoints(static_cast<TSimpleGeometry*>(child->GetGeometry())->GetPointArray(), {P(2, 1), P(1, 0), P(0, 1)});
}

} // namespace
