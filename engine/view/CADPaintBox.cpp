/*
 * A Qt widget that keeps two RGB32 images, creates them on first use at the screen's size and only
 * ever enlarges them. Painting runs any put-off back buffer paint, copies the back buffer over the
 * front buffer in the client area, adds the focus rectangle and the AfterPaint marks, and
 * paintEvent then shows the front buffer. Mouse and key events go through InputAdapter into
 * TInputMessage records, and Dispatch turns these into the public notifications. A single-shot
 * timer reports a resting mouse. A child text editor takes the keys while it is shown, and it
 * grows to fit its text.
 */
#include "view/CADPaintBox.h"
#include "base/FlagScope.h"
#include "gdi/LargeImage.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocument>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace zor {

namespace {

// An empty std::function is skipped, so every notification may be left unset.
template <class Notification, class... Args>
void Notify(const Notification& notification, Args&&... args) {
    if (notification)
        notification(std::forward<Args>(args)...);
}

// Sets a flag for a scope.
QImage NewBuffer(const QSize& size) {
    // The new image starts wholly in the window colour, so any part not painted yet shows that
    // colour instead of whatever memory the image held.
    QImage buffer = gdi::LargeImage(size, QImage::Format_RGB32);
    buffer.fill(gdi::ToQColor(kWindowColor));
    return buffer;
}

// The old picture stays at the origin; the new area takes the window colour.
QImage Grown(const QImage& buffer, const QSize& size) {
    QImage grown = NewBuffer(size);
    QPainter painter(&grown);
    // Source mode copies the old pixels as they are, without blending, over the fill.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, buffer);
    return grown;
}

void CopyRows(const QImage& from, QImage& to, const QRect& area) {
    // The area is cut to both images, so the row copies never leave either one. Four bytes per
    // RGB32 pixel: x 10, width 100 gives offset 40 and 400 bytes per row.
    const QRect rect = area.intersected(from.rect()).intersected(to.rect());
    if (rect.isEmpty())
        return;
    const std::size_t offset = static_cast<std::size_t>(rect.x()) * 4;
    const std::size_t bytes = static_cast<std::size_t>(rect.width()) * 4;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        std::memcpy(to.scanLine(y) + offset, from.constScanLine(y) + offset, bytes);
}

// A dotted exclusive-or frame on the rectangle's edge pixels, every other
// pixel inverted, as the window system draws a focus rectangle.
void DrawFocusRect(QImage& image, const QRect& area) {
    const QRect rect = area.intersected(image.rect());
    if (rect.isEmpty())
        return;
    auto invert = [&image](int x, int y) {
        // Only pixels with an even x + y are inverted, giving the dotted look. Flipping the low 24
        // bits twice restores the pixel, and the alpha byte is left as it is.
        if ((x + y) % 2 == 0) {
            auto* pixel = reinterpret_cast<QRgb*>(image.scanLine(y)) + x;
            *pixel ^= 0x00FFFFFFu;
        }
    };
    // A rectangle one row high would otherwise invert the same row twice and cancel itself. The
    // same holds for a one-column rectangle below.
    for (int x = rect.left(); x <= rect.right(); ++x) {
        invert(x, rect.top());
        if (rect.bottom() != rect.top())
            invert(x, rect.bottom());
    }
    // The side columns skip the top and bottom rows, which the loop above already inverted.
    for (int y = rect.top() + 1; y < rect.bottom(); ++y) {
        invert(rect.left(), y);
        if (rect.right() != rect.left())
            invert(rect.right(), y);
    }
}

const TCADPaintBox::TMouseNotify& ByButton(TMouseButton button, const TCADPaintBox::TMouseNotify& left,
                                           const TCADPaintBox::TMouseNotify& right,
                                           const TCADPaintBox::TMouseNotify& middle) {
    // Any button that is not right or middle uses the left notification.
    switch (button) {
    case mbRight: return right;
    case mbMiddle: return middle;
    default: return left;
    }
}

} // namespace

