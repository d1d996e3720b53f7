#include "AutoBackup.h"
#include "FrmMain.h"

#include <filesystem>

namespace zor::app {

void TFrmMain::FormClose() {
    SaveLayout();
    // The crash-recovery backup is not needed after a clean close.
    if (autoBackup_)
        autoBackup_->Finish();
}

} // namespace zor::app
