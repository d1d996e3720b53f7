/*
 * Keeps the main window's status texts current and reacts to the update-library message.
 * RepaintFrame redraws the form and every skin button, then resets the auto-save, version and
 * display-scale labels, the last only when a drawing control is current. WndProc rebuilds the user
 * library tree only for its registered message, and only when the program follows user library
 * changes. The label setters do nothing before the frame exists.
 */
#include "FrmMain.h"
#include "MainFrame.h"
#include "Program.h"

#include "language/LanguageKeys.h"
#include "language/LanguageStrings.h"
#include "language/SafeFormat.h"
#include "settings/SettingsGlobals.h"
#include "skin/ChildrenOfType.h"
#include "skin/SkinButton.h"

#include <QLabel>
#include <QLocale>

namespace zor::app {

bool TFrmMain::WndProc(unsigned message) {
    // Zero is never a registered identifier: a program that registered
    // nothing handles nothing.
    if (message == 0 || message != wmUpdateLib_ || !program_.FollowsUserLibChanges())
        return false;
    RebuildUserLibTree();
    return true;
}

void TFrmMain::RepaintFrame() {
    update();
    for (TSkinButton* button : ChildrenOfType<TSkinButton>(*this))
        button->update();
    ShowAutoSaveState();
    ShowVersion();
    if (vecdraft::IVecdraft* control = CurrentDrawingControl())
        ShowScaleOf(*control);
}

void TFrmMain::ShowVersion() {
    if (frame_)
        frame_->Label(QStringLiteral("labVersion"))->setText(LanguageMessage(LanguageKey::VersionLabel, {GAboutVersion}));
}

void TFrmMain::ShowScaleOf(vecdraft::IVecdraft& control) {
    double scale = 1.0;
    // A failed query leaves the label as it was, so the 1.0 start value is never shown.
    if (control.get_DisplayScale(&scale) == com::S_OK)
        ShowScale(scale);
}

void TFrmMain::ShowScale(double scale) {
    if (!frame_)
        return;
    const QString text = ReadLanguageString(GLanguageName, LanguageKey::DisplayScale);
    frame_->Label(QStringLiteral("lblScale"))
        ->setText(FormatLanguageText(text, {QLocale::c().toString(scale * 100, 'g', 17)}));
}

} // namespace zor::app
