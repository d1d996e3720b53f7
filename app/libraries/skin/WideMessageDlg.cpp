/*
 * Reparents a message box into the shell's content frame. The frame's layout is fixed to the box's
 * size, and the box's finished signal ends the frame with the same result. Both entry points build
 * a TMessageDlg, wrap its box in a frame that lives for the length of the call, and return what
 * the message dialog's Run answers.
 */
#include "skin/WideMessageDlg.h"

#include "skin/SkinButton.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QVBoxLayout>

#include <memory>

namespace zor::app {

TFrmWideMessage::TFrmWideMessage(QMessageBox& box, bool closable)
    : TfrmShell(box.parentWidget()), closable_(closable) {
    setObjectName(QStringLiteral("FrmWideMessage"));
    setWindowTitle(box.windowTitle());
    LblFormCaption()->setText(box.windowTitle());
    // Qt::Widget makes the box a child widget of the content frame instead of a window of its own.
    box.setParent(panClient(), Qt::Widget);
    auto* column = new QVBoxLayout(panClient());
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(&box);
    // The box sizes itself to its text as it shows; the frame follows.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // The frame finishes with the box's result code, which done receives from finished.
    connect(&box, &QDialog::finished, this, &QDialog::done);
}

void TFrmWideMessage::FormCreate() {
    TfrmShell::FormCreate();
    // The glyph is hidden only after the base has created it, so the base FormCreate must run
    // first.
    if (!closable_)
        CloseButton()->hide();
}

void TFrmWideMessage::showEvent(QShowEvent* event) {
    // The box has just measured its text: the frame takes that size, inside
    // out, before it is placed.
    for (QWidget* widget = panClient(); widget; widget = widget == this ? nullptr : widget->parentWidget())
        if (widget->layout())
            widget->layout()->activate();
    TfrmShell::showEvent(event);
}

int LangMessageDlgWide(const QString& message, const QString& caption, TMsgDlgType type, const QString& buttonTexts,
                       TMsgDlgButtons buttons) {
    const TMessageDlg dialog(message, caption, type, buttonTexts, buttons);
    // Only the Yes and No buttons are widened, and only when the box has them.
    for (QMessageBox::StandardButton standard : {QMessageBox::Yes, QMessageBox::No})
        if (QAbstractButton* button = dialog.Box().button(standard))
            button->setMinimumWidth(button->sizeHint().width() + 20);
    // frame is declared after dialog, so it is destroyed first, when the call returns.
    const std::unique_ptr<TFrmWideMessage> frame(CreateForm<TFrmWideMessage>(dialog.Box()));
    return dialog.Run();
}

int LangMessageDlgFramed(const QString& message, const QString& caption, TMsgDlgType type,
                         const QString& buttonTexts, TMsgDlgButtons buttons) {
    const TMessageDlg dialog(message, caption, type, buttonTexts, buttons);
    // Passing true keeps the close glyph visible.
    const std::unique_ptr<TFrmWideMessage> frame(CreateForm<TFrmWideMessage>(dialog.Box(), true));
    return dialog.Run();
}

} // namespace zor::app
