/*
 * Draws the two start-up pictures with QPainter onto RGB32 images. The agreement picture reads its
 * title and terms for a language and lays them out with word wrap in a fixed column. The splash
 * picture has a gradient, an emblem and centred captions. TextFont gives both the same typeface at
 * a pixel size, so the layout does not depend on screen resolution.
 */
#include "Artwork.h"

#include "language/LanguageKeys.h"
#include "language/LanguageStrings.h"

#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QStringList>

#include <array>

namespace zor::app {

namespace {

// The agreement column is 500 pixels wide; less a 24-pixel margin on each side, that leaves 452
// pixels for wrapped text.
constexpr int kAgreementWidth = 500;
constexpr int kMargin = 24;

// The terms, in the agreement's language.
constexpr std::array kTerms = {LanguageKey::AgreementTerm1, LanguageKey::AgreementTerm2, LanguageKey::AgreementTerm3,
                               LanguageKey::AgreementTerm4, LanguageKey::AgreementTerm5, LanguageKey::AgreementTerm6,
                               LanguageKey::AgreementTerm7, LanguageKey::AgreementTerm8, LanguageKey::AgreementTerm9,
                               LanguageKey::AgreementTerm10};

// Sizes are set in pixels, not points, so measured heights match the pixels drawn.
QFont TextFont(int pixels, bool bold = false) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

} // namespace

QImage DrawAgreementPicture(const QString& languageName, int height) {
    const QFont title = TextFont(20, true);
    const QFont body = TextFont(14);
    const int textWidth = kAgreementWidth - 2 * kMargin;
    QStringList paragraphs;
    for (const TLanguageKey& term : kTerms)
        paragraphs << ReadLanguageString(languageName, term);
    // Enough paragraphs to fill the height asked for.
    const QFontMetrics metrics(body);
    // Wraps text to the 452-pixel column inside a very tall box, so the answer is the full wrapped
    // height of one paragraph.
    auto measure = [&](const QString& text) {
        return metrics.boundingRect(QRect(0, 0, textWidth, 100000), Qt::TextWordWrap, text).height();
    };
    // With height 0 the picture is sized from this sum: the margins, twice the title's line
    // height, and each paragraph with one margin below it.
    int needed = 3 * kMargin + QFontMetrics(title).height() * 2;
    for (const QString& paragraph : paragraphs)
        needed += measure(paragraph) + kMargin;
    const int fullHeight = height > 0 ? height : needed;

    QImage picture(kAgreementWidth, fullHeight, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels; the white fill gives the background and the white
    // gaps between paragraphs.
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(QColor(0x20, 0x30, 0x50));
    painter.setFont(title);
    int y = kMargin;
    painter.drawText(QRect(kMargin, y, textWidth, 30), Qt::AlignHCenter,
                     ReadLanguageString(languageName, LanguageKey::AgreementTitle));
    y += QFontMetrics(title).height() + 6 + 2 * kMargin;
    painter.setFont(body);
    painter.setPen(Qt::black);
    // With a height asked for, the ten terms repeat in turn until the next one would cross the
    // bottom margin; with height 0 the loop stops after the last term.
    for (int i = 0; y < fullHeight - kMargin; ++i) {
        const QString& paragraph = paragraphs[i % paragraphs.size()];
        const int h = measure(paragraph);
        if (y + h > fullHeight - kMargin)
            break;
        painter.drawText(QRect(kMargin, y, textWidth, h), Qt::TextWordWrap, paragraph);
        y += h + kMargin;
        if (height <= 0 && i + 1 == paragraphs.size())
            break;
    }
    return picture;
}

QImage DrawSplashPicture(const QString& version, const QString& subtitle) {
    QImage picture(496, 320, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient sky(0, 0, 0, 320);
    sky.setColorAt(0, QColor(0x1E, 0x4E, 0x8C));
    sky.setColorAt(1, QColor(0x0A, 0x1F, 0x3D));
    painter.fillRect(picture.rect(), sky);
    painter.setRenderHint(QPainter::Antialiasing);
    // A cylinder with its piston rod, the program's emblem.
    painter.setPen(QPen(QColor(0xD8, 0xE6, 0xF5), 3));
    painter.drawRect(40, 60, 120, 50);
    painter.drawLine(100, 60, 100, 110);
    painter.drawLine(100, 85, 200, 85);
    painter.drawLine(60, 110, 60, 130);
    painter.drawLine(140, 110, 140, 130);
    painter.setPen(Qt::white);
    painter.setFont(TextFont(44, true));
    painter.drawText(QRect(0, 140, 496, 60), Qt::AlignHCenter, QStringLiteral("ZORDraw"));
    painter.setFont(TextFont(15));
    painter.drawText(QRect(0, 200, 496, 24), Qt::AlignHCenter, subtitle);
    if (!version.isEmpty())
        painter.drawText(QRect(0, 224, 496, 24), Qt::AlignHCenter, version);
    return picture;
}

} // namespace zor::app
