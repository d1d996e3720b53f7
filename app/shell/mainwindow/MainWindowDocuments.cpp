#include "FileDialogs.h"
#include "FrmDrawCAD.h"
#include "FrmMain.h"
#include "MainFrame.h"

#include "language/LanguageStrings.h"
#include "language/MessageDlg.h"
#include "settings/SettingsGlobals.h"

#include <QAction>
#include <QFileInfo>
#include <QMdiArea>
#include <QMenu>

#include <memory>

namespace zor::app {

void TFrmMain::CreateDocumentCommands() {
    commands_->Handle("ActNew", [this] { ActNewExecute(); });
    commands_->Handle("ActOpen", [this] {
        const QString path = FileDialogs().OpenFileName(this, LanguageMessage(LanguageKey::DrawingFileFilter, {}));
        if (!path.isEmpty())
            OpenDrawing(path);
    });
    commands_->Handle("ActSave", [this] { ActSaveExecute(); });
    commands_->Handle("ActSaveAs", [this] {
        if (TFrmDrawCAD* window = ActiveDrawingWindow())
            SaveDrawing(*window, {}, true);
    });
    commands_->Handle("ActClose", [this] { ActCloseExecute(); });
    commands_->Handle("ActExit", [this] { close(); });
}

void TFrmMain::OpenDrawing(TFrmDrawCAD& window, const QString& path) {
    window.Open(path);
    UpdateTitle();
    commands_->Find(QStringLiteral("ActSelectTool"))->Execute();
    if (GFileHistory) {
        GFileHistory->AddFile(path);
        UpdateRecentFilesMenu();
    }
    // Every way in (Open, the recent files, the command line) backs the drawing up.
    WriteBackup();
}

void TFrmMain::OpenDrawing(const QString& path, bool newWindow) {
    TFrmDrawCAD* window = newWindow ? nullptr : ActiveDrawingWindow();
    if (window) {
        OpenDrawing(*window, path);
        return;
    }
    // The window the drawing could not be read into goes with the error, and
    // the one that was active is shown again as it was, maximised or not.
    const QPointer<TFrmDrawCAD> previous = ActiveDrawingWindow();
    const bool maximized = previous && previous->isMaximized();
    std::unique_ptr<TFrmDrawCAD> created(NewDrawingWindow());
    try {
        OpenDrawing(*created, path);
    } catch (...) {
        created.reset();
        if (previous) {
            mdi_->setActiveSubWindow(previous);
            if (maximized)
                previous->showMaximized();
        }
        UpdateTitle();
        throw;
    }
    created.release();
}

bool TFrmMain::SaveDrawing(TFrmDrawCAD& window, const QString& name, bool ask) {
    // A failed backup may end the program, and this save with it.
    if (!AutoBackupStep(window))
        return false;
    QString target = name;
    if (ask) {
        const QString chosen = FileDialogs().SaveFileName(this, LanguageMessage(LanguageKey::DrawingFileFilter, {}), QStringLiteral("zord"), saveDialogName_);
        if (!chosen.isEmpty())
            target = saveDialogName_ = chosen;
    }
    if (target.isEmpty())
        return false;
    // A failed save keeps the window's name and the recent files as they were.
    if (!window.Save(target))
        return false;
    UpdateTitle();
    if (GFileHistory) {
        GFileHistory->AddFile(target);
        UpdateRecentFilesMenu();
    }
    return true;
}

QString TFrmMain::ApplicationTitle() const {
    return options_.title;
}

void TFrmMain::BuildRecentFilesMenu() {
    if (!frame_ || !GFileHistory || !GVersion || !historyItems_.isEmpty())
        return;
    QMenu* menu = frame_->Menu(QStringLiteral("NFile"));
    QAction* end = frame_->Action(QStringLiteral("NFileHistoryEnd"));
    const int count = GVersion->GetFileHistoryMax();
    for (int n = 0; n < count; ++n) {
        auto* item = new QAction(QString::number(n), menu);
        item->setObjectName(QStringLiteral("NHistory%1").arg(n));
        item->setData(n);
        menu->insertAction(end, item);
        connect(item, &QAction::triggered, this, [this, n] { Guarded([&] { RecentFileClick(n); }); });
        historyItems_.push_back(item);
    }
    // Said once, as the list is made; the list itself works on in memory.
    if (!GFileHistory->Unkept().isEmpty())
        LangMessageDlg(LanguageMessage(LanguageKey::RecentFilesUnkept,
                                       {QString::fromStdString(GFileHistory->File().string()), GFileHistory->Unkept()}),
                       ApplicationTitle(), TMsgDlgType::mtWarning, {}, mbOK);
}

void TFrmMain::UpdateRecentFilesMenu() {
    if (!GFileHistory)
        return;
    for (int n = 0; n < historyItems_.size(); ++n) {
        QAction* item = historyItems_[n];
        item->setVisible(n < GFileHistory->Count());
        if (!item->isVisible())
            continue;
        item->setText(QString::number(n + 1) + u' ' + GFileHistory->GetFileName(n).replace(u'&', QStringLiteral("&&")));
        item->setStatusTip(GFileHistory->GetFilePath(n));
    }
}

void TFrmMain::RecentFileClick(int index) {
    if (!GFileHistory || index < 0 || index >= GFileHistory->Count())
        return;
    const QString path = GFileHistory->GetFilePath(index);
    if (!QFileInfo(path).isFile()) {
        LangMessageDlg(LanguageMessage(LanguageKey::FileNotFound, {path}), ApplicationTitle(), TMsgDlgType::mtCustom, {},
                       mbOK);
        return;
    }
    // An open drawing comes to the front instead of opening twice.
    for (TFrmDrawCAD* window : DrawingWindows()) {
        if (window->FileName() == path) {
            mdi_->setActiveSubWindow(window);
            return;
        }
    }
    OpenDrawing(path, true);
}

} // namespace zor::app
