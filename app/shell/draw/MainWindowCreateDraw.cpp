#include "FrmMain.h"

namespace zor::app {

void TFrmMain::FormCreate() {
    // The drawing program never offers the database editor.
    CreateMainForm(false);
    ListenForMessages();
}

} // namespace zor::app
