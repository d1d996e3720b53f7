/*
 * Starts the main window's backup work and passes the window's backup and auto-save calls on to
 * it. StartBackups builds a hidden reader widget with a drawing host of its own, then the
 * auto-save and auto-backup objects over the data folder. It starts auto-save, then offers
 * recovery, and only then starts the backup timer, so a backup left behind is offered before this
 * run writes one.
 */
#include "AutoBackup.h"
#include "AutoSave.h"
#include "FrmMain.h"

#include <QPushButton>

namespace zor::app {

void TFrmMain::StartBackups() {
    auto* reader = new QWidget(this);
    reader->setObjectName(QStringLiteral("VecdraftBak"));
    reader->hide();
    backupHost_ = std::make_unique<TDrawingHost>();
    backupHost_->Create(reader, options_.registry);
    autoSave_ = std::make_unique<TAutoSave>(*this, options_.dataFolder);
    autoBackup_ = std::make_unique<TAutoBackup>(*this, options_.dataFolder, backupHost_->Checked());
    // Runs the failure branch without a round trip, to try it out; never shown.
    auto* testError = new QPushButton(QStringLiteral("Test Error"), this);
    testError->setObjectName(QStringLiteral("Button1"));
    testError->hide();
    // The lambda checks for an active drawing window at click time; with none, the click does
    // nothing.
    connect(testError, &QPushButton::clicked, this, [this] {
        if (TFrmDrawCAD* window = ActiveDrawingWindow())
            autoBackup_->FailureBranch(*window);
    });
    autoSave_->Start();
    autoBackup_->OfferRecovery();
    autoBackup_->StartAutoBackup();
    ShowAutoSaveState();
}

void TFrmMain::ShowAutoSaveState() {
    // Before StartBackups has run, these forwarders do nothing.
    if (autoSave_)
        autoSave_->ShowAutoSaveState();
}

void TFrmMain::WriteBackup() {
    if (autoBackup_)
        autoBackup_->WriteBackup();
}

bool TFrmMain::AutoBackupStep(TFrmDrawCAD& window) {
    // With no backup object the step counts as passed, so a save that asks for it goes on.
    return !autoBackup_ || autoBackup_->AutoBackupStep(window);
}

} // namespace zor::app
