/*
 * Sets up the view commands. Zoom percentage items are tied straight to the control's display
 * scale. The ruler, grid and snap toggles are read and written through a fresh TCADInfo on the
 * data folder each time, then applied by ApplyViewSettings. It also adds a parts-list toggle, a
 * cross and roundness pair stored as the span line type, a hidden element-locking command on
 * Ctrl+Q, and the tiling and cascade window commands.
 */
#include "EditCommands.h"

#include "FrmDrawCAD.h"
#include "FrmMain.h"
#include "MainFrame.h"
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
    const char* item;
    double scale;
};
// These items bypass commands and connect their triggered signal directly.
constexpr TZoomItem kZoomItems[] = {{"NZoom50", 0.5},  {"NZoom75", 0.75}, {"NZoom100", 1.0},
                                    {"NZoom200", 2.0}, {"NZoom400", 4.0}, {"NZoom800", 8.0}};

// A view setting of CAD.ini: its command, item and the setting's reader and writer.
struct TViewSetting {
    const char* name;
    const char* caption;
    const char* items;
    bool (TCADInfo::*get)() const;
    void (TCADInfo::*set)(bool);
};
constexpr TViewSetting kViewSettings[] = {
    {"actRuler", "Ruler", "NRuler", &TCADInfo::GetShowRuler, &TCADInfo::SetShowRuler},
    {"actGrid", "Grid", "NGrid", &TCADInfo::GetShowGrid, &TCADInfo::SetShowGrid},
    {"ActSnapToRuler", "Snap To Ruler", "TbtnSnapToRuler", &TCADInfo::GetSnapToRuler, &TCADInfo::SetSnapToRuler},
    {"ActSnapToGrid", "Snap To Grid", "TbtnSnapToGrid", &TCADInfo::GetSnapToGrid, &TCADInfo::SetSnapToGrid},
    {"ActSnapToShare", "Snap To Shape", "TbtnSnapToShare", &TCADInfo::GetSnapToShare, &TCADInfo::SetSnapToShare},
    {"ActSnapToShapeVertex", "Snap To Shape Vertex", "TbtnSnapToShapeVertex", &TCADInfo::GetSnapToShapeVertex,
     &TCADInfo::SetSnapToShapeVertex},
};

} // namespace

void TEditCommands::CreateViewCommands() {
    for (const TZoomItem& entry : kZoomItems)
        connect(Item(QString::fromLatin1(entry.item)), &QAction::triggered, this, [this, scale = entry.scale] {
            // [&] takes scale from the outer lambda's capture, which stays valid while the call
            // runs.
            Guarded([&] {
                if (IVecdraft* control = CurrentControl())
                    Check(control->put_DisplayScale(scale));
            });
        });
    for (const TViewSetting& entry : kViewSettings) {
        TCommand& command = Command(entry.name);
        command.Caption = QString::fromLatin1(entry.caption);
        // Four of the six settings start with "ActSnap" and get an OnUpdate. Ruler and grid are
        // checked only when created and when toggled here.
        const bool snap = QLatin1StringView(entry.name).startsWith(QLatin1StringView("ActSnap"));
        command.OnExecute = [this, entry, &command] {
            TCADInfo cad(main_.DataFolder());
            (cad.*entry.set)(!(cad.*entry.get)());
            command.SetChecked((cad.*entry.get)());
            main_.ApplyViewSettings();
        };
        // The snaps' checks show the file whatever changed it.
        if (snap)
            command.OnUpdate = [this, get = entry.get](TCommand& self) {
                self.Checked = (TCADInfo(main_.DataFolder()).*get)();
            };
        command.Checked = (TCADInfo(main_.DataFolder()).*entry.get)();
        LinkItems(command, entry.items);
    }

    TCommand& partsList = Command("ActShowPartsList");
    partsList.Caption = QStringLiteral("Parts List");
    partsList.OnExecute = [this] {
        if (IVecdraft* control = CurrentControl()) {
            // visible is read first, and the opposite value is written back.
            com::VARIANT_BOOL visible = com::VARIANT_FALSE;
            Check(control->get_ElementListGridVisible(&visible));
            Check(control->put_ElementListGridVisible(visible ? com::VARIANT_FALSE : com::VARIANT_TRUE));
        }
    };
    LinkItems(partsList, "NAccessList");

    TCommand& cross = Command("ActCross");
    cross.Caption = QStringLiteral("Cross");
    TCommand& roundness = Command("ActRoundness");
    roundness.Caption = QStringLiteral("Roundness");
    for (TCommand* command : {&cross, &roundness}) {
        // Cross stores 0 and roundness stores 1, the same values UpdateSpanLineButtons tests.
        const int type = command == &roundness ? 1 : 0;
        command->OnExecute = [this, type] {
            // The type is written first so that both the button checks and the control read the
            // new value.
            TCADInfo(main_.DataFolder()).SetSpanLineType(type);
            UpdateSpanLineButtons();
            ApplySpanLineType();
        };
    }
    LinkItems(cross, "TbnCross");
    LinkItems(roundness, "TbnRoundness");
    UpdateSpanLineButtons();

    // Hidden, yet its shortcut works: the window holds it, not the item.
    TCommand& fdd = Command("fdd1");
    fdd.OnExecute = [this] {
        IVecdraft* control = CurrentControl();
        if (!control)
            return;
        com::ComPtr<vecdraft::IElements> selection = SelectionOf(*control);
        // Nothing happens when nothing is selected.
        if (CountOf(*selection.Get()) == 0)
            return;
        // Only the first selected element is locked and shown in the detail list.
        com::ComPtr<vecdraft::IElement> first = ItemOf(*selection.Get(), 0);
        Check(first->put_LockWidth(com::VARIANT_TRUE));
        Check(first->put_LockHeight(com::VARIANT_TRUE));
        Check(first->put_ShowInDetailList(com::VARIANT_TRUE));
    };
    LinkItems(fdd, "fdd1");
    // Parented to the main window, so the key works anywhere in that window and lives as long as
    // it does.
    auto* shortcut = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Q")), &main_);
    connect(shortcut, &QShortcut::activated, &fdd, [&fdd] { fdd.Execute(); });
}

void TEditCommands::UpdateSpanLineButtons() {
    const int type = TCADInfo(main_.DataFolder()).GetSpanLineType();
    Command("ActCross").SetChecked(type == 0);
    Command("ActRoundness").SetChecked(type == 1);
}

void TEditCommands::CreateWindowCommands() {
    QMdiArea* mdi = main_.MdiArea();
    // Each window command is a caption, a runner, and its linked items.
    const auto add = [this](const char* name, const char* caption, const char* items, std::function<void()> run) {
        TCommand& command = Command(name);
        command.Caption = QString::fromLatin1(caption);
        command.OnExecute = std::move(run);
        LinkItems(command, items);
    };
    // mdi is captured as a pointer; the main window's drawing area outlives these commands.
    add("actTileHorizontally", "Tile Horizontally", "NHorizontal", [mdi] { TileDrawingWindows(*mdi, Qt::Horizontal); });
    add("actTileVertically", "Tile Vertically", "NVertical", [mdi] { TileDrawingWindows(*mdi, Qt::Vertical); });
    add("actCascade", "Cascade", "NCascade", [mdi] { mdi->cascadeSubWindows(); });
}

} // namespace zor::app
