/*
 * Keeps a drawing window's file name and its change state, on top of the drawing control. SetUp
 * switches on the layer flags and notes whether that alone marked the drawing changed, and
 * IsChanged discounts that mark. Open, Save and SaveAs all pass through Named.
 */
#include "DrawingDocument.h"

#include "DrawingHost.h"
#include "DrawingWorkspace.h"
#include "ElementAccess.h"
#include "FileDialogs.h"
#include "OpenFailure.h"

#include "language/LanguageStrings.h"

#include <QFile>

#include <utility>

namespace zor::app {

namespace {

// Reads one yes/no property through a member-function pointer. Any value other than VARIANT_FALSE
// counts as on.
bool Flag(vecdraft::IVecdraft& control, com::HRESULT (vecdraft::IVecdraft::*get)(com::VARIANT_BOOL*)) {
    com::VARIANT_BOOL on = com::VARIANT_FALSE;
    Check((control.*get)(&on));
    return on != com::VARIANT_FALSE;
}

} // namespace

QString DrawingFileFilter() {
    return LanguageMessage(LanguageKey::DrawingFileFilter, {});
}

void TDrawingDocument::SetUp() {
    vecdraft::IVecdraft& control = host_.Checked();
    // The state before the setup: a drawing that was already changed is never charged to the
    // setup.
    const bool changed = Flag(control, &vecdraft::IVecdraft::get_IsChange);
    Check(control.put_AutoConnector(com::VARIANT_FALSE));
    std::int32_t layers = 0;
    Check(control.get_LayerCount(&layers));
    for (std::int32_t i = 0; i < layers; ++i) {
        com::ComPtr<vecdraft::ILayer> layer;
        Check(control.get_Layers(i, layer.Put()));
        // A flag put marks the drawing changed: only those that are off.
        using TGet = com::HRESULT (vecdraft::ILayer::*)(com::VARIANT_BOOL*);
        using TPut = com::HRESULT (vecdraft::ILayer::*)(com::VARIANT_BOOL);
        const std::pair<TGet, TPut> flags[] = {{&vecdraft::ILayer::get_Visible, &vecdraft::ILayer::put_Visible},
                                               {&vecdraft::ILayer::get_Printed, &vecdraft::ILayer::put_Printed},
                                               {&vecdraft::ILayer::get_Capture, &vecdraft::ILayer::put_Capture}};
        for (const auto& [get, put] : flags) {
            com::VARIANT_BOOL on = com::VARIANT_FALSE;
            Check((layer.Get()->*get)(&on));
            if (on == com::VARIANT_FALSE)
                Check((layer.Get()->*put)(com::VARIANT_TRUE));
        }
    }
    // Example: unchanged before the setup and changed after it, so the setup alone changed the
    // drawing and the mark is set.
    setupChanged_ = !changed && Flag(control, &vecdraft::IVecdraft::get_IsChange);
}

void TDrawingDocument::Named(const QString& path) {
    fileName_ = path;
    // A drawing just read or written matches its file, so the setup mark no longer applies.
    setupChanged_ = false;
    if (OnNamed)
        OnNamed(path);
}

void TDrawingDocument::Open(const QString& path) {
    CheckOpened(host_.Checked().LoadFromFile(Wide(path)), path);
    Named(path);
}

bool TDrawingDocument::Save(const QString& path) {
    // The name is taken only after a successful write. When Guarded reports the failure, the name
    // stays.
    if (!Guarded([&] { Check(host_.Checked().SaveToFile(Wide(path))); }))
        return false;
    Named(path);
    DropRecoveredCopy();
    return true;
}

bool TDrawingDocument::SaveAs(const QString& name, bool ask) {
    // A failed backup may end the program, and this save with it.
    if (!main_ || !main_->AutoBackupStep(drawing_))
        return false;
    QString target = name;
    if (ask) {
        // The dialog starts from the workspace's remembered save name, and a chosen name is stored
        // back there.
        QString& proposed = main_->SaveDialogName();
        const QString chosen =
            FileDialogs().SaveFileName(&main_->Window(), DrawingFileFilter(), QStringLiteral("zord"), proposed);
        if (!chosen.isEmpty())
            target = proposed = chosen;
    }
    // A cancelled dialog keeps the name passed in. When that is empty as well, nothing is saved.
    if (target.isEmpty())
        return false;
    // A failed save keeps the name and the recent files as they were.
    if (!Save(target))
        return false;
    main_->DrawingSaved(target);
    return true;
}

bool TDrawingDocument::IsChanged() const {
    vecdraft::IVecdraft& control = host_.Checked();
    // Example: right after the setup, IsChange is true, setupChanged_ is true and EnableUndo is
    // false, so closing asks nothing.
    if (!Flag(control, &vecdraft::IVecdraft::get_IsChange))
        return false;
    // Until something is done that can be undone, only the setup changed.
    return !setupChanged_ || Flag(control, &vecdraft::IVecdraft::get_EnableUndo);
}

void TDrawingDocument::Recovered(const QString& keptCopy) {
    Check(host_.Checked().put_IsChange(com::VARIANT_TRUE));
    // What the drawing holds came from the backup, not from this window's setup.
    setupChanged_ = false;
    recoveredCopy_ = keptCopy;
}

void TDrawingDocument::DropRecoveredCopy() {
    // std::exchange empties the field first, so a second call does nothing.
    if (!recoveredCopy_.isEmpty())
        QFile::remove(std::exchange(recoveredCopy_, {}));
}

} // namespace zor::app
