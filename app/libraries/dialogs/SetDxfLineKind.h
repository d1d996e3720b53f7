#pragma once

#include "skin/FormShell.h"

#include <QString>

#include <array>

class QComboBox;
class QPushButton;

namespace zor::app {

// The DXF line type written for each of the drawing's nine line styles. The
// command fills the combos' items and reads the modal result; OK stores the
// chosen names into the table the caller gave.
class TFrmSetDxfLineKind : public TfrmShell {
public:
    explicit TFrmSetDxfLineKind(QWidget* parent = nullptr);

    void BtnOkClick();
    // The DXF name of a combo's item index; empty for no selection or an unknown index.
    static QString DxfLineTypeName(int index);

    // Continuous, Dot, Hidden, Dashed, DashDot, Center, Divide, Phantom, Border.
    std::array<QComboBox*, 9> Combos{};
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnCancle = nullptr;
    // The main window's table, in the order of Combos; set by the caller.
    std::array<QString, 9>* LineTypes = nullptr;
};

} // namespace zor::app
