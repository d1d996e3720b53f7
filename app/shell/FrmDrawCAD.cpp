#include "FrmDrawCAD.h"

namespace zor::app {

TFrmDrawCAD::TFrmDrawCAD(const com::UserRegistry* registry, QWidget* parent)
    : QMdiSubWindow(parent), container_(new QWidget) {
    setObjectName(QStringLiteral("FrmDrawCAD"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The main window draws the buttons of a maximised drawing window itself.
    setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
    setWidget(container_);
    host_.Create(container_, registry);
}

TFrmDrawCAD::~TFrmDrawCAD() {
    // The control lets go of its view before the container goes.
    host_.Release();
    delete container_;
}

} // namespace zor::app
