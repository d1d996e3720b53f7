/*
 * Supplies the desktop file dialogs behind the editors' chooser seam, and an error box with a
 * guard that turns anything an event handler throws into that box, so no exception escapes.
 */
#include "editor/EditorSeams.h"

#include "language/LanguageStrings.h"
#include "language/MessageDlg.h"

#include <QFileDialog>
#include <QGuiApplication>

#include <stdexcept>

namespace zor::app {

TEditorFileChooser TEditorFileChooser::Desktop() {
    return {
        .open = [](QWidget* owner, const QString& filter) { return QFileDialog::getOpenFileName(owner, {}, {}, filter); },
        .save = [](QWidget* owner, const QString& filter) { return QFileDialog::getSaveFileName(owner, {}, {}, filter); },
    };
}

void ShowEditorError(const QString& text) {
    LangMessageDlg(text, QGuiApplication::applicationDisplayName(), TMsgDlgType::mtError, {}, mbOK);
}

void GuardEditorEvent(const std::function<void()>& handler) noexcept {
    try {
        // The outer try keeps the noexcept promise: without it, a throw from ShowEditorError would
        // end the program.
        try {
            handler();
        } catch (const std::exception& error) {
            ShowEditorError(QString::fromStdString(error.what()));
        } catch (...) {
            ShowEditorError(LanguageMessage(LanguageKey::UnexpectedError, {}));
        }
    } catch (...) {
        // The error box itself failed: nothing more can be shown.
    }
}

} // namespace zor::app
