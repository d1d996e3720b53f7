#pragma once

#include "skin/FormShell.h"

class QCheckBox;
class QComboBox;
class QPushButton;

namespace zor::app {

// The grid size (1 to 10 mm) and the four snap kinds. The grid command fills
// the controls from the drawing and applies them when Accepted.
class TFrmGridAndSnap : public TfrmShell {
public:
    explicit TFrmGridAndSnap(QWidget* parent = nullptr);

    QComboBox* CmbGridSpace = nullptr;
    QCheckBox* chkSnapToRuler = nullptr;
    QCheckBox* ChkSnapToGrid = nullptr;
    QCheckBox* chkSnapToShapeVertex = nullptr;
    QCheckBox* chkSnapToShape = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnCancle = nullptr;
    bool Accepted = false;
};

} // namespace zor::app
