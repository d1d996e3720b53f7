#pragma once

#include "skin/FormShell.h"

#include <QString>

#include <array>
#include <cstdint>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zor::vecdraft {
class IVecdraft;
}

namespace zor::app {

// One paper of the page set-up: the printer paper code the drawing stores
// (0 for a size the printer takes as user-defined), the list's text, and its
// sides in mm.
struct TPaperInfo {
    std::int32_t code = 0;
    QString name;
    std::int32_t shortSide = 0;
    std::int32_t longSide = 0;
};

// The drawing's page: one of six papers upright or lying, or a size of the
// user's own. The command sets Control, PageKind and the paper names before
// showing it, and reads RbCustomPage and Orientation after OK.
class TFrmPageSet : public TfrmShell {
public:
    explicit TFrmPageSet(QWidget* parent = nullptr);

    // Sets the codes and sides of the shared paper table and clears its names.
    void FormCreate() override;
    void FormShow();
    void RbStandardPageClick();
    void RbCustomPageClick();
    // Writes the page to the control and closes; a size that is not a number
    // above 0 is reported, writes nothing and keeps the dialog open.
    void BtnOkClick();

    // A5, A4, A3, A2, A1, A0: shared by every page set-up dialog.
    static std::array<TPaperInfo, 6> PaperInfo;

    QRadioButton* RbStandardPage = nullptr;
    QRadioButton* RbCustomPage = nullptr;
    QComboBox* CmbPageType = nullptr;
    QComboBox* CmbUnit = nullptr;
    QLineEdit* EdtWidth = nullptr;
    QLineEdit* EdtHeight = nullptr;
    QRadioButton* Rbhorizontal = nullptr; // portrait
    QRadioButton* Rbvertical = nullptr;   // landscape
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnCancel = nullptr;

    vecdraft::IVecdraft* Control = nullptr;
    // Not 0 when the custom size was chosen last time.
    int PageKind = 0;
    // 1 portrait, 2 landscape, set by OK on a standard paper.
    int Orientation = 0;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace zor::app
