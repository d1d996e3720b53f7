/*
 * Builds the frameless dialog base from three stacked panels: a top bar of three scaled pictures
 * with a floating caption, a middle row of side pictures around the content frame, and a bottom
 * bar of pictures. The constructor only builds widgets. FormCreate then masks the window round,
 * adds the close button and translates the form. The close button's existence gates both the mask
 * in resizeEvent and the button's placement, so neither starts before FormCreate. The event filter
 * watches the top panel to keep the close button at its right edge, and watches the grips to drag
 * the window, through the window system where it can and by hand otherwise.
 */
#include "skin/FormShell.h"

#include "gdi/Color.h"
#include "language/LanguageForm.h"
#include "language/LanguageStrings.h"
#include "skin/SkinButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainterPath>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace zor::app {

namespace {

constexpr int kTopHeight = 35;
constexpr int kBottomHeight = 22;
constexpr int kSideWidth = 6;
constexpr std::uint32_t kClientColour = 0xE0E0E0;

// A positive width fixes the label's width. Zero gives it the Ignored policy, so the layout sizes
// it regardless of the pixmap and the scaled picture fills whatever room is left.
QLabel* Picture(QWidget* parent, const char* name, const char* resource, int width) {
    auto* image = new QLabel(parent);
    image->setObjectName(QString::fromLatin1(name));
    image->setPixmap(QPixmap(QString::fromLatin1(resource)));
    image->setScaledContents(true);
    // An explicit minimum overrides the label's own minimum size hint, so the layout may shrink
    // the picture down to 1 x 1.
    image->setMinimumSize(1, 1);
    if (width > 0)
        image->setFixedWidth(width);
    else
        image->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    return image;
}

// A height of zero or less leaves the panel's height to its layout.
QWidget* Panel(QWidget* parent, const char* name, int height) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(QString::fromLatin1(name));
    if (height > 0)
        panel->setFixedHeight(height);
    return panel;
}

// No margins and no spacing, so the pictures meet edge to edge.
QHBoxLayout* Row(QWidget* panel) {
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    return row;
}

} // namespace

TfrmShell::TfrmShell(QWidget* parent)
    : TGuardedConnects<QDialog>(parent, Qt::FramelessWindowHint | Qt::Dialog) {
    InitSkinPictures();
    setObjectName(QStringLiteral("frmShell"));
    resize(490, 328);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    panTop_ = Panel(this, "panTop", kTopHeight);
    QHBoxLayout* top = Row(panTop_);
    // The end pictures have fixed widths of 9 and 52, and the centre one, given width 0, stretches
    // to fill the rest.
    QLabel* barImages[] = {Picture(panTop_, "imaTopL", ":/skin/barTopL", 9),
                           Picture(panTop_, "imaTopC", ":/skin/barTopC", 0),
                           Picture(panTop_, "imaTopR", ":/skin/barTopR", 52)};
    for (QLabel* image : barImages) {
        // Only the centre picture gets stretch factor 1, and it is picked by its object name.
        top->addWidget(image, image->objectName() == u"imaTopC" ? 1 : 0);
        // Every bar picture is filtered by this dialog and recorded as a grip, so a left press on
        // it drags the window.
        image->installEventFilter(this);
        grips_.push_back(image);
    }
    // The caption sits outside the row's layout, placed at (10, 9) over the bar's pictures.
    // FormCreate raises it last so nothing covers it.
    caption_ = new QLabel(panTop_);
    caption_->setObjectName(QStringLiteral("LblFormCaption"));
    QFont captionFont = caption_->font();
    captionFont.setPixelSize(15);
    caption_->setFont(captionFont);
    caption_->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    caption_->move(10, 9);
    caption_->installEventFilter(this);
    grips_.push_back(caption_);
    column->addWidget(panTop_);

    auto* middle = Panel(this, "Panel3", 0);
    QHBoxLayout* sides = Row(middle);
    sides->addWidget(Picture(middle, "Image7", ":/skin/barSideL", kSideWidth));
    // autoFillBackground paints the frame with the palette's Window role, which is set here to
    // kClientColour.
    panClient_ = new QFrame(middle);
    panClient_->setObjectName(QStringLiteral("panClient"));
    panClient_->setAutoFillBackground(true);
    QPalette palette = panClient_->palette();
    palette.setColor(QPalette::Window, gdi::ToQColor(kClientColour));
    panClient_->setPalette(palette);
    sides->addWidget(panClient_, 1);
    sides->addWidget(Picture(middle, "Image8", ":/skin/barSideR", kSideWidth));
    // The middle row takes all height left by the fixed bars: at 490 x 328, the content frame gets
    // 490 - 2 * 6 = 478 by 328 - 35 - 22 = 271.
    column->addWidget(middle, 1);

    auto* bottom = Panel(this, "Panel2", kBottomHeight);
    QHBoxLayout* bar = Row(bottom);
    bar->addWidget(Picture(bottom, "Image4", ":/skin/barBottomL", 9));
    bar->addWidget(Picture(bottom, "Image6", ":/skin/barBottomC", 0), 1);
    bar->addWidget(Picture(bottom, "Image5", ":/skin/barBottomR", 9));
    column->addWidget(bottom);
}

