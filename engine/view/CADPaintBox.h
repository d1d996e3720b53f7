#pragma once

#include "gdi/Color.h"
#include "view/CtrlScrollBar.h"
#include "view/InputAdapter.h"
#include "view/InputRecords.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>

class QPlainTextEdit;

namespace zor {

// The colour of a window's area outside the drawing, until a view sets its own.
inline constexpr gdi::Color kWindowColor = gdi::Rgb(144, 153, 174);

enum TAlignment : std::uint8_t {
    taLeftJustify = 0,
    taRightJustify = 1,
    taCenter = 2
};

// The window under the view: owns the back buffer (the painted document) and
// the front buffer (what the window shows), both RGB32 and at least as large
// as the client area, and turns input into the notifications below. It knows
// nothing of drawings or tools; the view sets the notifications.
//
// Painting: a window paint copies the back buffer onto the front buffer over
// the client area, draws the focus rectangle, runs AfterPaint (which draws
// marks, grips and rubber bands onto the front buffer), then shows the front
// buffer. Drawing on the window outside a paint goes onto the front buffer
// followed by ShowFrontBuffer, which shows it without copying the back buffer
// over it, so exclusive-or drawing done twice erases itself.
class TCADPaintBox : public QWidget {
public:
    using TPaintNotify = std::function<void(const QRect& clip)>;
    using TMouseNotify = std::function<void(const TMouseRecord& mouse)>;
    using TKeyNotify = std::function<void(TKeyRecord& key)>;

    explicit TCADPaintBox(QWidget* parent = nullptr);
    ~TCADPaintBox() override;

    // Notifications; an unset one does nothing.
    TPaintNotify AfterPaint;
    TPaintNotify BeforePaint;
    TMouseNotify MouseClick; // left release inside the client area, before LeftButtonUp
    TMouseNotify MouseEnter; // the first move after the mouse was outside, instead of MouseMove
    TMouseNotify MouseLeave; // cursor position; Shift holds the current keys and buttons
    TMouseNotify MouseMove;
    std::function<void(const QPoint& cursor)> MouseHover;
    TMouseNotify RightButtonDown;
    TMouseNotify RightButtonUp;
    TMouseNotify RightButtonDblClick;
    TMouseNotify LeftButtonDown;
    TMouseNotify LeftButtonUp;
    TMouseNotify LeftButtonDblClick;
    TMouseNotify MiddleButtonDown;
    TMouseNotify MiddleButtonUp;
    TMouseNotify MiddleButtonDblClick;
    // X, Y in screen pixels; WheelDelta a whole number of 120 steps.
    std::function<void(TShiftState shift, int x, int y, int wheelDelta)> MouseWheel;
    TKeyNotify KeyDown;
    TKeyNotify KeyUp;
    TKeyNotify KeyPress; // Key is the character code
    std::function<void()> CutMessage;
    std::function<void()> CopyMessage;
    std::function<void()> PasteMessage;
    std::function<void(QImage& sender)> BufferChanged;

    // When false, a right-button release shows no context menu.
    bool AllowPopupMenu = false;
    // How long the mouse rests before MouseHover, in milliseconds.
    int HoverTime = 400;

    bool MouseInside() const { return mouseInside_; }
    TCtrlScrollBar& HorzScrollBar() { return horzScrollBar_; }
    TCtrlScrollBar& VertScrollBar() { return vertScrollBar_; }

    // The client area: the window less its scroll bars.
    QRect ClientRect() const;
    int ClientWidth() const { return ClientRect().width(); }
    int ClientHeight() const { return ClientRect().height(); }

    QImage& BackBuffer() { return Buffers(), PaintDeferred(false), backBuffer_; }
    // Called by whoever painted into the back buffer.
    void BackBufferChanged();
    QImage& FrontBuffer() { return Buffers(), PaintDeferred(false), frontBuffer_; }
    // Shows what was drawn onto the front buffer outside a paint.
    void ShowFrontBuffer();
    // Draws onto the front buffer and shows the result.
    void DrawOnWindow(const std::function<void(QImage& front)>& draw);
    // Asks for a window paint.
    void Invalidate();
    // A window paint now, without waiting for the window system.
    void PaintNow();

    // The in-place text editor: keys reaching the window go to it while it
    // shows.
    QPlainTextEdit& TextEditor() { return *textEditor_; }
    bool TextEditorShowing() const;
    // The editor covers rect, and grows right and down as the text needs, so
    // that the start of the text stays in sight.
    void ShowTextEditor(const QRect& rect, const QFont& font, TAlignment alignment);
    void HideTextEditor();

    // The cut, copy and paste messages a host sends to the window.
    void Cut();
    void Copy();
    void Paste();

protected:
    // A back buffer paint put off until the window paints or the buffer is
    // read, done now; true when there was one. For the window's own paint, a
    // repaint that runs between events is left to run.
    virtual bool PaintDeferred(bool forWindow) {
        (void)forWindow;
        return false;
    }
    // The back buffer as it is, a paint put off left undone.
    QImage& BackBufferAsIs() { return Buffers(), backBuffer_; }
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void FitTextEditor();
    void Translate(QEvent& event);
    void Key(QKeyEvent& event);
    void Dispatch(const TInputMessage& message);
    void MouseUp(const TInputMessage& message);
    void PaintWindow();
    void GrowBuffers();
    void LayOutScrollBars();
    void MouseLeft();
    void Hovered();
    void ShowContextMenu(const QPoint& pos);
    QPoint CursorPos() const;
    std::array<QWidget*, 3> Children();
    // Made at first use: a control that is never shown or painted (the
    // program keeps several) costs no screen-sized pictures.
    void Buffers();

    QImage backBuffer_;
    QImage frontBuffer_;
    bool mouseInside_ = false;
    bool windowInvalid_ = true;
    bool painting_ = false;
    bool forwarding_ = false;
    InputAdapter input_;
    TCtrlScrollBar horzScrollBar_;
    TCtrlScrollBar vertScrollBar_;
    QPlainTextEdit* textEditor_;
    // The rectangle the editor was shown over: it never shrinks below it.
    QRect textEditorBox_;
    QTimer hoverTimer_;
};

} // namespace zor