TCADPaintBox::TCADPaintBox(QWidget* parent)
    : QWidget(parent), horzScrollBar_(*this, 0), vertScrollBar_(*this, 1), textEditor_(new QPlainTextEdit(this)) {
    // paintEvent covers every pixel itself, with the front buffer plus the corner fill, so Qt need
    // not clear the window first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves with no button held would never reach MouseMove or the hover timer.
    setMouseTracking(true);

    textEditor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    textEditor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lines break where the user breaks them, as in the text element.
    textEditor_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The editor is refitted after every change to its text.
    connect(textEditor_, &QPlainTextEdit::textChanged, this, [this] { FitTextEditor(); });
    textEditor_->hide();

    // The mouse over a child has left the client area.
    for (QWidget* child : Children())
        child->installEventFilter(this);

    // Each mouse move restarts this timer, so Hovered fires only after the mouse has rested for
    // HoverTime.
    hoverTimer_.setSingleShot(true);
    connect(&hoverTimer_, &QTimer::timeout, this, [this] { Hovered(); });

    // Setting a size before the first layout gives the scroll bars real geometry.
    resize(256, 256);
    LayOutScrollBars();
}

TCADPaintBox::~TCADPaintBox() {
    // The children outlive this body as members or Qt children, so their filters are removed
    // before they could call back into a window being destroyed.
    for (QWidget* child : Children())
        child->removeEventFilter(this);
}

std::array<QWidget*, 3> TCADPaintBox::Children() {
    return {textEditor_, &horzScrollBar_.Bar(), &vertScrollBar_.Bar()};
}

QRect TCADPaintBox::ClientRect() const {
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // The scroll bars' room is always held back, and each side is kept at zero or more in a window
    // smaller than a bar.
    return QRect(0, 0, std::max(0, width() - extent), std::max(0, height() - extent));
}

void TCADPaintBox::Buffers() {
    // Once the images exist, later calls return at once. Both buffers are made the same size,
    // which CopyRows relies on.
    if (!backBuffer_.isNull())
        return;
    const QScreen* screen = QGuiApplication::primaryScreen();
    QSize size = screen ? screen->size() : QSize();
    // With no screen, or one reporting an empty size, the buffers start at 256 by 256.
    if (size.isEmpty())
        size = QSize(256, 256);
    backBuffer_ = NewBuffer(size);
    frontBuffer_ = NewBuffer(size);
}

void TCADPaintBox::LayOutScrollBars() {
    const QRect client = ClientRect();
    // The bars sit below and to the right of the client area; paintEvent fills the corner square
    // they leave.
    horzScrollBar_.Bar().setGeometry(0, client.height(), client.width(), height() - client.height());
    vertScrollBar_.Bar().setGeometry(client.width(), 0, width() - client.width(), client.height());
}

// ---- painting

void TCADPaintBox::BackBufferChanged() {
    Notify(BufferChanged, backBuffer_);
}

void TCADPaintBox::ShowFrontBuffer() {
    // PaintWindow is already drawing the front buffer, and the paint event that follows will show
    // it.
    if (!painting_) // a paint shows the front buffer anyway
        update(ClientRect());
}

void TCADPaintBox::DrawOnWindow(const std::function<void(QImage& front)>& draw) {
    // FrontBuffer() first runs any put-off back buffer paint.
    draw(FrontBuffer());
    ShowFrontBuffer();
}

void TCADPaintBox::Invalidate() {
    // The flag makes the next paintEvent run the full PaintWindow; update() alone would only
    // reshow the front buffer.
    windowInvalid_ = true;
    update();
}

void TCADPaintBox::PaintNow() {
    // The buffers are repainted at once; update() then has the window system show them.
    PaintWindow();
    update();
}

