/*
 * Builds the grid and snap dialog: a combo of grid spaces and four snap check boxes in a
 * two-by-two grid, above an OK and Cancel row. OK sets Accepted and then closes, while Cancel only
 * closes. The caller reads Accepted after the dialog to decide whether to apply the controls.
 */
#include "dialogs/GridAndSnap.h"

#include "dialogs/DialogParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zor::app {

TFrmGridAndSnap::TFrmGridAndSnap(QWidget* parent) : TfrmShell(parent) {
    setObjectName("FrmGridAndSnap");
    LblFormCaption()->setText("Grid and Snap");
    auto* column = new QVBoxLayout(panClient());
    auto* grid = Named(new QGroupBox("Grid", panClient()), "GroupBox1");
    auto* gridRow = new QHBoxLayout(grid);
    gridRow->addWidget(Named(new QLabel("Grid space", grid), "Label1"));
    CmbGridSpace = Named(new QComboBox(grid), "CmbGridSpace");
    // Items run from 1mm to 10mm, so an item's index is its size in millimetres less one: index 4
    // is 5mm.
    for (int mm = 1; mm <= 10; ++mm)
        CmbGridSpace->addItem(QStringLiteral("%1mm").arg(mm));
    gridRow->addWidget(CmbGridSpace, 1);
    column->addWidget(grid);

    auto* snap = Named(new QGroupBox("Snap", panClient()), "GroupBox2");
    auto* boxes = new QGridLayout(snap);
    chkSnapToRuler = Named(new QCheckBox("Ruler", snap), "chkSnapToRuler");
    ChkSnapToGrid = Named(new QCheckBox("Grid", snap), "ChkSnapToGrid");
    chkSnapToShapeVertex = Named(new QCheckBox("Shape Vertex", snap), "chkSnapToShapeVertex");
    chkSnapToShape = Named(new QCheckBox("Shape", snap), "chkSnapToShape");
    boxes->addWidget(chkSnapToRuler, 0, 0);
    boxes->addWidget(ChkSnapToGrid, 0, 1);
    boxes->addWidget(chkSnapToShapeVertex, 1, 0);
    boxes->addWidget(chkSnapToShape, 1, 1);
    column->addWidget(snap);
    // The stretch keeps the group boxes at the top when the dialog grows.
    column->addStretch();
    AddOkCancelRow(column, panClient(), "BtnOk", BtnOk, "BtnCancle", BtnCancle);
    connect(BtnOk, &QPushButton::clicked, this, [this] {
        Accepted = true;
        close();
    });
    // Cancel leaves Accepted as it is.
    connect(BtnCancle, &QPushButton::clicked, this, &QWidget::close);
    resize(340, 260);
}

} // namespace zor::app