void TfrmShell::FormCreate() {
    RoundWindow();
    // The button is a child of the top panel but not in its layout; PlaceCloseButton positions it
    // by hand.
    closeButton_ = new TSkinButton(panTop_);
    closeButton_->setObjectName(QStringLiteral("SkinButtonClose"));
    // This connect is the guarded one, so an error in the handler shows in the error box. The
    // click rejects only while the button keeps its close style, so a derived dialog that restyles
    // it keeps the click without closing.
    connect(closeButton_, &QAbstractButton::clicked, this, [this] {
        if (closeButton_->SkinButtonStyle() == TSkinButtonStyle::sbsClose)
            reject();
    });
    // Filtering the top panel's resizes keeps the button 28 pixels in from its right edge.
    panTop_->installEventFilter(this);
    PlaceCloseButton();
    closeButton_->show();
    // Translation runs here rather than in the constructor, so the widgets a derived dialog added
    // are already built.
    LoadFormLanguage(this, GLanguageName);
    caption_->raise();
}

void TfrmShell::PlaceCloseButton() {
    if (closeButton_) {
        // With the top panel 490 wide, the button goes to (462, 15).
        closeButton_->move(panTop_->width() - 28, 15);
        closeButton_->raise();
    }
}

void TfrmShell::RoundWindow() {
    QPainterPath path;
    // The mask is a polygon of the rounded rectangle at the current size, so it has to be rebuilt
    // on every resize.
    path.addRoundedRect(QRectF(0, 0, width(), height()), 5.5, 5.5);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void TfrmShell::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (closeButton_)
        RoundWindow();
}

void TfrmShell::showEvent(QShowEvent* event) {
    // WA_Moved is read before the base handler runs; it is true when a caller moved the dialog,
    // and that position is then kept.
    const bool placed = testAttribute(Qt::WA_Moved);
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore, and keep the current
    // position.
    if (event->spontaneous() || placed)
        return;
    // Qt places a dialog leaving room for a frame of the window system's, which
    // this one lacks: centred on its owner, or on the screen, exactly, and kept
    // on the screen as Qt keeps it.
    const QRect screenArea = screen()->availableGeometry();
    QRect frame = geometry();
    frame.moveCenter(parentWidget() ? parentWidget()->window()->geometry().center() : screenArea.center());
    // The centred frame is clamped into the available area. On a screen spanning 0 to 1919 with a
    // 490-wide frame, a left edge of 1700 becomes min(1700, 1920 - 490) = 1430.
    frame.moveLeft(std::max(std::min(frame.left(), screenArea.right() + 1 - frame.width()), screenArea.left()));
    frame.moveTop(std::max(std::min(frame.top(), screenArea.bottom() + 1 - frame.height()), screenArea.top()));
    move(frame.topLeft());
    // Clearing the flag that move just set lets the next show centre the dialog again.
    setAttribute(Qt::WA_Moved, false);
}

bool TfrmShell::eventFilter(QObject* watched, QEvent* event) {
    if (watched == panTop_) {
        if (event->type() == QEvent::Resize)
            PlaceCloseButton();
        return QDialog::eventFilter(watched, event);
    }
    // The bar's pictures and the caption move the window.
    if (std::find(grips_.begin(), grips_.end(), watched) == grips_.end())
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        QWindow* window = windowHandle();
        // startSystemMove hands the drag to the window system and returns false where that is not
        // possible. The press is consumed either way.
        if (window && window->startSystemMove())
            return true;
        // Where the window system declines, the window follows the mouse by hand.
        dragging_ = true;
        // The offset from the window's top left to the pointer stays fixed during a drag. A press
        // at global (300, 200) on a window at (250, 180) stores (50, 20), and a move to (400, 260)
        // places the window at (350, 240).
        dragOffset_ = mouse->globalPosition().toPoint() - pos();
        return true;
    }
    case QEvent::MouseMove:
        if (dragging_) {
            move(static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - dragOffset_);
            return true;
        }
        break;
    // Release ends a drag done by hand. Releases after a system move go on to the base class.
    case QEvent::MouseButtonRelease:
        if (dragging_) {
            dragging_ = false;
            return true;
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zor::app
