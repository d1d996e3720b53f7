#include "AutoBackup.h"
#include "AutoSave.h"
#include "FrmMain.h"

#include "settings/Version.h"

#include <QPushButton>

namespace zor::app {

// The first of the show's backup steps: both timers' owners come to life here.
void TFrmMain::StartAutoSaveTimer() {
    if (!bakHost_)
        return;
    autoSave_ = std::make_unique<TAutoSave>(*this, options_.dataFolder);
    autoBackup_ = std::make_unique<TAutoBackup>(*this, options_.dataFolder, bakHost_->Checked());
    // Runs the failure branch without a round trip, to try it out; never shown.
    auto* testError = new QPushButton(QStringLiteral("Test Error"), this);
    testError->setObjectName(QStringLiteral("Button1"));
    testError->hide();
    connect(testError, &QPushButton::clicked, this, [this] {
        if (TFrmDrawCAD* window = ActiveDrawingWindow())
            autoBackup_->FailureBranch(*window);
    });
    autoSave_->Start();
}

void TFrmMain::ShowAutoSaveState() {
    if (autoSave_)
        autoSave_->ShowAutoSaveState();
}

void TFrmMain::OfferCrashRecovery() {
    if (autoBackup_)
        autoBackup_->OfferRecovery();
}

void TFrmMain::StartAutoBackup() {
    if (autoBackup_)
        autoBackup_->StartAutoBackup();
}

void TFrmMain::WriteBackup() {
    if (autoBackup_ && TVersion(options_.dataFolder).GetAutoBack())
        autoBackup_->WriteBackup();
}

bool TFrmMain::AutoBackupStep(IDrawing& window) {
    return !autoBackup_ || autoBackup_->AutoBackupStep(window);
}

} // namespace zor::app
