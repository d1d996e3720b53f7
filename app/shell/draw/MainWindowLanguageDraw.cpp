#include "FrmMain.h"

namespace zor::app {

// The drawing program's part class tree keeps what it has.
void TFrmMain::RebuildPartClassTree() {}

} // namespace zor::app
