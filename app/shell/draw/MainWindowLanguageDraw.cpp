#include "FrmMain.h"

namespace zor::app {

// The drawing program's part class tree keeps what it has.
void TFrmMain::RebuildPartClassTree() {}

// The drawing program has nothing beyond the drawing and the class trees to translate.
void TFrmMain::AfterDrawingTranslated() {}

} // namespace zor::app