void TCADPaintBox::PaintWindow() {
    const TFlagScope scope(painting_);
    Buffers();
    // The deferred paint runs first, so the copy below takes a current back buffer.
    PaintDeferred(true);
    windowInvalid_ = false;
    const QRect clip = ClientRect();
    Notify(BeforePaint, clip);
    // Marks drawn on the front buffer since the last paint are overwritten here, which is why
    // AfterPaint must redraw them.
    CopyRows(backBuffer_, frontBuffer_, clip);
    if (hasFocus())
        DrawFocusRect(frontBuffer_, clip);
    Notify(AfterPaint, clip);
}

void TCADPaintBox::paintEvent(QPaintEvent*) {
    // Other paints (a child hidden, the window uncovered) show the front
    // buffer as it is, so marks drawn onto it survive them.
    if (PaintDeferred(true) || windowInvalid_)
        PaintWindow();
    Buffers();
    QPainter painter(this);
    const QRect client = ClientRect();
    // Only the client part of the larger front buffer is shown.
    painter.drawImage(client.topLeft(), frontBuffer_, client);
    const QRect corner(client.width(), client.height(), width() - client.width(), height() - client.height());
    if (!corner.isEmpty())
        painter.fillRect(corner, palette().window());
}

void TCADPaintBox::GrowBuffers() {
    // The buffers start at the screen's size; a window larger than that
    // (a second, larger screen) would show an unpainted band.
    const QSize client = ClientRect().size();
    Buffers();
    // Buffers are never shrunk. Example: a 1920 by 1080 buffer and a 2560 by 1000 client grow to
    // 2560 by 1080.
    if (client.width() <= backBuffer_.width() && client.height() <= backBuffer_.height())
        return;
    const QSize size = backBuffer_.size().expandedTo(client);
    // Grown keeps the old picture, so the window shows it until the next paint.
    backBuffer_ = Grown(backBuffer_, size);
    frontBuffer_ = Grown(frontBuffer_, size);
    BackBufferChanged();
}

void TCADPaintBox::resizeEvent(QResizeEvent* event) {
    // The bars are laid out first, because ClientRect and GrowBuffers depend on the new size, and
    // the buffers must fit before Invalidate asks for a paint.
    LayOutScrollBars();
    GrowBuffers();
    Invalidate();
    QWidget::resizeEvent(event);
}

void TCADPaintBox::showEvent(QShowEvent* event) {
    Invalidate();
    QWidget::showEvent(event);
}

// The focus rectangle is drawn or removed at once.
void TCADPaintBox::focusInEvent(QFocusEvent* event) {
    // PaintWindow tests hasFocus, so repainting at once adds or removes the focus rectangle.
    PaintNow();
    QWidget::focusInEvent(event);
}

void TCADPaintBox::focusOutEvent(QFocusEvent* event) {
    PaintNow();
    QWidget::focusOutEvent(event);
}

// ---- input

