#pragma once

#include "skin/GuardedConnects.h"

#include <QDialog>
#include <QPoint>
#include <QPointer>

#include <QFrame>

#include <vector>
class QLabel;

namespace zor::app {

class TSkinButton;

// The frameless dialog base: a rounded window with a caption bar of pictures
// that drags the window, a close button, side and bottom bars, and the
// content panel panClient that a derived dialog fills.
//
// Creation takes two steps, so that translation sees the derived dialog's
// widgets: the constructors build the widgets, then FormCreate adds the close
// button and translates the form. CreateForm does both.
class TfrmShell : public TGuardedConnects<QDialog> {
public:
    explicit TfrmShell(QWidget* parent = nullptr);

    // Rounds the window, creates the close button and translates the form
    // into the current language.
    virtual void FormCreate();

    QFrame* panClient() const { return panClient_; }
    QWidget* panTop() const { return panTop_; }
    QLabel* LblFormCaption() const { return caption_; }
    TSkinButton* CloseButton() const { return closeButton_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void PlaceCloseButton();
    void RoundWindow();

    QWidget* panTop_ = nullptr;
    QLabel* caption_ = nullptr;
    QFrame* panClient_ = nullptr;
    TSkinButton* closeButton_ = nullptr;
    // Only these move the window; widgets a derived dialog filters keep their clicks.
    std::vector<QObject*> grips_;
    bool dragging_ = false;
    QPoint dragOffset_;
};

// Creates a dialog derived from TfrmShell as the programs do: construct, then FormCreate.
template <class Form, class... Args>
Form* CreateForm(Args&&... args) {
    auto* form = new Form(std::forward<Args>(args)...);
    form->FormCreate();
    return form;
}

// A dialog its owner keeps between runs, made as CreateForm makes it at first use.
template <class Form, class... Args>
Form& KeptForm(QPointer<Form>& kept, Args&&... args) {
    if (!kept)
        kept = CreateForm<Form>(std::forward<Args>(args)...);
    return *kept;
}

} // namespace zor::app
