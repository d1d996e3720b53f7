#include "FrmMain.h"
#include "MainFrame.h"

#include "ini/IniFile.h"
#include "language/LanguageForm.h"
#include "language/LanguageStrings.h"
#include "settings/SettingsGlobals.h"

#include <QAction>
#include <QLabel>
#include <QVBoxLayout>

#include <filesystem>

namespace zor::app {

void TFrmMain::FormCreate() {
    frame_ = new TMainFrame(*this, *mdi_);
    toolArea_ = frame_->PlToolWorkArea();
    setWindowState(Qt::WindowMaximized);
    frame_->Action(QStringLiteral("mniEditor"))->setVisible(false);
    webPath_ = QString::fromStdString(
        ini::IniFile(options_.dataFolder / "Version.ini").ReadString("Version", "WebPath", "ZORDraw"));
    LoadFormLanguage(this, GLanguageName);
    LoadLanguageStrings(GLanguageName, QStringLiteral("Property"));
    frame_->Label(QStringLiteral("labMainTitle"))->setText(GMainTitle);
    frame_->Label(QStringLiteral("labVersion"))->setText(QStringLiteral("Version: ") + GAboutVersion);
    clipboardHost_ = std::make_unique<TDrawingHost>();
    auto* clipboard = new QWidget(frame_->ClipboardPage());
    clipboard->setObjectName(QStringLiteral("Vecdraft1"));
    auto* column = new QVBoxLayout(frame_->ClipboardPage());
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(clipboard);
    clipboardHost_->Create(clipboard, options_.registry);
    std::error_code ignored;
    std::filesystem::create_directories(options_.dataFolder / "Bak", ignored);
}

} // namespace zor::app
