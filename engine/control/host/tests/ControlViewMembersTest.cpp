/*
 * Tests the control's view properties and methods through a control created by TVecdraftHost, as a
 * program would, with its refresh and view-change events counted. The helpers fill out values with
 * NaN beforehand and fail the test without stopping it when a getter fails, so a value that was
 * never written cannot pass a comparison. Some tests check that values read back as they were set,
 * or in the single form given for flags and snap bits. Others check that a call produces the
 * expected number of OnViewAfterRefresh or OnViewChanged events. The counters are zeroed just
 * before the step being counted, because the setup and earlier steps also fire events.
 */
#include "HostFixture.h"

#include <cmath>
#include <limits>

namespace zor::vecdraft::test {
namespace {

// NaN compares unequal to every number, so a NaN left in an out value fails EXPECT_EQ and
// EXPECT_NEAR.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A control made as a program makes it, with its events counted.
class ViewMembersTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // The handlers are set before Create, so events from creation onwards are counted; the
        // tests zero the counters before counting.
        host.Events.OnViewAfterRefresh = [this] { ++refreshes; };
        host.Events.OnViewChanged = [this](double, double, double, double, double, double) { ++viewChanges; };
        ASSERT_EQ(host.Create(container.get()), S_OK) << LastError();
        // The host owns control, and the pointer stays valid until host.Release in TearDown.
        control = host.Control();
    }
    void TearDown() override {
        host.Release();
        HostTest::TearDown();
    }

    ComPtr<IElement> AddSocket(double x, double y) {
        ComPtr<IElement> socket;
        EXPECT_EQ(control->DrawConnectorSocket({x, y, 0}, socket.Put()), S_OK) << LastError();
        return socket;
    }
    TxCADPoint Center() {
        TxCADPoint center{kNaN, kNaN, kNaN};
        EXPECT_EQ(control->get_Center(&center), S_OK);
        return center;
    }
    // Calls the getter through a member pointer, so one helper serves every double property.
    double Read(HRESULT (IVecdraft::*get)(double*)) {
        double value = kNaN;
        EXPECT_EQ((control->*get)(&value), S_OK) << LastError();
        return value;
    }

    TVecdraftHost host;
    IVecdraft* control = nullptr;
    int refreshes = 0;
    int viewChanges = 0;
};

TEST_F(ViewMembersTest, FlagsTakeAnyNonZeroAsTrueAndAnswerAutomationBooleans) {
    const struct {
        const char* name;
        HRESULT (IVecdraft::*get)(VARIANT_BOOL*);
        HRESULT (IVecdraft::*put)(VARIANT_BOOL);
    } rows[] = {
        {"UseThread", &IVecdraft::get_UseThread, &IVecdraft::put_UseThread},
        {"AutoRePaint", &IVecdraft::get_AutoRePaint, &IVecdraft::put_AutoRePaint},
        {"DoubleBuffered", &IVecdraft::get_DoubleBuffered, &IVecdraft::put_DoubleBuffered},
        {"Enabled", &IVecdraft::get_Enabled, &IVecdraft::put_Enabled},
        {"SnapGrid", &IVecdraft::get_SnapGrid, &IVecdraft::put_SnapGrid},
        {"AutoConnector", &IVecdraft::get_AutoConnector, &IVecdraft::put_AutoConnector},
        {"EnabledEdit", &IVecdraft::get_EnabledEdit, &IVecdraft::put_EnabledEdit},
        {"LockElementGroup", &IVecdraft::get_LockElementGroup, &IVecdraft::put_LockElementGroup},
        {"ElementListGridVisible", &IVecdraft::get_ElementListGridVisible, &IVecdraft::put_ElementListGridVisible},
    };
    for (const auto& row : rows) {
        // Traced: putting 2 or 1 reads back VARIANT_TRUE (-1), and putting 0 reads back
        // VARIANT_FALSE. The list ends on 1, so each flag is left true.
        for (const VARIANT_BOOL value :
             {VARIANT_BOOL(2), VARIANT_FALSE, VARIANT_TRUE, VARIANT_BOOL(0), VARIANT_BOOL(1)}) {
            SCOPED_TRACE(std::string(row.name) + " put " + std::to_string(value));
            ASSERT_EQ((control->*row.put)(value), S_OK) << LastError();
            // 7 is neither automation boolean, so a getter that writes nothing fails the check.
            VARIANT_BOOL read = 7;
            ASSERT_EQ((control->*row.get)(&read), S_OK) << LastError();
            EXPECT_EQ(read, value ? VARIANT_TRUE : VARIANT_FALSE);
        }
        EXPECT_EQ((control->*row.get)(nullptr), E_POINTER) << row.name;
    }
    ASSERT_EQ(control->put_Enabled(VARIANT_FALSE), S_OK);
    // Enabled reaches the Qt view, not just the stored flag.
    EXPECT_FALSE(host.View()->isEnabled());
}

