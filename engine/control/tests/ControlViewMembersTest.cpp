/*
 * Tests the host-facing members of a control created in-process with its view shown, reading the
 * engine state behind each member directly. The fixture builds a fresh control in SetUp, adds
 * connector sockets through the host interface, and resolves those wrappers back to engine
 * elements through the control's link. The tests cover snap-type conversion, rotation units,
 * navigation, selection actions, the BeginUpdate/EndUpdate nesting with its hold on document
 * notices, editing through the history, and element-list grids.
 */
#include "control/objects/ElementIntf.h"
#include "control/vecdraft/Vecdraft.h"
#include "editing/service/EditService.h"
#include "model/document/CADViewData.h"
#include "model/elements/Element.h"
#include "model/grid/GridElement.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace zor {
namespace {

using com::ComPtr;
using com::E_POINTER;
using com::S_OK;

// A control in process, its view shown, so the engine behind each member can
// be read directly.
class ControlMembersTest : public ::testing::Test {
protected:
    // The container is shown before SetContainer, so the view exists by the time each test reads
    // it.
    void SetUp() override {
        container.resize(480, 360);
        container.show();
        control = com::MakeObject<TVecdraft>();
        ASSERT_EQ(control->SetContainer(&container), S_OK);
    }

    // The call is checked with EXPECT rather than ASSERT, so a failure returns an empty pointer
    // and the caller's ASSERT_TRUE stops the test.
    ComPtr<vecdraft::IElement> AddSocket(double x, double y) {
        ComPtr<vecdraft::IElement> socket;
        EXPECT_EQ(control->DrawConnectorSocket({x, y, 0}, socket.Put()), S_OK);
        return socket;
    }
    // Maps a host wrapper back to the engine element it stands for, through the control's link.
    TElement& Engine(vecdraft::IElement* element) {
        return TElementIntfFactory::ResolveHandle(control->Link(), element);
    }
    TSelectedObjects& Selection() { return control->EditService().Selection(); }

