/*
 * Sets up the view and window commands: fixed zoom scales, toggles for the view settings in
 * CAD.ini, the parts-list grid, the span-line type, a hidden Ctrl+Q command, and tiling of the MDI
 * windows. The settings are never cached. Each use builds a TCADInfo on the data folder and reads
 * it again, so every check mark reflects the stored value. After each toggle, ApplyViewSettings
 * makes the windows follow. FindSettingChecks copies only the snap settings into state_.checked
 * for the idle update.
 */
#include "EditCommands.h"

#include "CommandWorkspace.h"
#include "Commands.h"
#include "FrameParts.h"
#include "MdiTiling.h"
#include "SelectionAccess.h"

#include "settings/CADInfo.h"

#include <QAction>
#include <QMdiArea>
#include <QShortcut>

namespace zor::app {

using vecdraft::IVecdraft;

namespace {

// Each percentage item with its own scale.
struct TZoomItem {
    const char* name;
    double scale;
};
// Each scale goes straight to put_DisplayScale: ActZoom200 sets 2.0, which is twice the 1.0 of
// ActZoom100.
constexpr TZoomItem kZoomItems[] = {{"ActZoom50", 0.5},  {"ActZoom75", 0.75}, {"ActZoom100", 1.0},
                                    {"ActZoom200", 2.0}, {"ActZoom400", 4.0}, {"ActZoom800", 8.0}};

// A view setting of CAD.ini: its command and the setting's reader and writer.
struct TViewSetting {
    const char* name;
    // With the reader and writer stored as member pointers, one lambda can toggle any setting.
    bool (TCADInfo::*get)() const;
    void (TCADInfo::*set)(bool);
    // The check mark the idle update sets from the setting, whatever changed it.
    TCommandCheck check = ckNone;
};
// The ruler and grid entries keep ckNone, so FindSettingChecks skips them. Their marks are set
// only here and when their command executes.
constexpr TViewSetting kViewSettings[] = {
    {"actRuler", &TCADInfo::GetShowRuler, &TCADInfo::SetShowRuler},
    {"actGrid", &TCADInfo::GetShowGrid, &TCADInfo::SetShowGrid},
    {"ActSnapToRuler", &TCADInfo::GetSnapToRuler, &TCADInfo::SetSnapToRuler, ckSnapToRuler},
    {"ActSnapToGrid", &TCADInfo::GetSnapToGrid, &TCADInfo::SetSnapToGrid, ckSnapToGrid},
    {"ActSnapToShare", &TCADInfo::GetSnapToShare, &TCADInfo::SetSnapToShare, ckSnapToShape},
    {"ActSnapToShapeVertex", &TCADInfo::GetSnapToShapeVertex, &TCADInfo::SetSnapToShapeVertex, ckSnapToShapeVertex},
};

} // namespace

void TEditCommands::CreateViewCommands() {
    for (const TZoomItem& entry : kZoomItems)
        Command(entry.name).OnExecute = [this, scale = entry.scale] {
            // Does nothing when there is no current drawing.
            if (IVecdraft* control = CurrentControl())
                Check(control->put_DisplayScale(scale));
        };
    for (const TViewSetting& entry : kViewSettings) {
        TCommand& command = Command(entry.name);
        command.OnExecute = [this, entry, &command] {
            TCADInfo cad(main_.DataFolder());
            (cad.*entry.set)(!(cad.*entry.get)());
            command.SetChecked((cad.*entry.get)());
            main_.ApplyViewSettings();
        };
        // The starting mark comes from the file as it stands at creation.
        command.SetChecked((TCADInfo(main_.DataFolder()).*entry.get)());
    }

    Command("ActShowPartsList").OnExecute = [this] {
        if (IVecdraft* control = CurrentControl()) {
            com::VARIANT_BOOL visible = com::VARIANT_FALSE;
            Check(control->get_ElementListGridVisible(&visible));
            // Toggles the control's own parts-list grid; a true value is written back as false.
            Check(control->put_ElementListGridVisible(visible ? com::VARIANT_FALSE : com::VARIANT_TRUE));
        }
    };

    TCommand& cross = Command("ActCross");
    TCommand& roundness = Command("ActRoundness");
    for (TCommand* command : {&cross, &roundness}) {
        // ActCross stores type 0 and ActRoundness stores type 1. A stored type other than 0 or 1
        // leaves both buttons unchecked.
        const int type = command == &roundness ? 1 : 0;
        command->OnExecute = [this, type] {
            TCADInfo(main_.DataFolder()).SetSpanLineType(type);
            UpdateSpanLineButtons();
            ApplySpanLineType();
        };
    }
    UpdateSpanLineButtons();

    // The window holds its key, not its hidden item.
    TCommand& fdd = Command("fdd1");
    // Locks the width and height of the first selected element and lists it in the detail list.
    // Nothing happens without a drawing or a selection.
    fdd.OnExecute = [this] {
        IVecdraft* control = CurrentControl();
        if (!control)
            return;
        com::ComPtr<vecdraft::IElements> selection = SelectionOf(*control);
        if (CountOf(*selection.Get()) == 0)
            return;
        com::ComPtr<vecdraft::IElement> first = ItemOf(*selection.Get(), 0);
        Check(first->put_LockWidth(com::VARIANT_TRUE));
        Check(first->put_LockHeight(com::VARIANT_TRUE));
        Check(first->put_ShowInDetailList(com::VARIANT_TRUE));
    };
    auto* shortcut = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Q")), &main_.Window());
    // The lambda is tied to the command object, so the shortcut does nothing once the command is
    // gone.
    connect(shortcut, &QShortcut::activated, &fdd, [&fdd] { fdd.Execute(); });
}

void TEditCommands::FindSettingChecks() {
    const TCADInfo cad(main_.DataFolder());
    for (const TViewSetting& entry : kViewSettings)
        if (entry.check != ckNone)
            state_.checked[entry.check] = (cad.*entry.get)();
}

void TEditCommands::UpdateSpanLineButtons() {
    const int type = TCADInfo(main_.DataFolder()).GetSpanLineType();
    Command("ActCross").SetChecked(type == 0);
    Command("ActRoundness").SetChecked(type == 1);
}

void TEditCommands::CreateWindowCommands() {
    QMdiArea* mdi = main_.MdiArea();
    Command("actTileHorizontally").OnExecute = [mdi] { TileDrawingWindows(*mdi, Qt::Horizontal); };
    Command("actTileVertically").OnExecute = [mdi] { TileDrawingWindows(*mdi, Qt::Vertical); };
    // Tiling goes through TileDrawingWindows, while cascading uses QMdiArea's own layout.
    Command("actCascade").OnExecute = [mdi] { mdi->cascadeSubWindows(); };
}

} // namespace zor::app
