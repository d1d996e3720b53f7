#pragma once

#include "skin/FormShell.h"

class QLabel;
class QPushButton;

namespace zor::app {

// The frameless message box of the circuit check: the caller sets LblMain's text and shows it.
class TFrmCheckMessage : public TfrmShell {
public:
    explicit TFrmCheckMessage(QWidget* parent = nullptr);

    QLabel* LblMain = nullptr;
    QPushButton* btnOK = nullptr;
};

} // namespace zor::app
