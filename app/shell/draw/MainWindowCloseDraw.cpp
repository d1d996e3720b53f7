#include "FrmMain.h"

#include <filesystem>

namespace zor::app {

void TFrmMain::FormClose() {
    SaveLayout();
    // The crash-recovery backup is not needed after a clean close.
    std::error_code ignored;
    std::filesystem::remove(options_.dataFolder / "Bak" / "Bak.zord", ignored);
}

} // namespace zor::app
