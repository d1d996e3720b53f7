/*
 * Runs the layer dialog. Its grid gets one row per layer, and once the user accepts, only what
 * differs from each layer is written back before the drawing is refreshed. Grid row r shows layer
 * r - 1, with row 0 left out. The number of layers shown is capped at the grid's row count minus
 * one. Colours are shown as indexes into GColorTable through ColorToIndex, and the seven-colour
 * combos are selected again once the dialog has shown.
 */
#include "LayerCommand.h"

#include "DrawingHost.h"
#include "IWorkspace.h"
#include "ModalRunner.h"

#include "dialogs/LayerAndBackground.h"
#include "grid/StringGrid.h"
#include "language/ColorCombo.h"
#include "language/LanguageStrings.h"

#include "com/ComPtr.h"

#include <QTimer>

#include <vector>

namespace zor::app {

using vecdraft::ILayer;

namespace {

QString Mark(com::VARIANT_BOOL value) {
    // Turns a flag into the dialog's check or no-check mark.
    return QString::fromLatin1(value ? TfrmLayerAndBackground::kCheck : TfrmLayerAndBackground::kNoCheck);
}

// Holds each layer and its default style for the write-back, with the colour index the combo was
// given.
struct TLayerRow {
    com::ComPtr<ILayer> layer;
    com::ComPtr<vecdraft::IStyle> style;
    int shownColour = 0;
};

// Writes a flag only when the cell says otherwise than the layer.
void PutFlag(ILayer& layer, const QString& cell, com::HRESULT (ILayer::*get)(com::VARIANT_BOOL*),
             com::HRESULT (ILayer::*put)(com::VARIANT_BOOL)) {
    com::VARIANT_BOOL value = com::VARIANT_FALSE;
    Check((layer.*get)(&value));
    // Any cell text other than the check mark counts as unchecked.
    const bool wanted = cell == QLatin1StringView(TfrmLayerAndBackground::kCheck);
    if (wanted != (value != com::VARIANT_FALSE))
        Check((layer.*put)(wanted ? com::VARIANT_TRUE : com::VARIANT_FALSE));
}

} // namespace

void ActLayerSetExecute(IWorkspace& main, QPointer<TfrmLayerAndBackground>& kept) {
    vecdraft::IVecdraft* control = main.CurrentDrawingControl();
    if (!control)
        return;
    TfrmLayerAndBackground* dialog = &KeptForm(kept, &main.Window());
    std::int32_t count = 0;
    Check(control->get_LayerCount(&count));
    // For example, 12 layers and a grid of 9 rows show 8 layers; the rest are left untouched.
    count = std::min(count, dialog->SgLayer->RowCount() - 1);
    // A negative count gives no rows.
    std::vector<TLayerRow> rows(static_cast<std::size_t>(std::max(count, 0)));
    for (int r = 1; r <= count; ++r) {
        TLayerRow& row = rows[static_cast<std::size_t>(r - 1)];
        Check(control->get_Layers(r - 1, row.layer.Put()));
        ILayer& layer = *row.layer.Get();
        std::u16string name;
        Check(layer.get_Name(&name));
        com::VARIANT_BOOL visible, printed, capture, useDefault;
        Check(layer.get_Visible(&visible));
        Check(layer.get_Printed(&printed));
        Check(layer.get_Capture(&capture));
        Check(layer.get_UseDefaultStyle(&useDefault));
        Check(layer.get_DefaultStyle(row.style.Put()));
        com::OLE_COLOR colour = 0;
        Check(row.style->get_LineColor(&colour));
        // A colour that ColorToIndex cannot place, a negative index, is shown as index 0.
        row.shownColour = std::max(ColorToIndex(colour), 0);
        dialog->SgLayer->SetCell(0, r, QString::number(r - 1));
        dialog->SgLayer->SetCell(1, r, QString::fromStdU16String(name));
        dialog->SgLayer->SetCell(2, r, Mark(visible));
        dialog->SgLayer->SetCell(3, r, Mark(printed));
        dialog->SgLayer->SetCell(4, r, Mark(capture));
        dialog->SgLayer->SetCell(6, r, Mark(useDefault));
    }
    // The dialog's show refills the colour combos, so each row's colour is
    // chosen again once it has shown.
    const auto selectColours = [dialog, shown = [&] {
        std::vector<int> indexes;
        for (const TLayerRow& row : rows)
            indexes.push_back(row.shownColour);
        return indexes;
    }()] {
        for (std::size_t i = 0; i < shown.size(); ++i)
            if (TColorCombo* combo = dialog->FindColorBox(static_cast<int>(i) + 1))
                combo->setCurrentIndex(shown[i]);
    };
    selectColours();
    // Selected once now and once more from the event loop after the dialog has shown and refilled
    // its combos.
    QTimer::singleShot(0, dialog, selectColours);
    // Cleared so that acceptance from an earlier run of the kept dialog does not count.
    dialog->Accepted = false;
    ModalDialogRunner().Run(*dialog);
    if (!dialog->Accepted)
        return;
    // A cancelled dialog writes nothing back and skips the refresh.
    for (int r = 1; r <= count; ++r) {
        TLayerRow& row = rows[static_cast<std::size_t>(r - 1)];
        ILayer& layer = *row.layer.Get();
        std::u16string name;
        Check(layer.get_Name(&name));
        const QString wantedName = dialog->SgLayer->Cell(1, r);
        // A layer is renamed only when its cell differs from its current name.
        if (wantedName != QString::fromStdU16String(name))
            Check(layer.put_Name(wantedName.toStdU16String()));
        PutFlag(layer, dialog->SgLayer->Cell(2, r), &ILayer::get_Visible, &ILayer::put_Visible);
        PutFlag(layer, dialog->SgLayer->Cell(3, r), &ILayer::get_Printed, &ILayer::put_Printed);
        PutFlag(layer, dialog->SgLayer->Cell(4, r), &ILayer::get_Capture, &ILayer::put_Capture);
        // A colour outside the seven shows as the first; it is written only when the user chose another.
        const TColorCombo* combo = dialog->FindColorBox(r);
        const int chosen = combo ? combo->currentIndex() : -1;
        // Written only for a valid index the user changed, and only when the colour differs from
        // the stored one. A layer shown as index 0 only because its colour was unknown keeps that
        // colour unless another index is chosen.
        if (chosen >= 0 && chosen < static_cast<int>(GColorTable.size()) && chosen != row.shownColour) {
            com::OLE_COLOR colour = 0;
            Check(row.style->get_LineColor(&colour));
            if (colour != GColorTable[static_cast<std::size_t>(chosen)])
                Check(row.style->put_LineColor(GColorTable[static_cast<std::size_t>(chosen)]));
        }
        PutFlag(layer, dialog->SgLayer->Cell(6, r), &ILayer::get_UseDefaultStyle, &ILayer::put_UseDefaultStyle);
    }
    // Redraws once, after every layer has been written.
    Check(control->Refresh(com::VARIANT_TRUE));
}

} // namespace zor::app
