#include "FrmMain.h"

namespace zor::app {

// The automatic backup's check before a save; nothing yet.
void TFrmMain::AutoBackupBeforeSave(TFrmDrawCAD&) {}

} // namespace zor::app
