/*
 * Builds the origin dialog: a caption, a labelled combo of four corners and an OK/Cancel row whose
 * buttons only accept or reject the dialog.
 */
#include "dialogs/Origin.h"

#include "dialogs/DialogParts.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zor::app {

TFrmOrigin::TFrmOrigin(QWidget* parent) : TfrmShell(parent) {
    setObjectName("FrmOrigin");
    LblFormCaption()->setText("Origin");
    auto* column = new QVBoxLayout(panClient());
    column->addWidget(Named(new QLabel("Origin of the coordinates", panClient()), "Label1"));
    ComboBox1 = Named(new QComboBox(panClient()), "ComboBox1");
    ComboBox1->addItems({"top left corner", "Down left corner", "top right corner", "Down right corner"});
    // Index 1 is "Down left corner", so that is the choice the dialog opens with.
    ComboBox1->setCurrentIndex(1);
    column->addWidget(ComboBox1);
    column->addStretch();
    AddOkCancelRow(column, panClient(), "BtnOk", BtnOk, "BtnCancle", BtnCancle);
    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancle, &QPushButton::clicked, this, &QDialog::reject);
    resize(300, 170);
}

} // namespace zor::app
