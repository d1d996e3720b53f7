#include "FrmMain.h"

namespace zor::app {

// The drawing program has nothing beyond the drawing and the class trees to translate.
void TFrmMain::AfterDrawingTranslated() {}

} // namespace zor::app
