#pragma once

#include "dialogs/PropertyDialog.h"

class QComboBox;
class QListWidget;

namespace zor::app {

class TColorCombo;

// The properties of a text element.
class TFrmTextProperty : public TPropertyDialog {
public:
    explicit TFrmTextProperty(QWidget* parent = nullptr);
    void FormCreate() override;
    void FormShow();
    // The four font styles: bold, italic, underline, strike-out.
    void FillFontStyles();

    QComboBox* CmbHorizontalAlign = nullptr;
    QComboBox* CmbVerticalAlign = nullptr;
    QComboBox* CmbFontName = nullptr;
    QSpinBox* EdtFontSize = nullptr;
    TColorCombo* CbFontColor = nullptr;
    QListWidget* ClbFontStyle = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

// A combo of the screen's font names.
void FillFontNames(QComboBox& combo);

} // namespace zor::app