TEST_F(ViewMembersTest, NumbersPointsColoursAndKindsReadBack) {
    const struct {
        const char* name;
        HRESULT (IVecdraft::*get)(double*);
        HRESULT (IVecdraft::*put)(double);
        double value;
    } numbers[] = {
        {"DisplayScale", &IVecdraft::get_DisplayScale, &IVecdraft::put_DisplayScale, 1.5},
        {"ZoomFactor", &IVecdraft::get_ZoomFactor, &IVecdraft::put_ZoomFactor, 3},
        {"GridSize", &IVecdraft::get_GridSize, &IVecdraft::put_GridSize, 7.5},
        {"Rotation", &IVecdraft::get_Rotation, &IVecdraft::put_Rotation, 90},
        {"Rotation", &IVecdraft::get_Rotation, &IVecdraft::put_Rotation, -30},
    };
    for (const auto& row : numbers) {
        ASSERT_EQ((control->*row.put)(row.value), S_OK) << row.name << ": " << LastError();
        EXPECT_NEAR(Read(row.get), row.value, 1e-9) << row.name;
    }

    const double zoom = Read(&IVecdraft::get_DisplayZoom);
    EXPECT_GT(zoom, 0);
    ASSERT_EQ(control->put_Center({40, -25, 0}), S_OK);
    const TxCADPoint center = Center();
    // The tolerance is the DisplayZoom just read, which must be positive for the bound to mean
    // anything; the origin that follows is checked exactly.
    EXPECT_NEAR(center.x, 40, zoom);
    EXPECT_NEAR(center.y, -25, zoom);
    EXPECT_EQ(center.z, 0);

    ASSERT_EQ(control->put_OriginPoint({12, -7, 3}), S_OK);
    TxCADPoint origin{kNaN, kNaN, kNaN};
    ASSERT_EQ(control->get_OriginPoint(&origin), S_OK);
    EXPECT_EQ(origin.x, 12);
    EXPECT_EQ(origin.y, -7);
    EXPECT_EQ(origin.z, 3);

    // A colour with the top bit set comes back unchanged, just as a plain colour does.
    for (const OLE_COLOR colour : {OLE_COLOR(0x00336699), OLE_COLOR(0x80000005)}) {
        ASSERT_EQ(control->put_BackgroundColor(colour), S_OK);
        OLE_COLOR read = 1;
        ASSERT_EQ(control->get_BackgroundColor(&read), S_OK);
        EXPECT_EQ(read, colour);
    }

    for (const TxSpanLineType type : {tslCross, tslRoundness}) {
        ASSERT_EQ(control->put_SpanLineType(type), S_OK);
        TxSpanLineType read = TxSpanLineType(9);
        ASSERT_EQ(control->get_SpanLineType(&read), S_OK);
        EXPECT_EQ(read, type);
    }
    // 256 is refused; the error text is set, and the last accepted kind, tslRoundness, remains.
    EXPECT_EQ(control->put_SpanLineType(TxSpanLineType(256)), E_INVALIDARG);
    EXPECT_NE(LastError(), "");
    TxSpanLineType kept = tslCross;
    ASSERT_EQ(control->get_SpanLineType(&kept), S_OK);
    EXPECT_EQ(kept, tslRoundness) << "a refused kind changes nothing";
}

