/*
 * Checks the host's connection-point list interface on one element. The fixture builds a box with
 * three connection points, wraps it and fetches its IPoints. Each test drives that interface and
 * then inspects the element, its connectors, the document's modified flag and the edit history
 * directly. The tests cover adding points, reading them one at a time or as a flat double array,
 * deleting a point that has connectors on it, and the disconnected result once the element is
 * erased.
 */
#include "SettingsModelFixture.h"

#include "com/SafeArray.h"
#include "model/connectors/ConnectorElement.h"

#include <vector>

namespace zor::test {
namespace {

using com::ComPtr;
using vecdraft::IPoints;

class PointsIntfTest : public ObjectModelTest {
protected:
    // A box with connection points on its left side, its right side and its top.
    TElement& Symbol() {
        // The points are added in this order, so the tests rely on their indices: 0 is (-10,0), 1
        // is (10,0) and 2 is (0,5).
        auto symbol = Box(0, 0, 20, 10);
        symbol->SetKind(etElement);
        for (const TCADPoint& point : {P(-10, 0), P(10, 0), P(0, 5)})
            symbol->GetConnectionPoints().Add(point);
        return Put(std::move(symbol));
    }
    ComPtr<IPoints> PointsOf(TElement& element) {
        ComPtr<IPoints> points;
        // EXPECT rather than ASSERT, because gtest's ASSERT cannot be used in a function that
        // returns a value; a failed get records a failure and hands back an empty pointer.
        EXPECT_EQ(Wrap(element)->get_ConnectionPoints(points.Put()), com::S_OK);
        return points;
    }
    TConnectorElement& ConnectorTo(TElement& element, int index, bool atBegin) {
        // The connector's own two points lie away from the symbol. Only the begin or end element
        // and index tie it to a connection point, and those are all the delete test reads.
        TConnectorElement& connector = Put(Connector({P(-40, 0), P(-30, 0)}));
        if (atBegin) {
            connector.SetBeginElement(&element);
            connector.SetBeginIndex(index);
        } else {
            connector.SetEndElement(&element);
            connector.SetEndIndex(index);
        }
        return connector;
    }
};

TEST_F(PointsIntfTest, PointsReadAsOneArrayAndItemsOutsideTheListFail) {
    TElement& symbol = Symbol();
    ComPtr<IPoints> points = PointsOf(symbol);
    // The counter subscribes and the modified flag is cleared only after the symbol is built, so
    // the Add below is the only source of a notice and of the modified state.
    ChangeCounter counter(symbol);
    Document().Notices().Subscribe(counter);
    Document().SetModified(false);
    ASSERT_EQ(points->Add({1, 2, 3}), com::S_OK);
    EXPECT_EQ(counter.changes, 1);
    EXPECT_TRUE(Document().IsModified());
    Document().Notices().Unsubscribe(counter);

    std::int32_t count = 0;
    ASSERT_EQ(points->get_Count(&count), com::S_OK);
    // The three seeded points plus the one just added.
    ASSERT_EQ(count, 4);
    vecdraft::TxCADPoint item{};
    ASSERT_EQ(points->get_Items(3, &item), com::S_OK);
    EXPECT_EQ(std::vector<double>({item.x, item.y, item.z}), std::vector<double>({1, 2, 3}));
    // -1 and 4 lie just outside the valid range 0..3. The item is preset to 7s, so the x check
    // shows that a failed get leaves its output untouched.
    for (std::int32_t outside : {-1, 4}) {
        item = {7, 7, 7};
        EXPECT_EQ(points->get_Items(outside, &item), com::E_INVALIDARG);
        EXPECT_NE(LastError().find("outside"), std::string::npos);
        EXPECT_EQ(item.x, 7);
    }

    com::Variant all;
    ASSERT_EQ(points->get_Points(&all), com::S_OK);
    ASSERT_EQ(all.Type(), com::VT_ARRAY | com::VT_R8);
    const com::SafeArray& array = all.Array();
    ASSERT_EQ(array.Dimensions(), 1u);
    EXPECT_EQ(array.LowBound(0), 0);
    // Flat x, y, z triples in point order: the three seeded points with z 0, then the added
    // (1,2,3). Four points give 12 doubles, starting at low bound 0.
    const std::vector<double> expected{-10, 0, 0, 10, 0, 0, 0, 5, 0, 1, 2, 3};
    ASSERT_EQ(array.ElementCount(), expected.size());
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(expected.size()); ++i)
        EXPECT_EQ(array.Get(std::vector<std::int32_t>{i}).ValueAs<double>(), expected[static_cast<std::size_t>(i)]);

    // An element without connection points gives an empty array.
    ASSERT_EQ(PointsOf(Put(Box(0, 0, 1, 1)))->get_Points(&all), com::S_OK);
    // The same Variant is reused, so a count of 0 shows that get_Points replaced the earlier
    // 12-element array.
    EXPECT_EQ(all.Array().ElementCount(), 0u);
}

TEST_F(PointsIntfTest, DeletingAConnectionPointDetachesAndRenumbersTheConnectorsOnIt) {
    TElement& symbol = Symbol();
    // One connector per point: onFirst at its begin on point 0, onSecond at its end on point 1,
    // onThird at its begin on point 2.
    TConnectorElement& onFirst = ConnectorTo(symbol, 0, true);
    TConnectorElement& onSecond = ConnectorTo(symbol, 1, false);
    TConnectorElement& onThird = ConnectorTo(symbol, 2, true);
    ComPtr<IPoints> points = PointsOf(symbol);
    const int history = Edit().History().Count();

    // Deleting index 1 detaches the connector on it (element null, index -1). The later index 2
    // shifts down to 1 and index 0 stays as it was, so the symbol goes from three connectors to
    // two.
    ASSERT_EQ(points->Delete(1), com::S_OK);
    EXPECT_EQ(symbol.GetConnectionPoints().GetCount(), 2);
    EXPECT_EQ(onFirst.GetBeginElement(), &symbol);
    EXPECT_EQ(onFirst.GetBeginIndex(), 0);
    EXPECT_EQ(onSecond.GetEndElement(), nullptr);
    EXPECT_EQ(onSecond.GetEndIndex(), -1);
    EXPECT_EQ(onThird.GetBeginElement(), &symbol);
    EXPECT_EQ(onThird.GetBeginIndex(), 1);
    EXPECT_EQ(symbol.GetConnectors().Count(), 2);
    // A host's change of points is not an undo step.
    EXPECT_EQ(Edit().History().Count(), history);

    // Unlike get_Items, Delete returns S_OK outside 0..1 and changes nothing, so the result does
    // not tell a missed index from a real delete.
    for (std::int32_t outside : {-1, 2, 99})
        EXPECT_EQ(points->Delete(outside), com::S_OK);
    EXPECT_EQ(symbol.GetConnectionPoints().GetCount(), 2);
}

TEST_F(PointsIntfTest, PointsOfAGoneElementFail) {
    TElement& symbol = Symbol();
    ComPtr<IPoints> points = PointsOf(symbol);
    // The element is erased while the wrapper is still held; every later call then reports
    // RPC_E_DISCONNECTED instead of reaching the erased element.
    Document().EraseElement(&symbol);
    std::int32_t count = -1;
    EXPECT_EQ(points->get_Count(&count), com::RPC_E_DISCONNECTED);
    EXPECT_EQ(points->Add({0, 0, 0}), com::RPC_E_DISCONNECTED);
    EXPECT_EQ(points->Delete(0), com::RPC_E_DISCONNECTED);
}

} // namespace
} // namespace zor::test
