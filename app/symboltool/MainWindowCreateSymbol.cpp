#include "FrmMain.h"

#include <QMdiArea>
#include <QVBoxLayout>

#include <filesystem>

namespace zor::app {

void TFrmMain::FormCreate() {
    std::error_code ignored;
    std::filesystem::create_directories(options_.dataFolder / "Bak", ignored);
    // The tool edits one drawing in its work area; the drawing area stays
    // for windows the hidden New command makes.
    auto* client = new QWidget(this);
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    toolArea_ = new QWidget(client);
    toolArea_->setObjectName(QStringLiteral("PlToolWorkArea"));
    column->addWidget(toolArea_, 1);
    mdi_->setParent(client);
    mdi_->hide();
    setCentralWidget(client);
}

} // namespace zor::app
