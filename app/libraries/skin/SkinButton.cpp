/*
 * Draws and drives the skinned button. Each style selects a row of three pictures, loaded when the
 * style changes, and paintEvent lays down the normal or hover picture, then the pressed one over
 * it, then, for sbsBtn only, the glyph and caption. The hover flag comes from the enter, leave,
 * move and press handlers, and the pressed face needs both that flag and isDown, so a press
 * dragged off the button shows unpressed. InitSkinPictures registers the picture resource once
 * before any picture loads; the constructor calls it.
 */
#include "skin/SkinButton.h"

#include "language/LanguageForm.h"

#include <QBitmap>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

// Outside any namespace, as the resource's registration function is.
static void InitSkinResource() {
    Q_INIT_RESOURCE(skin);
}

namespace zor::app {

void InitSkinPictures() {
    // C++ runs a local static's initialiser only once, so later calls do nothing.
    static const bool done = (InitSkinResource(), true);
    (void)done;
}

namespace {

// The pictures of each style: normal, hover, down.
constexpr std::array<std::array<const char*, 3>, 6> kFaces = {{
    {":/skin/fbMin", ":/skin/fbMinMove", ":/skin/fbMinDown"},
    {":/skin/fbMax", ":/skin/fbMaxMove", ":/skin/fbMaxDown"},
    {":/skin/fbNormal", ":/skin/fbNormalMove", ":/skin/fbNormalDown"},
    {":/skin/fbClose", ":/skin/fbCloseMove", ":/skin/fbCloseDown"},
    {":/skin/fbHelp", ":/skin/fbHelpMove", ":/skin/fbHelpDown"},
    {":/skin/btnUp", ":/skin/btnMove", ":/skin/btnDown"},
}};

// The columns of an sbsBtn face that keep their look when it is stretched.
constexpr int kFixedEdge = 10;

// nearbyint rounds halves to even under the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
int Round(double value) {
    return static_cast<int>(std::nearbyint(value));
}

} // namespace

TSkinButton::TSkinButton(QWidget* parent) : QAbstractButton(parent) {
    // The focus moves to the button before its click, so an edit left by the
    // click has finished with its text.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    InitSkinPictures();
    SetSkinButtonStyle(TSkinButtonStyle::sbsClose);
    // The maximise and restore glyphs swap when the click happens, before
    // anyone else hears of it, and never on a release that is no click.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (style_ == TSkinButtonStyle::sbsMax)
            SetSkinButtonStyle(TSkinButtonStyle::sbsNormal);
        else if (style_ == TSkinButtonStyle::sbsNormal)
            SetSkinButtonStyle(TSkinButtonStyle::sbsMax);
    });
}

void TSkinButton::SetSkinButtonStyle(TSkinButtonStyle style) {
    // Setting the same style again reloads nothing and keeps a size the caller set since.
    if (style == style_)
        return;
    style_ = style;
    // The enum's value indexes kFaces, whose rows follow the enum's order from sbsMin (0) to
    // sbsBtn (5).
    const auto& names = kFaces[static_cast<std::size_t>(style)];
    normal_.load(QString::fromLatin1(names[0]));
    hover_.load(QString::fromLatin1(names[1]));
    down_.load(QString::fromLatin1(names[2]));
    // sbsBtn keeps the size its caller gives, since DrawFace stretches its face to fit.
    if (style != TSkinButtonStyle::sbsBtn)
        resize(hover_.size());
    update();
}

void TSkinButton::SetDownIn(bool value) {
    if (value != downIn_) {
        downIn_ = value;
        update();
    }
}

void TSkinButton::SetHavePicture(bool value) {
    if (value != havePicture_) {
        havePicture_ = value;
        update();
    }
}

void TSkinButton::SetPicture(const QPixmap& picture) {
    QPixmap masked = picture;
    if (!masked.isNull())
        masked.setMask(masked.createMaskFromColor(QColor(255, 0, 255)));
    // A null picture clears the glyph; the empty icon makes the other overload drop the size too.
    SetPicture(masked.isNull() ? QIcon() : QIcon(masked), masked.deviceIndependentSize().toSize());
}

void TSkinButton::SetPicture(const QIcon& icon, QSize size) {
    picture_ = icon;
    pictureSize_ = icon.isNull() ? QSize() : size;
    update();
}

void TSkinButton::SetAlignment(TAlignment value) {
    if (value != alignment_) {
        alignment_ = value;
        update();
    }
}

