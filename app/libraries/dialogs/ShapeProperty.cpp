/*
 * Builds the shape property dialog on the shared property frame. It has two grid columns with no
 * show flag and layers 0 to 7. Its body holds line colour and line type, a fill colour check box
 * with its combo, and an arrow size from 1 to 10. FormCreate fills the combos and clears Accepted.
 * Each show re-reads the column titles.
 */
#include "dialogs/ShapeProperty.h"

#include "dialogs/DialogParts.h"
#include "grid/StringGrid.h"
#include "language/ColorCombo.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zor::app {

TFrmShapeProperty::TFrmShapeProperty(QWidget* parent)
    : TPropertyDialog("FrmShapeProperty", "Shape Property", 2, 7, parent) {
    Label6 = Named(new QLabel(panClient()), "Label6");
    Body()->addWidget(Label6);
    auto* fields = new QGridLayout;
    fields->addWidget(Named(new QLabel("Line Color", panClient()), "Label1"), 0, 0);
    CbLineColor = Named(new TColorCombo(panClient()), "CbLineColor");
    fields->addWidget(CbLineColor, 0, 1);
    fields->addWidget(Named(new QLabel("Line Type", panClient()), "Label2"), 1, 0);
    CbLineType = Named(new QComboBox(panClient()), "CbLineType");
    fields->addWidget(CbLineType, 1, 1);
    Body()->addLayout(fields);

    // The check box sits before the combo in a layout, so a longer caption simply takes more room.
    PlFillColor = Named(new QFrame(panClient()), "PlFillColor");
    auto* fill = new QHBoxLayout(PlFillColor);
    fill->setContentsMargins(0, 0, 0, 0);
    ChbFillColor = Named(new QCheckBox("Fill Color", PlFillColor), "ChbFillColor");
    CbFillColor = Named(new TColorCombo(PlFillColor), "CbFillColor");
    fill->addWidget(ChbFillColor);
    fill->addWidget(CbFillColor, 1);
    Body()->addWidget(PlFillColor);

    PlArrowSize = Named(new QFrame(panClient()), "PlArrowSize");
    auto* arrow = new QHBoxLayout(PlArrowSize);
    arrow->setContentsMargins(0, 0, 0, 0);
    arrow->addWidget(Named(new QLabel("Arrow Size", PlArrowSize), "Label5"));
    CmbArrowSize = Named(new QComboBox(PlArrowSize), "CmbArrowSize");
    for (int size = 1; size <= 10; ++size)
        CmbArrowSize->addItem(QString::number(size));
    arrow->addWidget(CmbArrowSize, 1);
    Body()->addWidget(PlArrowSize);

    connect(ChbFillColor, &QCheckBox::clicked, this, [this] { ChbFillColorClick(); });
    connect(BtnCancle, &QPushButton::clicked, this, [this] {
        // Cancel explicitly clears Accepted, so a dialog accepted earlier does not read as
        // accepted after Cancel.
        Accepted = false;
        reject();
    });
    SgValue->SetSelectCellHook([this](int col, int row, bool&) {
        // This replaces the base editing rule. Rows 5 and up can be edited in both columns, rows 2
        // to 4 only in the value column, and rows 0 and 1 not at all.
        SgValue->SetEditing(row >= 5 || (col == 1 && row >= 2));
    });
    resize(420, 520);
}

void TFrmShapeProperty::FormCreate() {
    TPropertyDialog::FormCreate();
    FillColorCombo(*CbLineColor, false);
    FillColorCombo(*CbFillColor, false);
    FillLineTypes(*CbLineType);
    // Accepted is reset once at creation, not on each show; only Cancel clears it after that.
    Accepted = false;
}

void TFrmShapeProperty::FormShow() {
    // The titles are read again on every show, so a language change made since the last showing is
    // picked up.
    SetColumnTitles(2);
    Label6->setVisible(true);
}

void TFrmShapeProperty::ChbFillColorClick() {
    // The fill combo is enabled only when the line colour combo is enabled and the box is checked.
    // A disabled line colour therefore keeps fill disabled even when the box is checked.
    CbFillColor->setEnabled(CbLineColor->isEnabled() && ChbFillColor->isChecked());
}

void TFrmShapeProperty::showEvent(QShowEvent* event) {
    TPropertyDialog::showEvent(event);
    FormShow();
}

} // namespace zor::app
