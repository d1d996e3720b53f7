#pragma once

#include "language/MessageDlg.h"
#include "skin/FormShell.h"

class QMessageBox;

namespace zor::app {

// The frame of the wide message box: the program's caption bar, sides and
// bottom around a message box, so the window system adds no buttons of its
// own, and without the shell's close glyph: only the box's buttons and Esc
// answer it. The box stays its caller's; the frame only holds it.
class TFrmWideMessage : public TfrmShell {
public:
    explicit TFrmWideMessage(QMessageBox& box);

    void FormCreate() override;

protected:
    void showEvent(QShowEvent* event) override;
};

// As LangMessageDlg, with the Yes and No buttons 20 pixels wider for longer
// captions, in the frame above.
int LangMessageDlgWide(const QString& message, const QString& caption, TMsgDlgType type, const QString& buttonTexts,
                       TMsgDlgButtons buttons);

} // namespace zor::app