// Example: a 120 x 30 button with 60 x 16 text and no picture, centred, puts the caption at (30,
// 7). With a 16 x 16 picture, x = round((120 - 60 - 16 - 10) / 2) = 17, so the picture goes at
// (17, 4) and the caption at (43, 7).
TSkinButton::TCaptionLayout TSkinButton::LayoutCaption(QSize size, QSize textSize, QSize pictureSize,
                                                       TAlignment alignment) {
    const int y = Round((size.height() - textSize.height()) / 2.0);
    if (!pictureSize.isEmpty()) {
        const int x = Round((size.width() - textSize.width() - pictureSize.width() - 10) / 2.0);
        return {{x + pictureSize.width() + 10, y}, {x, 4}};
    }
    // Any alignment except taLeftJustify centres the caption.
    if (alignment != TAlignment::taLeftJustify)
        return {{Round((size.width() - textSize.width()) / 2.0), y}, {}};
    return {{25, y}, {}};
}

QSize TSkinButton::sizeHint() const {
    if (style_ != TSkinButtonStyle::sbsBtn)
        return hover_.size();
    // Room for the caption with the 25-pixel margin of a left-justified one on both sides.
    const int picture = havePicture_ && !picture_.isNull() ? pictureSize_.width() + 10 : 0;
    // Example: a 40-pixel caption with no glyph gives max(75, 40 + 50) = 90 by 30.
    return {std::max(75, QFontMetrics(font()).horizontalAdvance(LabelText(text())) + picture + 50), 30};
}

void TSkinButton::DrawFace(QPainter& painter, const QPixmap& face) const {
    if (style_ != TSkinButtonStyle::sbsBtn) {
        painter.drawPixmap(0, 0, face);
        return;
    }
    const int w = width();
    const int h = height();
    // Only the left edge is copied without horizontal stretching; its height still follows the
    // button's.
    painter.drawPixmap(QRect(0, 0, kFixedEdge, h), face, QRect(0, 0, kFixedEdge, face.height()));
    // The whole face is scaled to the button's size on each paint, and the middle and right parts
    // are cut from it at the positions they occupy on the button.
    const QPixmap stretched = face.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    painter.drawPixmap(QRect(kFixedEdge, 0, w - 2 * kFixedEdge, h), stretched, QRect(kFixedEdge, 0, w - 2 * kFixedEdge, h));
    painter.drawPixmap(QRect(w - kFixedEdge, 0, kFixedEdge, h), stretched, QRect(w - kFixedEdge, 0, kFixedEdge, h));
}

void TSkinButton::DrawCaption(QPainter& painter) const {
    // The caption is painted as a label shows it: a mnemonic '&' is hidden.
    const QString caption = LabelText(text());
    const QFontMetrics metrics(font());
    const QSize textSize(metrics.horizontalAdvance(caption), metrics.height());
    const bool withPicture = havePicture_ && !picture_.isNull();
    const TCaptionLayout layout = LayoutCaption(size(), textSize, withPicture ? pictureSize_ : QSize(), alignment_);
    if (withPicture)
        painter.drawPixmap(layout.picture, picture_.pixmap(pictureSize_, painter.device()->devicePixelRatioF(),
                                                           isEnabled() ? QIcon::Normal : QIcon::Disabled));
    painter.setFont(font());
    painter.setPen(isEnabled() ? Qt::black : Qt::gray);
    painter.drawText(QRect(layout.caption, textSize), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, caption);
}

void TSkinButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DrawFace(painter, Face());
    // The pressed face is drawn over the normal or hover face: while the button is down with the
    // pointer on it, or always for an sbsBtn with DownIn.
    if ((isDown() && hovered_) || (style_ == TSkinButtonStyle::sbsBtn && downIn_))
        DrawFace(painter, down_);
    // Only sbsBtn paints a caption; the other styles ignore their text.
    if (style_ == TSkinButtonStyle::sbsBtn)
        DrawCaption(painter);
}

void TSkinButton::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void TSkinButton::leaveEvent(QEvent* event) {
    if (hovered_) {
        hovered_ = false;
        update();
    }
    QAbstractButton::leaveEvent(event);
}

void TSkinButton::mouseMoveEvent(QMouseEvent* event) {
    // Mouse tracking delivers moves even with no button held, and while a press holds the mouse,
    // moves outside the button arrive too. Clearing hovered_ then drops the pressed face.
    const bool inside = rect().contains(event->position().toPoint());
    if (inside != hovered_) {
        hovered_ = inside;
        update();
    }
    QAbstractButton::mouseMoveEvent(event);
}

void TSkinButton::mousePressEvent(QMouseEvent* event) {
    // Only the left button presses it.
    if (event->button() != Qt::LeftButton) {
        // The ignored press passes on to the parent widget.
        event->ignore();
        return;
    }
    // A press sets hovered_ even when no enter event came first, so the pressed face shows at
    // once.
    hovered_ = true;
    QAbstractButton::mousePressEvent(event);
}

} // namespace zor::app
