#include "FrmMain.h"

#include <QVBoxLayout>

namespace zor::app {

void TFrmMain::FormShow() {
    auto* container = new QWidget(toolArea_);
    container->setObjectName(QStringLiteral("SymbolToolVecdraft"));
    auto* column = new QVBoxLayout(toolArea_);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(container);
    toolHost_ = std::make_unique<TDrawingHost>();
    toolHost_->Create(container, options_.registry);
}

} // namespace zor::app
