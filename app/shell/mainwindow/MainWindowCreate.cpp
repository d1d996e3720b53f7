/*
 * Builds the parts of the main form that both programs share. It registers the three messages
 * other programs send, makes the skinned frame, reads WebPath from Version.ini, loads the form's
 * language and ensures the data folder's Bak folder. It then creates three drawing controls, each
 * in an empty named container: the clipboard page's, the symbol tool's and a hidden one.
 * SetUpClipboardPage dereferences clipboardHost_, so it needs CreateMainForm to have run first.
 */
#include "FrmMain.h"
#include "MainFrame.h"
#include "ToolButtonFace.h"
#include "UserLibDragDrop.h"
#include "WindowMessages.h"

#include "ini/IniFile.h"
#include "language/LanguageForm.h"
#include "language/LanguageStrings.h"
#include "settings/SettingsGlobals.h"

#include <QAction>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>
#include <filesystem>

namespace zor::app {

namespace {

// The empty widget a control makes its view in.
QWidget* ControlContainer(QWidget* parent, const char* name) {
    // Parented so the container goes with its parent; the name becomes its objectName.
    auto* container = new QWidget(parent);
    container->setObjectName(QString::fromLatin1(name));
    return container;
}

} // namespace

// The form as both programs make it; only the Editor command's visibility
// is the program's own.
void TFrmMain::CreateMainForm(bool editorVisible) {
    // WndProc compares incoming messages with these stored identifiers.
    wmUpdateLib_ = RegisterWindowMessage(kUpdateLibMessage);
    wmChangeSelect_ = RegisterWindowMessage(kChangeSelectMessage);
    wmResult_ = RegisterWindowMessage(kResultMessage);
    // Made first: the tool area, actions, tool bars and labels used below all come from the frame.
    frame_ = new TMainFrame(*this, *mdi_);
    toolArea_ = frame_->PlToolWorkArea();
    setWindowState(Qt::WindowMaximized);
    new TToolButtonFaces(*frame_);
    userLibDragDrop_ = std::make_unique<TUserLibDragDrop>();
    // Falls back to a fixed default when the file or key gives nothing.
    webPath_ = QString::fromStdString(
        ini::IniFile(options_.dataFolder / "Version.ini").ReadString("Version", "WebPath", "ZORDraw"));
    frame_->Action(QStringLiteral("mniEditor"))->setVisible(editorVisible);
    LoadFormLanguage(this, GLanguageName);
    LoadLanguageStrings(GLanguageName, QStringLiteral("Property"));
    frame_->Action(QStringLiteral("actToolBarSnap"))->setVisible(false);
    frame_->ToolBar(QStringLiteral("TbSnap"))->hide();
    frame_->Label(QStringLiteral("labMainTitle"))->setText(GMainTitle);
    ReadAboutVersion(options_.dataFolder);
    ShowVersion();
    std::error_code ignored;
    // The error is ignored, so a Bak folder that cannot be made is not reported here.
    std::filesystem::create_directories(options_.dataFolder / "Bak", ignored);

    clipboardHost_ = std::make_unique<TDrawingHost>();
    QWidget* clipboard = ControlContainer(frame_->ClipboardPage(), "Vecdraft1");
    // A zero-margin column makes the clipboard container fill the page.
    auto* column = new QVBoxLayout(frame_->ClipboardPage());
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(clipboard);
    clipboardHost_->Create(clipboard, options_.registry);
    // The work area's controls: the symbol tool's drawing, and the hidden
    // one that drawings make a round trip through.
    toolHost_ = std::make_unique<TDrawingHost>();
    toolHost_->Create(ControlContainer(toolArea_, "SymbolToolVecdraft"), options_.registry);
    bakHost_ = std::make_unique<TDrawingHost>();
    QWidget* bak = ControlContainer(toolArea_, "VecdraftBak");
    // Hidden before its control is created, so it never shows.
    bak->hide();
    bakHost_->Create(bak, options_.registry);
}

// The clipboard page shows a small page whole.
void TFrmMain::SetUpClipboardPage() {
    vecdraft::IVecdraft& clipboard = clipboardHost_->Checked();
    Check(clipboard.ShowRuler(com::VARIANT_FALSE));
    Check(clipboard.ShowGrid(com::VARIANT_FALSE));
    Check(clipboard.put_PageWidth(200.0));
    Check(clipboard.put_PageHeight(200.0));
    // Fit runs after the 200 × 200 page size is set; the display scale of 0.75 and the zoom of √2
    // ≈ 1.414 are applied after it.
    Check(clipboard.Fit());
    Check(clipboard.put_DisplayScale(0.75));
    Check(clipboard.put_ZoomFactor(std::sqrt(2.0)));
}

} // namespace zor::app
