#include "FrmMain.h"
#include "LibraryPanes.h"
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
#include <QTreeWidget>
#include <QVBoxLayout>

#include <filesystem>

namespace zor::app {

namespace {

// The empty widget a control makes its view in.
QWidget* ControlContainer(QWidget* parent, const char* name) {
    auto* container = new QWidget(parent);
    container->setObjectName(QString::fromLatin1(name));
    return container;
}

} // namespace

void TFrmMain::FormCreate() {
    wmUpdateLib_ = RegisterWindowMessage(kUpdateLibMessage);
    wmChangeSelect_ = RegisterWindowMessage(kChangeSelectMessage);
    wmResult_ = RegisterWindowMessage(kResultMessage);
    frame_ = new TMainFrame(*this, *mdi_);
    toolArea_ = frame_->PlToolWorkArea();
    setWindowState(Qt::WindowMaximized);
    new TToolButtonFaces(*frame_);
    userLibDragDrop_ = std::make_unique<TUserLibDragDrop>();
    webPath_ = QString::fromStdString(
        ini::IniFile(options_.dataFolder / "Version.ini").ReadString("Version", "WebPath", "ZORDraw"));
    frame_->Action(QStringLiteral("mniEditor"))->setVisible(false);
    LoadFormLanguage(this, GLanguageName);
    LoadLanguageStrings(GLanguageName, QStringLiteral("Property"));
    frame_->Action(QStringLiteral("actToolBarSnap"))->setVisible(false);
    frame_->ToolBar(QStringLiteral("TbSnap"))->hide();
    frame_->Label(QStringLiteral("labMainTitle"))->setText(GMainTitle);
    ReadAboutVersion(options_.dataFolder);
    frame_->Label(QStringLiteral("labVersion"))->setText(QStringLiteral("Version: ") + GAboutVersion);
    std::error_code ignored;
    std::filesystem::create_directories(options_.dataFolder / "Bak", ignored);

    clipboardHost_ = std::make_unique<TDrawingHost>();
    QWidget* clipboard = ControlContainer(frame_->ClipboardPage(), "Vecdraft1");
    auto* column = new QVBoxLayout(frame_->ClipboardPage());
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(clipboard);
    clipboardHost_->Create(clipboard, options_.registry);
    // The symbol tool's work area stays hidden here, and its controls with it:
    // they never get a size, yet load drawings and draw pictures.
    toolHost_ = std::make_unique<TDrawingHost>();
    toolHost_->Create(ControlContainer(toolArea_, "SymbolToolVecdraft"), options_.registry);
    bakHost_ = std::make_unique<TDrawingHost>();
    QWidget* bak = ControlContainer(toolArea_, "VecdraftBak");
    bak->hide();
    bakHost_->Create(bak, options_.registry);

    // The class trees are there, empty, from creation on: the show fills them.
    libraryPanes_ = new TLibraryPanes(*this, *frame_);
    libraryPanes_->TreeView1->clear();
    libraryPanes_->tvCircuitClass->clear();
}

} // namespace zor::app
