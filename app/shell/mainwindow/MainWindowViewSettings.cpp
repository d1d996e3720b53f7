/*
 * Moves the ruler, grid and snap settings between the CAD settings in the data folder and the view
 * actions, and from there onto the drawing controls. ApplyViewSettings checks each action from the
 * settings, builds one snap bit set, and applies ruler, grid, span line type and that set to every
 * drawing window, the clipboard host and the tool host. SaveViewSettings writes back only the
 * states of the actions. Both do nothing without a frame.
 */
#include "FrmDrawCAD.h"
#include "FrmMain.h"
#include "MainFrame.h"

#include "settings/CADInfo.h"

#include <QAction>

namespace zor::app {

namespace {

// The items that stand for the view actions, and their CAD.ini keys' snap bits.
struct TViewItem {
    const char* item;
    int snap; // 0: not a snap
};
constexpr TViewItem kRuler{"NRuler", 0}, kGrid{"NGrid", 0};
// The order here must match the snaps array in ApplyViewSettings and the indices used in
// SaveViewSettings.
constexpr TViewItem kSnaps[] = {{"TbtnSnapToRuler", vecdraft::stRuler},
                                {"TbtnSnapToGrid", vecdraft::stGrid},
                                {"TbtnSnapToShapeVertex", vecdraft::stVertex},
                                {"TbtnSnapToShare", vecdraft::stGeometry}};

} // namespace

void TFrmMain::ApplyViewSettings() {
    if (!frame_)
        return;
    const TCADInfo cad(options_.dataFolder);
    const auto item = [this](const TViewItem& entry) { return frame_->Action(QString::fromLatin1(entry.item)); };
    item(kRuler)->setChecked(cad.GetShowRuler());
    item(kGrid)->setChecked(cad.GetShowGrid());
    const bool snaps[] = {cad.GetSnapToRuler(), cad.GetSnapToGrid(), cad.GetSnapToShapeVertex(), cad.GetSnapToShare()};
    // Connection point and millimetre snapping have no buttons, so their bits come straight from
    // the settings; for example connection point on, ruler and vertex checked gives
    // stConnectionPoint | stRuler | stVertex.
    int set = (cad.GetSnapToConnectionPoint() ? vecdraft::stConnectionPoint : 0) | (cad.GetSnapToMM() ? vecdraft::stMM : 0);
    for (std::size_t i = 0; i < std::size(kSnaps); ++i) {
        item(kSnaps[i])->setChecked(snaps[i]);
        // The bit follows the action's state as read back after setting it, not the stored value.
        if (item(kSnaps[i])->isChecked())
            set |= kSnaps[i].snap;
    }
    // Null hosts, and hosts without a control, are skipped in the loop below.
    QList<TDrawingHost*> hosts;
    for (TFrmDrawCAD* window : DrawingWindows())
        hosts.push_back(&window->Host());
    hosts.push_back(clipboardHost_.get());
    hosts.push_back(toolHost_.get());
    for (TDrawingHost* host : hosts) {
        vecdraft::IVecdraft* control = host ? host->Control() : nullptr;
        if (!control)
            continue;
        Check(control->ShowRuler(cad.GetShowRuler() ? com::VARIANT_TRUE : com::VARIANT_FALSE));
        Check(control->ShowGrid(cad.GetShowGrid() ? com::VARIANT_TRUE : com::VARIANT_FALSE));
        // A stored value of 1 means round span lines; every other value gives crosses.
        Check(control->put_SpanLineType(cad.GetSpanLineType() == 1 ? vecdraft::tslRoundness : vecdraft::tslCross));
        Check(control->put_SnapTypes(static_cast<vecdraft::TxSnapType>(set)));
    }
}

void TFrmMain::SaveViewSettings() {
    if (!frame_)
        return;
    // Not const, unlike ApplyViewSettings, because the setters below change it.
    TCADInfo cad(options_.dataFolder);
    const auto checked = [this](const char* name) { return frame_->Action(QString::fromLatin1(name))->isChecked(); };
    cad.SetShowRuler(checked(kRuler.item));
    cad.SetShowGrid(checked(kGrid.item));
    // Connection point and millimetre snapping and the span line type have no action here, so they
    // are not written.
    cad.SetSnapToRuler(checked(kSnaps[0].item));
    cad.SetSnapToGrid(checked(kSnaps[1].item));
    cad.SetSnapToShapeVertex(checked(kSnaps[2].item));
    cad.SetSnapToShare(checked(kSnaps[3].item));
}

} // namespace zor::app
