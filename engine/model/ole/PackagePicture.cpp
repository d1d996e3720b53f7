/*
 * Draws the picture of an embedded file: a file type icon, or a drawn document sheet when no icon
 * is given, centred above the file's name. Everything is laid out on a 96 x 64 design and scaled
 * uniformly by the smaller of the two ratios to bounds, so the block keeps its proportions. The
 * name is set only when a QGuiApplication exists, since font metrics need one; otherwise only the
 * icon is drawn. FileTypeIcon looks up a theme icon from the name's extension alone.
 */
#include "model/ole/PackagePicture.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QMimeDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace zor {

namespace {

// The layout at scale 1, in pixels.
constexpr double kDesignWidth = 96;
constexpr double kDesignHeight = 64;
constexpr double kIconSide = 32;
constexpr double kGap = 3;
constexpr double kTextPixels = 10;
constexpr double kTextMargin = 2;

// A sheet with a folded corner and a few lines of text, in the square box.
void DrawDocumentIcon(QPainter& painter, const QRectF& box) {
    // All proportions are fractions of the box side. For a side of 32 the sheet is about 19.8 x
    // 28.2, with a fold of 6.4.
    const double side = box.width();
    const QRectF sheet(box.left() + side * 0.19, box.top() + side * 0.06, side * 0.62, side * 0.88);
    const double fold = side * 0.2;
    QPainterPath outline;
    outline.moveTo(sheet.topLeft());
    outline.lineTo(sheet.right() - fold, sheet.top());
    outline.lineTo(sheet.right(), sheet.top() + fold);
    outline.lineTo(sheet.bottomRight());
    outline.lineTo(sheet.bottomLeft());
    outline.closeSubpath();
    // Pen width grows with the side but never falls below one pixel.
    const double line = std::max(1.0, side / 32);
    painter.setPen(QPen(QColor(0x5A, 0x5A, 0x5A), line));
    painter.setBrush(QColor(0xF6, 0xF6, 0xF6));
    painter.drawPath(outline);

    QPainterPath corner;
    corner.moveTo(sheet.right() - fold, sheet.top());
    corner.lineTo(sheet.right() - fold, sheet.top() + fold);
    corner.lineTo(sheet.right(), sheet.top() + fold);
    corner.closeSubpath();
    painter.setBrush(QColor(0xD2, 0xD2, 0xD2));
    painter.drawPath(corner);

    painter.setPen(QPen(QColor(0xA0, 0xA0, 0xA0), line));
    const double left = sheet.left() + side * 0.1;
    const double right = sheet.right() - side * 0.1;
    // Draws four text lines, spaced 0.12 of the side apart below the fold; the last one is half
    // width.
    for (int i = 0; i < 4; ++i) {
        const double y = sheet.top() + fold + side * 0.12 * (i + 1);
        painter.drawLine(QPointF(left, y), QPointF(i == 3 ? (left + right) / 2 : right, y));
    }
}

// The name as desktops set it under an icon: one line when it fits, else
// broken after a word where it can be, the rest shortened in the middle.
QStringList NameLines(const QString& name, const QFont& font, const QFontMetrics& metrics, int width) {
    if (metrics.horizontalAdvance(name) <= width)
        return {name};
    QTextLayout layout(name, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine first = layout.createLine();
    first.setLineWidth(width);
    layout.endLayout();
    // length is how much of the name fits on the first wrapped line.
    const int length = first.isValid() ? first.textLength() : 0;
    // When nothing fits, or everything would fit, the whole name is shortened in the middle on a
    // single line.
    if (length <= 0 || length >= name.size())
        return {metrics.elidedText(name, Qt::ElideMiddle, width)};
    // The first line is kept whole, and the rest is trimmed and shortened in the middle, so at
    // most two lines result.
    return {name.left(length).trimmed(), metrics.elidedText(name.mid(length).trimmed(), Qt::ElideMiddle, width)};
}

} // namespace

void DrawPackagePicture(QPainter& painter, const QRect& bounds, const QString& fileName, const QIcon& icon) {
    if (bounds.isEmpty())
        return;
    // The scale is uniform. For 192 x 64 bounds it is min(2, 1) = 1, so the icon stays 32 pixels
    // and the text 10.
    const double scale = std::min(bounds.width() / kDesignWidth, bounds.height() / kDesignHeight);
    const double iconSide = kIconSide * scale;
    const double margin = kTextMargin * scale;
    // Text width is the full width less a margin on each side, and at least 1.
    const int textWidth = std::max(1, static_cast<int>(bounds.width() - 2 * margin));

    // save and restore keep the caller's pen, brush, font and render hints.
    painter.save();
    // Fonts need a running desktop application; without one the name is left out.
    QStringList lines;
    int lineSpacing = 0;
    if (QGuiApplication::instance()) {
        QFont font = painter.font();
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(kTextPixels * scale))));
        painter.setFont(font);
        lines = NameLines(fileName, font, painter.fontMetrics(), textWidth);
        lineSpacing = painter.fontMetrics().lineSpacing();
    }
    const double textHeight = static_cast<double>(lines.size() * lineSpacing);
    const double blockHeight = iconSide + (lines.isEmpty() ? 0 : kGap * scale + textHeight);
    // The icon and text block is centred vertically; when it is taller than bounds it starts at
    // the top.
    const double top = bounds.top() + std::max(0.0, (bounds.height() - blockHeight) / 2);

    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF iconBox(bounds.left() + (bounds.width() - iconSide) / 2, top, iconSide, iconSide);
    // A null icon is replaced by the drawn document sheet.
    if (icon.isNull())
        DrawDocumentIcon(painter, iconBox);
    else
        icon.paint(&painter, iconBox.toAlignedRect());

    painter.setPen(Qt::black);
    double y = iconBox.bottom() + kGap * scale;
    for (const QString& line : lines) {
        painter.drawText(QRectF(bounds.left() + margin, y, textWidth, lineSpacing),
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, line);
        y += lineSpacing;
    }
    painter.restore();
}

QIcon FileTypeIcon(const QString& fileName) {
    if (!QGuiApplication::instance())
        return {};
    // MatchExtension decides by the name alone, so the file need not exist.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    QIcon icon = QIcon::fromTheme(type.iconName());
    // Falls back to the type's generic icon name when the theme lacks the specific one.
    if (icon.isNull())
        icon = QIcon::fromTheme(type.genericIconName());
    return icon;
}

} // namespace zor