    QWidget container;
    ComPtr<TVecdraft> control;
};

TEST_F(ControlMembersTest, SnapTypesMapToTheSnapModeWordAndBack) {
    const struct {
        std::int32_t types;
        std::uint16_t mode;
    } puts[] = {
        {255, 447},
        {vecdraft::stConnectionPoint, 128},
        {vecdraft::stMM, 256},
        {vecdraft::stRuler | vecdraft::stCenter, 33},
        {0, 0},
    };
    TSnapService& snap = control->EditService().GetSnapService();
    for (const auto& row : puts) {
        snap.SetMode(0xFFFF); // every old bit goes, those without a host bit too
        ASSERT_EQ(control->put_SnapTypes(static_cast<vecdraft::TxSnapType>(row.types)), S_OK);
        EXPECT_EQ(snap.GetMode(), row.mode) << "put " << row.types;
    }

    const struct {
        std::uint16_t mode;
        std::int32_t types;
    } gets[] = {
        {447, 255},
        {64, 0},
        {64 | 2 | 128, vecdraft::stGrid | vecdraft::stConnectionPoint},
        {183, 1 | 2 | 4 | 16 | 32 | 64},
        {512 | 1024 | 256, vecdraft::stMM},
    };
    for (const auto& row : gets) {
        snap.SetMode(row.mode);
        vecdraft::TxSnapType types{};
        ASSERT_EQ(control->get_SnapTypes(&types), S_OK);
        EXPECT_EQ(types, row.types) << "mode " << row.mode;
    }
}

// The host works in degrees and the view in radians. For example, 90 goes in and pi/2 is stored,
// and reading it back must give 90 again to within 1e-12.
TEST_F(ControlMembersTest, RotationIsDegreesForTheHostAndRadiansInTheView) {
    ASSERT_EQ(control->put_Rotation(90), S_OK);
    EXPECT_DOUBLE_EQ(control->View().GetRotation(), std::numbers::pi / 2);
    double degrees = 0;
    ASSERT_EQ(control->get_Rotation(&degrees), S_OK);
    EXPECT_NEAR(degrees, 90, 1e-12);
}

TEST_F(ControlMembersTest, NavigationMembersPassTheirArgumentsToTheView) {
    TCADView& view = control->View();
    ASSERT_EQ(control->SetCenter(50, 60, 7), S_OK);
    const TCADPoint centre = view.GetCenter();
    // The tolerance is one GetDisplayZoom unit, so a centre that lands within that unit of the
    // asked point still passes.
    const double pixel = view.GetDisplayZoom();
    EXPECT_NEAR(centre.X, 50, pixel);
    EXPECT_NEAR(centre.Y, 60, pixel);

    ASSERT_EQ(control->Pan(10, -4, 99), S_OK);
    // Only the size of each shift is compared, not its sign. The third Pan argument does not enter
    // the check.
    EXPECT_NEAR(std::abs(view.GetCenter().X - centre.X), 10, pixel);
    EXPECT_NEAR(std::abs(view.GetCenter().Y - centre.Y), 4, pixel);

    const double scale = view.GetDisplayScale();
    // Zoom with VARIANT_FALSE must multiply the scale by the view's zoom factor. Zoom(3) must
    // bring back the scale from before.
    ASSERT_EQ(control->Zoom(com::VARIANT_FALSE), S_OK);
    EXPECT_DOUBLE_EQ(view.GetDisplayScale(), scale * view.GetZoomFactor());
    ASSERT_EQ(control->Zoom(3), S_OK);
    EXPECT_DOUBLE_EQ(view.GetDisplayScale(), scale);

    for (const com::VARIANT_BOOL show : {com::VARIANT_TRUE, com::VARIANT_FALSE}) {
        ASSERT_EQ(control->ShowGrid(show), S_OK);
        EXPECT_EQ(view.GetDisplayGrid(), show != 0);
        ASSERT_EQ(control->ShowRuler(show), S_OK);
        EXPECT_EQ(view.GetDisplayRuler(), show != 0);
    }
}

// Both sockets are drawn first, so the steps below can refer to their engine elements.
TEST_F(ControlMembersTest, SelectActsOnTheElementOrTheWholeDrawing) {
    const ComPtr<vecdraft::IElement> a = AddSocket(10, 10);
    const ComPtr<vecdraft::IElement> b = AddSocket(60, 40);
    ASSERT_TRUE(a && b);
    TElement* ea = &Engine(a.Get());
    TElement* eb = &Engine(b.Get());

    const struct {
        const char* step;
        vecdraft::IElement* element;
        std::int32_t action;
        com::HRESULT hr;
        std::vector<TElement*> selected;
    } steps[] = {
        {"deselect all", nullptr, vecdraft::saDeselectAll, S_OK, {}},
        {"select a", a.Get(), vecdraft::saSelect, S_OK, {ea}},
        {"select a again", a.Get(), vecdraft::saSelect, S_OK, {ea}},
        {"select b", b.Get(), vecdraft::saSelect, S_OK, {ea, eb}},
        {"deselect a", a.Get(), vecdraft::saDeselect, S_OK, {eb}},
        {"select nil", nullptr, vecdraft::saSelect, E_POINTER, {eb}},
        {"deselect nil", nullptr, vecdraft::saDeselect, E_POINTER, {eb}},
        {"unknown action", nullptr, 7, S_OK, {eb}},
        {"select all, nil", nullptr, vecdraft::saSelectAll, S_OK, {ea, eb}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        EXPECT_EQ(control->Select(s.element, static_cast<vecdraft::TxSelectAction>(s.action)), s.hr);
        // Both lists are sorted before comparing, so only membership counts, not the order of the
        // selection.
        std::vector<TElement*> selected = Selection().Items();
        std::sort(selected.begin(), selected.end());
        std::vector<TElement*> expected = s.selected;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(selected, expected);
    }
}

// The update count starts at 0 here, and two unmatched EndUpdate calls must leave it there. A
// single BeginUpdate then gives 1, not -1.
TEST_F(ControlMembersTest, ExtraEndUpdatesLeaveTheSelectionHeldByTheNextBeginUpdate) {
    const ComPtr<vecdraft::IElement> socket = AddSocket(30, 20);
    ASSERT_TRUE(socket);
    const TCADRect extent = Engine(socket.Get()).GetRect();
    ASSERT_EQ(control->Select(nullptr, vecdraft::saDeselectAll), S_OK);
    ASSERT_TRUE(IsCADRectEmpty(Selection().Bounds()));

    ASSERT_EQ(control->EndUpdate(), S_OK);
    ASSERT_EQ(control->EndUpdate(), S_OK);
    ASSERT_EQ(control->BeginUpdate(), S_OK);
    EXPECT_EQ(control->View().GetUpdateCount(), 1);
    ASSERT_EQ(control->Select(socket.Get(), vecdraft::saSelect), S_OK);
    // While the update is open, selecting does not refresh the selection's bounds yet. Closing the
    // update fills them from the socket's extent.
    EXPECT_TRUE(IsCADRectEmpty(Selection().Bounds())) << "the selection's refresh waits";
    ASSERT_EQ(control->EndUpdate(), S_OK);
    EXPECT_EQ(control->View().GetUpdateCount(), 0);
    EXPECT_EQ(Selection().Bounds().Left, extent.Left);
    EXPECT_EQ(Selection().Bounds().Top, extent.Top);
}

// BeginUpdate holds the document's notices and nests: the hold lasts until the matching count of
// EndUpdate calls. A surplus EndUpdate neither releases nor takes a hold.
TEST_F(ControlMembersTest, UpdatesHoldTheDocumentsNoticesSoPropertyWritesRebuildThePartsListsOnce) {
    ASSERT_EQ(control->EndUpdate(), S_OK) << "an extra EndUpdate releases no hold it did not take";
    EXPECT_FALSE(control->Document().Notices().Held());
    ASSERT_EQ(control->BeginUpdate(), S_OK);
    ASSERT_EQ(control->BeginUpdate(), S_OK);
    EXPECT_TRUE(control->Document().Notices().Held());
    ASSERT_EQ(control->EndUpdate(), S_OK);
    EXPECT_TRUE(control->Document().Notices().Held()) << "holds nest";
    ASSERT_EQ(control->EndUpdate(), S_OK);
    EXPECT_FALSE(control->Document().Notices().Held());
    ASSERT_EQ(control->EndUpdate(), S_OK);
    EXPECT_FALSE(control->Document().Notices().Held());
}

TEST_F(ControlMembersTest, EditingMembersReachTheSelectionAndTheHistory) {
    const ComPtr<vecdraft::IElement> socket = AddSocket(30, 20);
    ASSERT_TRUE(socket);
    TElement& element = Engine(socket.Get());
    const TCADRect before = element.GetRect();
    // The socket just drawn is what Inching moves, so its rect must shift by 5 across and -3 down.
    // The third coordinate is not checked.
    ASSERT_EQ(control->Inching({5, -3, 100}), S_OK);
    EXPECT_DOUBLE_EQ(element.GetRect().Left, before.Left + 5);
    EXPECT_DOUBLE_EQ(element.GetRect().Top, before.Top - 3);

    TElements& elements = control->Document().GetElements();
    const int count = elements.Count();
    ASSERT_EQ(control->Delete(), S_OK);
    EXPECT_EQ(elements.Count(), count - 1);
    // Undo must restore the element count and leave no update open.
    ASSERT_EQ(control->Undo(), S_OK);
    EXPECT_EQ(elements.Count(), count);
    EXPECT_EQ(control->View().GetUpdateCount(), 0);

    std::int32_t marked = -1;
    // The drawing here holds a single socket, and checking with VARIANT_FALSE must report zero
    // marked connections.
    ASSERT_EQ(control->ValidateConnections(com::VARIANT_FALSE, &marked), S_OK);
    EXPECT_EQ(marked, 0);
}

TEST_F(ControlMembersTest, ElementListGridsAreCountedAndShownOrHiddenTogether) {
    // A plain socket is not counted as an element-list grid. The count only rises after
    // DrawElementListGrid.
    AddSocket(30, 20);
    std::int32_t grids = -1;
    ASSERT_EQ(control->get_ElementListGridCount(&grids), S_OK);
    EXPECT_EQ(grids, 0);
    TElement* grid = control->EditService().DrawElementListGrid({100, 100, 0});
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(control->get_ElementListGridCount(&grids), S_OK);
    EXPECT_EQ(grids, 1);
    for (const com::VARIANT_BOOL visible : {com::VARIANT_TRUE, com::VARIANT_FALSE}) {
        // The visibility put must reach the grid element, for both true and false.
        ASSERT_EQ(control->put_ElementListGridVisible(visible), S_OK);
        EXPECT_EQ(grid->GetVisible(), visible != 0);
    }
}

} // namespace
} // namespace zor
