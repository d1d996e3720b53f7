#pragma once

#include "language/MessageDlg.h"
#include "skin/FormShell.h"

class QMessageBox;

namespace zor::app {

// The frame of a message box: the program's caption bar, sides and bottom
// around it, so the window system adds no buttons of its own. Without the
// shell's close glyph only the box's buttons and Esc answer it; with it, the
// glyph answers as closing the box does. The box stays its caller's; the
// frame only holds it.
class TFrmWideMessage : public TfrmShell {
public:
    explicit TFrmWideMessage(QMessageBox& box, bool closable = false);

    void FormCreate() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool closable_;
};

// As LangMessageDlg, with the Yes and No buttons 20 pixels wider for longer
// captions, in the frame above.
int LangMessageDlgWide(const QString& message, const QString& caption, TMsgDlgType type, const QString& buttonTexts,
                       TMsgDlgButtons buttons);

// As LangMessageDlg, in the frame above with its close glyph: a dialog's
// frame, never a main window's, also where no window of the program shows yet.
int LangMessageDlgFramed(const QString& message, const QString& caption, TMsgDlgType type,
                         const QString& buttonTexts, TMsgDlgButtons buttons);

} // namespace zor::app