bool TCADPaintBox::event(QEvent* event) {
    // The window system's own mouse context menu (some send it on the
    // press) is dropped: the menu follows the right-button release, and only
    // when AllowPopupMenu.
    if (event->type() == QEvent::ContextMenu && event->spontaneous() &&
        static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Mouse) {
        // Accepting the event here keeps QWidget from delivering it. The menu that ShowContextMenu
        // sends is not spontaneous, so it passes.
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

bool TCADPaintBox::eventFilter(QObject* watched, QEvent* event) {
    // An Enter on a child means the mouse left the drawing area; Enter on the window itself is
    // left to the moves.
    if (event->type() == QEvent::Enter && watched != this)
        MouseLeft();
    return QWidget::eventFilter(watched, event);
}

// Tab and Backtab reach the key notifications instead of moving the focus.
bool TCADPaintBox::focusNextPrevChild(bool) {
    return false;
}

void TCADPaintBox::mousePressEvent(QMouseEvent* event) {
    Translate(*event);
}

void TCADPaintBox::mouseReleaseEvent(QMouseEvent* event) {
    Translate(*event);
}

// Not passed on as a press: the double click stands in for the second press.
void TCADPaintBox::mouseDoubleClickEvent(QMouseEvent* event) {
    Translate(*event);
}

void TCADPaintBox::mouseMoveEvent(QMouseEvent* event) {
    Translate(*event);
}

void TCADPaintBox::wheelEvent(QWheelEvent* event) {
    Translate(*event);
}

void TCADPaintBox::keyPressEvent(QKeyEvent* event) {
    Key(*event);
}

void TCADPaintBox::keyReleaseEvent(QKeyEvent* event) {
    Key(*event);
}

void TCADPaintBox::Key(QKeyEvent& event) {
    if (!TextEditorShowing()) {
        Translate(event);
        return;
    }
    // A key the editor leaves comes back here as its parent: it ends here.
    if (forwarding_)
        return;
    const TFlagScope scope(forwarding_);
    QCoreApplication::sendEvent(textEditor_, &event);
    event.accept();
}

void TCADPaintBox::leaveEvent(QEvent* event) {
    MouseLeft();
    QWidget::leaveEvent(event);
}

void TCADPaintBox::Translate(QEvent& event) {
    // One Qt event may give zero or several messages, and each is dispatched in order.
    for (const TInputMessage& message : input_.Translate(event))
        Dispatch(message);
}

void TCADPaintBox::Dispatch(const TInputMessage& message) {
    const TMouseRecord mouse{message.Shift, message.X, message.Y};
    TKeyRecord key{message.Key, message.Shift};
    switch (message.Kind) {
    case TInputKind::MouseMove:
        // The first move after the mouse was outside reports MouseEnter in place of MouseMove.
        if (mouseInside_) {
            Notify(MouseMove, mouse);
        } else {
            mouseInside_ = true;
            Notify(MouseEnter, mouse);
        }
        hoverTimer_.start(HoverTime);
        break;
    case TInputKind::ButtonDown:
        // Any press takes the keyboard focus before the notification runs.
        setFocus(Qt::MouseFocusReason);
        Notify(ByButton(message.Button, LeftButtonDown, RightButtonDown, MiddleButtonDown), mouse);
        break;
    case TInputKind::ButtonUp: MouseUp(message); break;
    case TInputKind::ButtonDblClick:
        Notify(ByButton(message.Button, LeftButtonDblClick, RightButtonDblClick, MiddleButtonDblClick), mouse);
        break;
    case TInputKind::Wheel: Notify(MouseWheel, message.Shift, message.X, message.Y, message.WheelDelta); break;
    case TInputKind::KeyDown: Notify(KeyDown, key); break;
    case TInputKind::KeyUp: Notify(KeyUp, key); break;
    case TInputKind::KeyChar: Notify(KeyPress, key); break;
    }
}

void TCADPaintBox::MouseUp(const TInputMessage& message) {
    const TMouseRecord mouse{message.Shift, message.X, message.Y};
    switch (message.Button) {
    case mbLeft:
        setFocus(Qt::MouseFocusReason);
        // A release outside (the mouse was captured) is no click.
        if (ClientRect().contains(message.X, message.Y))
            Notify(MouseClick, mouse);
        Notify(LeftButtonUp, mouse);
        break;
    case mbRight:
        setFocus(Qt::MouseFocusReason);
        // The menu is sent before RightButtonUp runs.
        if (AllowPopupMenu)
            ShowContextMenu(QPoint(message.X, message.Y));
        Notify(RightButtonUp, mouse);
        break;
    case mbMiddle: Notify(MiddleButtonUp, mouse); break;
    }
}

void TCADPaintBox::ShowContextMenu(const QPoint& pos) {
    // The current keyboard modifiers are read, since the message carries none for the menu.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, pos, mapToGlobal(pos), QGuiApplication::keyboardModifiers());
    QCoreApplication::sendEvent(this, &menu);
}

QPoint TCADPaintBox::CursorPos() const {
    return mapFromGlobal(QCursor::pos());
}

void TCADPaintBox::MouseLeft() {
    // The timer is stopped and the wheel reset on every leave, even one that is not reported
    // below.
    hoverTimer_.stop();
    input_.ResetWheel();
    if (!mouseInside_)
        return; // leaving is reported only after a move inside
    mouseInside_ = false;
    const QPoint cursor = CursorPos();
    Notify(MouseLeave,
           TMouseRecord{InputAdapter::ShiftState(QGuiApplication::keyboardModifiers(), QGuiApplication::mouseButtons()),
                        cursor.x(), cursor.y()});
}

void TCADPaintBox::Hovered() {
    // A timer that fires after the mouse has left reports nothing.
    if (mouseInside_)
        Notify(MouseHover, CursorPos());
}

// ---- text editor

bool TCADPaintBox::TextEditorShowing() const {
    return !textEditor_->isHidden();
}

void TCADPaintBox::ShowTextEditor(const QRect& rect, const QFont& font, TAlignment alignment) {
    // The editor is put back under this window if it was moved elsewhere.
    if (textEditor_->parentWidget() != this)
        textEditor_->setParent(this);
    textEditor_->setFrameShape(QFrame::NoFrame);
    // Kept as the minimum size that FitTextEditor never goes below.
    textEditorBox_ = rect;
    textEditor_->setGeometry(rect);
    textEditor_->setFont(font);
    QTextOption option = textEditor_->document()->defaultTextOption();
    switch (alignment) {
    case taRightJustify: option.setAlignment(Qt::AlignRight); break;
    case taCenter: option.setAlignment(Qt::AlignHCenter); break;
    // taLeftJustify and any other value align left.
    default: option.setAlignment(Qt::AlignLeft); break;
    }
    textEditor_->document()->setDefaultTextOption(option);
    textEditor_->show();
}

void TCADPaintBox::FitTextEditor() {
    const QString text = textEditor_->toPlainText();
    // Empty text keeps the current size; this includes the call that clear() triggers while
    // hiding.
    if (textEditor_->isHidden() || text.isEmpty())
        return;
    const QFontMetrics metrics(textEditor_->font());
    int width = 0;
    const QStringList lines = text.split(u'\n');
    for (const QString& line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    // The document's margin on both sides, and room for the cursor after the last character.
    const int margin = 2 * static_cast<int>(std::ceil(textEditor_->document()->documentMargin())) + 2;
    // Example: margin 4 gives 2*4 + 2 = 10, so with a widest line of 120 px and an average
    // character of 7 px the width is 137; three lines at 16 px spacing give 58 px.
    const QSize needed(width + margin + metrics.averageCharWidth(),
                       static_cast<int>(lines.size()) * metrics.lineSpacing() + margin);
    const QSize size = needed.expandedTo(textEditorBox_.size());
    if (size != textEditor_->size()) {
        textEditor_->resize(size);
        textEditor_->ensureCursorVisible();
    }
    // Grown to the whole text, nothing is scrolled out of sight.
    textEditor_->horizontalScrollBar()->setValue(0);
    textEditor_->verticalScrollBar()->setValue(0);
}

void TCADPaintBox::HideTextEditor() {
    // Focus comes back to this window only when the editor held it.
    if (textEditor_->hasFocus())
        setFocus(Qt::OtherFocusReason); // the drawing keeps the keyboard
    if (textEditor_->parentWidget() != this)
        textEditor_->setParent(this);
    // The text is cleared before hiding, so the next ShowTextEditor starts empty.
    textEditor_->clear();
    textEditor_->hide();
}

// ---- clipboard messages

void TCADPaintBox::Cut() {
    // The host's cut, copy and paste messages are passed on unchanged; an unset one does nothing.
    Notify(CutMessage);
}

void TCADPaintBox::Copy() {
    Notify(CopyMessage);
}

void TCADPaintBox::Paste() {
    Notify(PasteMessage);
}

} // namespace zor
