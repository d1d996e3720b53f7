#pragma once

#include "skin/FormShell.h"

class QComboBox;
class QPushButton;

namespace zor::app {

// The corner of the coordinate origin. Only shown: the choice stays in the
// combo and nothing reads it.
class TFrmOrigin : public TfrmShell {
public:
    explicit TFrmOrigin(QWidget* parent = nullptr);

    QComboBox* ComboBox1 = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnCancle = nullptr;
};

} // namespace zor::app
