#include "FrmMain.h"

#include <filesystem>

namespace zor::app {

void TFrmMain::FormClose() {
    std::error_code ignored;
    std::filesystem::remove(options_.dataFolder / "Bak" / "Bak.zord", ignored);
}

} // namespace zor::app
