/*
 * Forwards the host's view members to the view and the edit service, each through member::Run, Get
 * or PutIf. The view keeps rotation in radians while the host works in degrees. kSnapBits maps the
 * snap service's own mode bits to the host's snap types in both directions. autoRePaint_ and
 * doubleBuffered_ are kept on the control through member::GetKept and PutKept. BeginUpdate holds
 * the view, the selection, the document's notices and an undo group, and noticeHolds_ counts these
 * holds so EndUpdate releases no more notices or groups than were taken.
 */
#include "control/vecdraft/MemberGuard.h"
#include "control/vecdraft/SettingLimits.h"
#include "control/vecdraft/Vecdraft.h"
#include "editing/service/EditService.h"
#include "model/document/CADViewData.h"

#include <cmath>
#include <cstdint>

namespace zor {

using com::HRESULT;
using com::OLE_COLOR;
using com::S_OK;
using com::VARIANT_BOOL;
using member::Get;
using member::IsTrue;
using member::PutIf;
using member::Run;
using vecdraft::TxCADPoint;

namespace {

// These are 180/π and π/180: the view works in radians and the host in degrees.
constexpr double kRadiansToDegrees = 57.295779513082320877;
constexpr double kDegreesToRadians = 0.017453292519943295769;

// The host's snap kinds beside the snap service's mode bits. Mode bit 64 and
// those above 256 have no host bit.
constexpr struct {
    // The host's snap type bit.
    std::int32_t host;
    // The matching bit in the snap service's mode.
    std::uint16_t mode;
} kSnapBits[] = {
    {vecdraft::stRuler, smRuler},
    {vecdraft::stGrid, smGrid},
    {vecdraft::stGeometry, smGeometry},
    {vecdraft::stIntersection, smIntersection},
    {vecdraft::stVertex, smVertex},
    {vecdraft::stCenter, smCenter},
    {vecdraft::stConnectionPoint, smConnectionPoint},
    {vecdraft::stMM, smMillimetre},
};

// Example: mode smGrid | smVertex | 64 gives stGrid | stVertex, and bit 64 is dropped because no
// row holds it.
std::int32_t SnapModeToTypes(std::uint16_t mode) {
    std::int32_t types = 0;
    for (const auto& bit : kSnapBits)
        if (mode & bit.mode)
            types |= bit.host;
    return types;
}

// This is the reverse map, and host bits with no row are dropped. Both maps skip unmapped bits, so
// writing back a SnapTypes value just read clears mode bit 64 and any bit above 256.
std::uint16_t SnapTypesToMode(std::int32_t types) {
    std::uint16_t mode = 0;
    for (const auto& bit : kSnapBits)
        if (types & bit.host)
            mode |= bit.mode;
    return mode;
}

} // namespace

HRESULT TVecdraft::Resize() {
    return Run([&] { View().Resize(); });
}

// z goes into the center here, while Pan and WorldToWindow ignore their z argument.
HRESULT TVecdraft::SetCenter(double x, double y, double z) {
    return Run([&] { View().SetCenter({x, y, z}); });
}

// Fit is FitTo(0) on the view.
HRESULT TVecdraft::Fit() {
    return Run([&] { View().FitTo(0); });
}

// The z offset is ignored; only x and y are panned.
HRESULT TVecdraft::Pan(double deltaX, double deltaY, double) {
    return Run([&] { View().Pan(deltaX, deltaY); });
}

HRESULT TVecdraft::Zoom(VARIANT_BOOL zoomOut) {
    return Run([&] { View().Zoom(IsTrue(zoomOut)); });
}

HRESULT TVecdraft::WindowToWorld(std::int32_t windowX, std::int32_t windowY, double* worldX, double* worldY,
                                 double* worldZ) {
    return Run([&] {
        // All three pointers are checked before any is written, so on E_POINTER none of the
        // outputs is touched.
        if (!worldX || !worldY || !worldZ)
            return com::E_POINTER;
        const TCADPoint world = View().WindowToWorld(windowX, windowY);
        *worldX = world.X;
        *worldY = world.Y;
        *worldZ = world.Z;
        return S_OK;
    });
}

HRESULT TVecdraft::WorldToWindow(double worldX, double worldY, double, std::int32_t* windowX, std::int32_t* windowY) {
    return Run([&] {
        if (!windowX || !windowY)
            return com::E_POINTER;
        // Only the world X and Y are converted; the window point has no depth.
        const TPoint window = View().WorldToWindow(worldX, worldY);
        *windowX = window.X;
        *windowY = window.Y;
        return S_OK;
    });
}

HRESULT TVecdraft::get_BackgroundColor(OLE_COLOR* result) {
    return Get(result, [&] { return View().GetBackgroundColor(); });
}

HRESULT TVecdraft::put_BackgroundColor(OLE_COLOR value) {
    return Run([&] { View().SetBackgroundColor(value); });
}

// The limit test and refusal text go to PutIf, and only this setter is defined in this file.
HRESULT TVecdraft::put_DisplayScale(double value) {
    return PutIf(limits::IsAboveZero(value), u"The display scale must be a finite number above 0",
                 [&] { View().SetDisplayScale(value); });
}

HRESULT TVecdraft::get_DisplayZoom(double* result) {
    return Get(result, [&] { return View().GetDisplayZoom(); });
}

HRESULT TVecdraft::get_Rotation(double* result) {
    // Example: a stored 0.785398 rad is read as about 45 degrees.
    return Get(result, [&] { return View().GetRotation() * kRadiansToDegrees; });
}

HRESULT TVecdraft::put_Rotation(double value) {
    // NaN and infinities are refused. Any finite value, negative or above 360, is converted as
    // given; for example, 90 becomes about 1.5708 rad.
    return PutIf(std::isfinite(value), u"The rotation must be a finite number",
                 [&] { View().SetRotation(value * kDegreesToRadians); });
}

HRESULT TVecdraft::get_UseThread(VARIANT_BOOL* result) {
    return Get(result, [&] { return ToVariantBool(View().GetUseThread()); });
}

HRESULT TVecdraft::put_UseThread(VARIANT_BOOL value) {
    return Run([&] { View().SetUseThread(IsTrue(value)); });
}

HRESULT TVecdraft::get_ZoomFactor(double* result) {
    return Get(result, [&] { return View().GetZoomFactor(); });
}

HRESULT TVecdraft::put_ZoomFactor(double value) {
    return PutIf(limits::IsAboveZero(value), u"The zoom factor must be a finite number above 0",
                 [&] { View().SetZoomFactor(value); });
}

HRESULT TVecdraft::Flush() {
    return Run([&] { View().PaintNow(); });
}

HRESULT TVecdraft::get_AutoRePaint(VARIANT_BOOL* result) {
    // The flag lives in autoRePaint_ through GetKept and PutKept with link_; nothing in this file
    // passes it to the view.
    return member::GetKept(link_, autoRePaint_, result);
}

HRESULT TVecdraft::put_AutoRePaint(VARIANT_BOOL value) {
    return member::PutKept(link_, autoRePaint_, value);
}

HRESULT TVecdraft::get_DoubleBuffered(VARIANT_BOOL* result) {
    // Kept in doubleBuffered_ in the same way as autoRePaint_.
    return member::GetKept(link_, doubleBuffered_, result);
}

HRESULT TVecdraft::put_DoubleBuffered(VARIANT_BOOL value) {
    return member::PutKept(link_, doubleBuffered_, value);
}

HRESULT TVecdraft::get_Center(TxCADPoint* result) {
    return Get(result, [&] { return ToTxPoint(View().GetCenter()); });
}

// FromTxPoint converts the host point first, as put_OriginPoint does.
HRESULT TVecdraft::put_Center(TxCADPoint value) {
    return Run([&] { View().SetCenter(FromTxPoint(value)); });
}

HRESULT TVecdraft::Refresh(VARIANT_BOOL refreshAll) {
    return Run([&] {
        // The selection is refreshed before the view refreshes.
        EditService().Selection().Refresh();
        View().Refresh(IsTrue(refreshAll));
    });
}

HRESULT TVecdraft::ShowRuler(VARIANT_BOOL show) {
    return Run([&] { View().ShowRuler(IsTrue(show)); });
}

HRESULT TVecdraft::get_GridSize(double* result) {
    return Get(result, [&] { return View().GetGridSize(); });
}

HRESULT TVecdraft::put_GridSize(double value) {
    return PutIf(limits::IsAboveZero(value), u"The grid size must be a finite number above 0",
                 [&] { View().SetGridSize(value); });
}

HRESULT TVecdraft::ShowGrid(VARIANT_BOOL show) {
    return Run([&] { View().SetDisplayGrid(IsTrue(show)); });
}

HRESULT TVecdraft::FitTo(vecdraft::TxFitArea area) {
    return Run([&] {
        TCADView& view = View();
        switch (area) {
        // faSelection zooms to the selection's bounds, and faPageWidth is sent as FitTo(2)
        // whatever its own number. Any other area goes to FitTo by its number.
        case vecdraft::faSelection: view.ZoomToRect(EditService().Selection().Bounds()); break;
        case vecdraft::faPageWidth: view.FitTo(2); break;
        default: view.FitTo(area); break;
        }
    });
}

HRESULT TVecdraft::get_OriginPoint(TxCADPoint* result) {
    return Get(result, [&] { return ToTxPoint(View().GetOriginPoint()); });
}

HRESULT TVecdraft::put_OriginPoint(TxCADPoint value) {
    return Run([&] { View().SetOriginPoint(FromTxPoint(value)); });
}

HRESULT TVecdraft::get_SnapGrid(VARIANT_BOOL* result) {
    return Get(result, [&] { return ToVariantBool(EditService().GetSnapGrid()); });
}

HRESULT TVecdraft::put_SnapGrid(VARIANT_BOOL value) {
    return Run([&] { EditService().SetSnapGrid(IsTrue(value)); });
}

HRESULT TVecdraft::BeginUpdate() {
    return Run([&] {
        TEditService& service = EditService();
        View().BeginUpdate();
        service.Selection().BeginUpdate();
        // A host writing many properties through the object model gets one
        // rebuild of the parts lists at the end, not one per write.
        Document().Notices().Hold();
        // The edits made until EndUpdate after a call made a group undo with it.
        service.BeginJoin();
        // Counts the holds, so EndUpdate releases the notices and ends the undo group only as
        // often as BeginUpdate took them.
        ++noticeHolds_;
    });
}

HRESULT TVecdraft::EndUpdate() {
    return Run([&] {
        TEditService& service = EditService();
        // With no hold counted, the notices and the group are left alone, but the selection and
        // view EndUpdate calls still run. For example, two BeginUpdate calls followed by three
        // EndUpdate calls release the notices twice and call the view's EndUpdate three times.
        if (noticeHolds_ > 0) {
            --noticeHolds_;
            Document().Notices().Release();
            service.EndJoin();
        }
        // The selection and then the view are ended after the notices and group, the reverse of
        // the order BeginUpdate took them.
        service.Selection().EndUpdate();
        View().EndUpdate();
    });
}

HRESULT TVecdraft::get_Enabled(VARIANT_BOOL* result) {
    return Get(result, [&] { return ToVariantBool(View().isEnabled()); });
}

HRESULT TVecdraft::put_Enabled(VARIANT_BOOL value) {
    return Run([&] { View().setEnabled(IsTrue(value)); });
}

HRESULT TVecdraft::get_SnapTypes(vecdraft::TxSnapType* result) {
    return Get(result, [&] {
        // The mode bits are turned into host types through SnapModeToTypes, so unmapped mode bits
        // never reach the host.
        return static_cast<vecdraft::TxSnapType>(SnapModeToTypes(EditService().GetSnapService().GetMode()));
    });
}

HRESULT TVecdraft::put_SnapTypes(vecdraft::TxSnapType value) {
    return Run([&] { EditService().GetSnapService().SetMode(SnapTypesToMode(value)); });
}

HRESULT TVecdraft::get_SpanLineType(vecdraft::TxSpanLineType* result) {
    return Get(result, [&] { return static_cast<vecdraft::TxSpanLineType>(View().GetSpanLineType()); });
}

HRESULT TVecdraft::put_SpanLineType(vecdraft::TxSpanLineType value) {
    return Run([&] {
        // Only tslCross and tslRoundness are accepted; any other value reports E_INVALIDARG and
        // the view keeps its current type.
        if (value != vecdraft::tslCross && value != vecdraft::tslRoundness)
            return ReportError(vecdraft::IID_IVecdraft, com::E_INVALIDARG, u"No span line type has that value");
        View().SetSpanLineType(static_cast<TSpanLineType>(value));
        return S_OK;
    });
}

} // namespace zor
