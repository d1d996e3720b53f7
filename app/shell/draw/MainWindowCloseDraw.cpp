#include "AutoBackup.h"
#include "FrmDrawCAD.h"
#include "FrmMain.h"

#include <algorithm>

namespace zor::app {

void TFrmMain::FormClose() {
    SaveLayout();
    if (!autoBackup_)
        return;
    // The crash-recovery backup is not needed after a clean close; ended
    // without questions, it keeps the changed drawing for the next start.
    const QList<TFrmDrawCAD*> windows = DrawingWindows();
    const bool keep = withoutQuestions_ &&
                      std::any_of(windows.begin(), windows.end(), [](TFrmDrawCAD* w) { return w->IsChanged(); });
    if (keep)
        autoBackup_->WriteBackup();
    autoBackup_->Finish(keep);
}

} // namespace zor::app
