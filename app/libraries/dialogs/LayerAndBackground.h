#pragma once

#include "skin/FormShell.h"

#include <array>

class QCheckBox;
class QPushButton;

namespace zor::app {

class TColorCombo;
class TStringGrid;

// The eight layers of a drawing: name, visible, printable, editable, colour
// and whether the layer's colour is used. The layer command fills it, shows
// it and writes the values back when Accepted.
class TfrmLayerAndBackground : public TfrmShell {
public:
    explicit TfrmLayerAndBackground(QWidget* parent = nullptr);

    void FormShow();
    // The colour combo of row n (1 to 8); null for any other n.
    TColorCombo* FindColorBox(int n) const;

    TStringGrid* SgLayer = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* BtnCancle = nullptr;
    bool Accepted = false;

    // The values of the check columns.
    static constexpr const char* kCheck = "check";
    static constexpr const char* kNoCheck = "nocheck";

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ToggleCell(int col, int row);
    bool DrawCheckCell(QPainter& painter, int col, int row, const QRect& rect);
};

} // namespace zor::app