TEST_F(ViewMembersTest, SnapTypesReadBackTheHostBitsTheyWereGiven) {
    const struct {
        std::int32_t put;
        std::int32_t read;
    } rows[] = {
        {255, 255}, {stConnectionPoint, stConnectionPoint}, {stMM | stRuler, stMM | stRuler},
        {0, 0},     {256 | 512 | stGrid, stGrid}, // no host bit above stMM
    };
    for (const auto& row : rows) {
        ASSERT_EQ(control->put_SnapTypes(TxSnapType(row.put)), S_OK);
        TxSnapType read = TxSnapType(-1);
        ASSERT_EQ(control->get_SnapTypes(&read), S_OK);
        EXPECT_EQ(read, row.read) << "put " << row.put;
    }
}

TEST_F(ViewMembersTest, WindowAndWorldConvertBothWaysAndWriteEveryOutValue) {
    double x = kNaN, y = kNaN, z = kNaN;
    ASSERT_EQ(control->WindowToWorld(100, 80, &x, &y, &z), S_OK);
    EXPECT_TRUE(std::isfinite(x) && std::isfinite(y));
    EXPECT_EQ(z, 0);
    std::int32_t wx = -1, wy = -1;
    // Converting back with z 99 still gives pixel (100,80), so z does not move the window position
    // here.
    ASSERT_EQ(control->WorldToWindow(x, y, 99, &wx, &wy), S_OK);
    EXPECT_EQ(wx, 100);
    EXPECT_EQ(wy, 80);

    // A null out pointer in any position is refused with E_POINTER.
    EXPECT_EQ(control->WindowToWorld(1, 1, &x, nullptr, &z), E_POINTER);
    EXPECT_EQ(control->WorldToWindow(1, 1, 0, &wx, nullptr), E_POINTER);
}

TEST_F(ViewMembersTest, FitToTheSelectionWithNothingSelectedChangesNothing) {
    ASSERT_EQ(control->put_Center({30, 30, 0}), S_OK);
    const TxCADPoint before = Center();
    const double scale = Read(&IVecdraft::get_DisplayScale);
    viewChanges = 0;
    // With nothing selected, the centre, the scale and the OnViewChanged count all stay as they
    // were.
    ASSERT_EQ(control->FitTo(faSelection), S_OK);
    const TxCADPoint after = Center();
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.y, before.y);
    EXPECT_EQ(Read(&IVecdraft::get_DisplayScale), scale);
    EXPECT_EQ(viewChanges, 0);

    // With a selection the view does move onto it.
    ASSERT_TRUE(AddSocket(100, 120));
    ASSERT_TRUE(AddSocket(140, 160));
    ASSERT_EQ(control->SelectAll(), S_OK);
    ASSERT_EQ(control->FitTo(faSelection), S_OK);
    const TxCADPoint onSocket = Center();
    const double zoom = Read(&IVecdraft::get_DisplayZoom);
    // The sockets at (100,120) and (140,160) span a box centred on (120,140); the tolerance is two
    // DisplayZoom units.
    EXPECT_NEAR(onSocket.x, 120, 2 * zoom);
    EXPECT_NEAR(onSocket.y, 140, 2 * zoom);
}

TEST_F(ViewMembersTest, UndoAndRedoRefreshTheViewOnceEach) {
    ASSERT_TRUE(AddSocket(20, 20));
    const struct {
        const char* name;
        HRESULT (IVecdraft::*step)();
        VARIANT_BOOL canUndo;
        VARIANT_BOOL canRedo;
    } steps[] = {
        {"Undo", &IVecdraft::Undo, VARIANT_FALSE, VARIANT_TRUE},
        {"Redo", &IVecdraft::Redo, VARIANT_TRUE, VARIANT_FALSE},
        {"Undo", &IVecdraft::Undo, VARIANT_FALSE, VARIANT_TRUE},
        {"Undo with nothing to undo", &IVecdraft::Undo, VARIANT_FALSE, VARIANT_TRUE},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        refreshes = 0;
        ASSERT_EQ((control->*s.step)(), S_OK) << LastError();
        EXPECT_EQ(refreshes, 1);
        VARIANT_BOOL can = 7;
        ASSERT_EQ(control->get_EnableUndo(&can), S_OK);
        EXPECT_EQ(can, s.canUndo);
        ASSERT_EQ(control->get_EnableRedo(&can), S_OK);
        EXPECT_EQ(can, s.canRedo);
    }

    // Holds left after the steps would keep later changes from painting.
    refreshes = 0;
    ASSERT_EQ(control->put_BackgroundColor(0x00FFFFFF), S_OK);
    EXPECT_EQ(refreshes, 1);
}

