#include "FrmMain.h"

#include <filesystem>

namespace zor::app {

void TFrmMain::FormCreate() {
    std::error_code ignored;
    std::filesystem::create_directories(options_.dataFolder / "Bak", ignored);
}

} // namespace zor::app
