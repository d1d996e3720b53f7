#pragma once

#include "dialogs/PropertyDialog.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;

namespace zor::app {

class TColorCombo;

// The properties of lines, rectangles, polygons, circles, arcs, ellipses and arrows.
class TFrmShapeProperty : public TPropertyDialog {
public:
    explicit TFrmShapeProperty(QWidget* parent = nullptr);
    void FormCreate() override;
    void FormShow();
    // The fill combo follows the fill check box while the line colour is the element's own.
    void ChbFillColorClick();

    TColorCombo* CbLineColor = nullptr;
    TColorCombo* CbFillColor = nullptr;
    QComboBox* CbLineType = nullptr;
    QCheckBox* ChbFillColor = nullptr;
    QComboBox* CmbArrowSize = nullptr;
    QFrame* PlFillColor = nullptr;
    QFrame* PlArrowSize = nullptr;
    QLabel* Label6 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace zor::app
