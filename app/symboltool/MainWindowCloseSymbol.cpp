#include "FrmMain.h"

namespace zor::app {

// No layout, view settings or clipboard page is kept, and no backup removed.
void TFrmMain::FormClose() {}

} // namespace zor::app
