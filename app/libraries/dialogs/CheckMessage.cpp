/*
 * Builds the circuit check's message dialog: a centred, word-wrapping label above one centred OK
 * button, and OK accepts the dialog.
 */
#include "dialogs/CheckMessage.h"

#include "dialogs/DialogParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zor::app {

TFrmCheckMessage::TFrmCheckMessage(QWidget* parent) : TfrmShell(parent) {
    setObjectName("FrmCheckMessage");
    LblFormCaption()->setText("Check");
    auto* column = new QVBoxLayout(panClient());
    LblMain = Named(new QLabel(panClient()), "LblMain");
    LblMain->setAlignment(Qt::AlignCenter);
    LblMain->setWordWrap(true);
    // Stretch factor 1 gives the label all spare height, so the button row stays at the bottom.
    column->addWidget(LblMain, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = NamedButton(panClient(), "btnOK", "OK (&O)");
    buttons->addWidget(btnOK);
    buttons->addStretch();
    column->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    resize(360, 200);
}

} // namespace zor::app