TEST_F(ViewMembersTest, ExtraEndUpdatesLeaveNoDebtForTheNextHold) {
    // Two EndUpdate calls come before any BeginUpdate. If they had pushed the hold count below
    // zero, the single BeginUpdate below would not hold painting.
    ASSERT_EQ(control->EndUpdate(), S_OK);
    ASSERT_EQ(control->EndUpdate(), S_OK);
    ASSERT_EQ(control->BeginUpdate(), S_OK);
    refreshes = 0;
    ASSERT_EQ(control->put_BackgroundColor(0x00102030), S_OK);
    ASSERT_EQ(control->Refresh(VARIANT_TRUE), S_OK);
    EXPECT_EQ(refreshes, 0) << "painting is held";
    ASSERT_EQ(control->EndUpdate(), S_OK);
    // The held colour change and Refresh together produce one refresh when the hold ends.
    EXPECT_EQ(refreshes, 1);
}

TEST_F(ViewMembersTest, ShowStyleChangesNothing) {
    refreshes = 0;
    viewChanges = 0;
    // ShowStyle adds no undo step and fires neither counted event.
    ASSERT_EQ(control->ShowStyle(), S_OK);
    VARIANT_BOOL can = VARIANT_TRUE;
    ASSERT_EQ(control->get_EnableUndo(&can), S_OK);
    EXPECT_EQ(can, VARIANT_FALSE);
    EXPECT_EQ(refreshes, 0);
    EXPECT_EQ(viewChanges, 0);
}

TEST_F(ViewMembersTest, TheViewAnswersForItsReadingOrderAndKeepsItsScrollBarOnTheRight) {
    // Runs right to left first, so the container is left in left-to-right order when the test
    // ends.
    const auto check = [&](bool rightToLeft) {
        SCOPED_TRACE(rightToLeft ? "right to left" : "left to right");
        container->setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        const VARIANT_BOOL expected = rightToLeft ? VARIANT_TRUE : VARIANT_FALSE;
        VARIANT_BOOL answer = 7;
        ASSERT_EQ(control->IsRightToLeft(&answer), S_OK);
        EXPECT_EQ(answer, expected);
        ASSERT_EQ(control->UseRightToLeftReading(&answer), S_OK);
        EXPECT_EQ(answer, expected);
        // The scroll bar is never placed on the left, whatever the reading order.
        ASSERT_EQ(control->UseRightToLeftScrollBar(&answer), S_OK);
        EXPECT_EQ(answer, VARIANT_FALSE);
        std::int32_t flags = -1;
        ASSERT_EQ(control->DrawTextBiDiModeFlagsReadingOnly(&flags), S_OK);
        // The flags are 0x20000 for right to left and 0 otherwise.
        EXPECT_EQ(flags, rightToLeft ? 0x20000 : 0);
    };
    check(true);
    check(false);

    VARIANT_BOOL disabled = 7;
    // The remaining members answer fixed values: align not disabled and no dock clients, and both
    // calls succeed.
    ASSERT_EQ(control->get_AlignDisabled(&disabled), S_OK);
    EXPECT_EQ(disabled, VARIANT_FALSE);
    std::int32_t docks = -1;
    ASSERT_EQ(control->get_VisibleDockClientCount(&docks), S_OK);
    EXPECT_EQ(docks, 0);
    EXPECT_EQ(control->InitiateAction(), S_OK);
    EXPECT_EQ(control->SetSubComponent(VARIANT_TRUE), S_OK);
}

} // namespace
} // namespace zor::vecdraft::test
