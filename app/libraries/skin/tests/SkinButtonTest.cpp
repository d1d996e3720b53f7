/*
 * Tests the skinned button: the glyph and text styles with their faces, the swap between maximise
 * and restore, where the caption and picture go, how hover, the held-down state and a
 * fuchsia-keyed picture are painted, how pictures of other pixel ratios or drawn from an icon are
 * sized and greyed, and that a click takes the focus. Face calls InitSkinPictures and then reads
 * an image from the :/skin/ resources. Rendered grabs the button as painted. Both convert to
 * RGB32, so comparisons ignore alpha and format.
 */
#include "skin/SkinButton.h"

#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace zor::app {
namespace {

QImage Face(const char* name) {
    InitSkinPictures();
    return QImage(QString(":/skin/") + name).convertToFormat(QImage::Format_RGB32);
}

QImage Rendered(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(SkinButtonTest, StylesLoadTheirPicturesAndSizeTheGlyphButtons) {
    TSkinButton button;
    // A new button is the close glyph at 13 by 13 with the fbClose face.
    EXPECT_EQ(button.SkinButtonStyle(), TSkinButtonStyle::sbsClose);
    EXPECT_EQ(button.size(), QSize(13, 13));
    EXPECT_EQ(button.Face().toImage().convertToFormat(QImage::Format_RGB32), Face("fbClose"));

    // Setting the style the button already has must change nothing; otherwise the glyph size would
    // come back.
    button.resize(40, 20);
    button.SetSkinButtonStyle(TSkinButtonStyle::sbsClose);
    EXPECT_EQ(button.size(), QSize(40, 20)) << "the same style again neither reloads nor resizes";

    // The text style loads a 265 by 34 face that is stretched when painted, so the button keeps
    // whatever size it has.
    button.SetSkinButtonStyle(TSkinButtonStyle::sbsBtn);
    EXPECT_EQ(button.Face().size(), QSize(265, 34));
    EXPECT_EQ(button.size(), QSize(40, 20)) << "a text button keeps its size";

    const struct {
        TSkinButtonStyle style;
        const char* normal;
        const char* down;
    } cases[] = {{TSkinButtonStyle::sbsMin, "fbMin", "fbMinDown"},
                 {TSkinButtonStyle::sbsMax, "fbMax", "fbMaxDown"},
                 {TSkinButtonStyle::sbsNormal, "fbNormal", "fbNormalDown"},
                 {TSkinButtonStyle::sbsHelp, "fbHelp", "fbHelpDown"}};
    // Every glyph style resets the size to 13 by 13 and loads a normal and a pressed face named in
    // the table.
    for (const auto& c : cases) {
        button.SetSkinButtonStyle(c.style);
        EXPECT_EQ(button.size(), QSize(13, 13)) << c.normal;
        EXPECT_EQ(button.Face().toImage().convertToFormat(QImage::Format_RGB32), Face(c.normal));
        EXPECT_EQ(button.DownFace().toImage().convertToFormat(QImage::Format_RGB32), Face(c.down));
    }
}

TEST(SkinButtonTest, MaximiseAndRestoreSwapOnAClickOnly) {
    QWidget window;
    auto* button = new TSkinButton(&window);
    button->SetSkinButtonStyle(TSkinButtonStyle::sbsMax);
    window.resize(100, 100);
    window.show();
    TSkinButtonStyle seenByClick = TSkinButtonStyle::sbsBtn;
    // The handler records the style at the moment clicked fires, so seeing sbsNormal shows the
    // swap happens before the signal.
    QObject::connect(button, &QAbstractButton::clicked, [&] { seenByClick = button->SkinButtonStyle(); });

    // A click turns the maximise glyph into restore (sbsNormal), and a second click turns it back.
    QTest::mouseClick(button, Qt::LeftButton, {}, {6, 6});
    EXPECT_EQ(button->SkinButtonStyle(), TSkinButtonStyle::sbsNormal);
    EXPECT_EQ(seenByClick, TSkinButtonStyle::sbsNormal) << "the handler sees the new glyph";
    QTest::mouseClick(button, Qt::LeftButton, {}, {6, 6});
    EXPECT_EQ(button->SkinButtonStyle(), TSkinButtonStyle::sbsMax);

    // Pressed on the button, released beside it: no click, so no swap.
    QTest::mousePress(button, Qt::LeftButton, {}, {6, 6});
    QTest::mouseRelease(button, Qt::LeftButton, {}, {60, 60});
    EXPECT_EQ(button->SkinButtonStyle(), TSkinButtonStyle::sbsMax);
    // A right click emits no clicked signal, so the glyph stays.
    QTest::mouseClick(button, Qt::RightButton, {}, {6, 6});
    EXPECT_EQ(button->SkinButtonStyle(), TSkinButtonStyle::sbsMax);
}

// LayoutCaption depends only on the sizes and the alignment, so it is checked without a widget;
// without a picture, centre and right justify both give x (100 - 40) / 2 = 30, and every case has
// y (30 - 14) / 2 = 8.
TEST(SkinButtonTest, CaptionPlacement) {
    const QSize button(100, 30);
    const QSize text(40, 14);
    const struct {
        TAlignment alignment;
        QSize picture;
        QPoint caption;
        QPoint picturePoint;
    } cases[] = {
        {TAlignment::taCenter, {}, {30, 8}, {}},
        {TAlignment::taRightJustify, {}, {30, 8}, {}},
        {TAlignment::taLeftJustify, {}, {25, 8}, {}},
        {TAlignment::taLeftJustify, {16, 16}, {43, 8}, {17, 4}},
        {TAlignment::taCenter, {15, 10}, {43, 8}, {18, 4}}, // (100 - 40 - 15 - 10) / 2 = 17.5 rounds to even
    };
    for (const auto& c : cases) {
        const auto layout = TSkinButton::LayoutCaption(button, text, c.picture, c.alignment);
        EXPECT_EQ(layout.caption, c.caption) << static_cast<int>(c.alignment) << " " << c.picture.width();
        EXPECT_EQ(layout.picture, c.picturePoint);
    }
}

TEST(SkinButtonTest, HoverDownInAndATransparentPicture) {
    TSkinButton button;
    button.SetSkinButtonStyle(TSkinButtonStyle::sbsBtn);
    button.resize(120, 30);
    const QImage normal = Rendered(button);

    // The enter event must set Hovered and change the painting, and a Leave must bring back the
    // exact normal pixels.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(&button, &enter);
    EXPECT_TRUE(button.Hovered());
    EXPECT_NE(Rendered(button), normal);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&button, &leave);
    EXPECT_FALSE(button.Hovered());
    EXPECT_EQ(Rendered(button), normal);

    button.SetDownIn(true);
    const QImage down = Rendered(button);
    EXPECT_NE(down, normal);
    // The pixel at the centre must equal the btnDown face smoothly scaled to 120 by 30, so the
    // pressed face covers the whole button.
    EXPECT_EQ(down.pixel(60, 15), Face("btnDown").scaled(120, 30, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                      .pixel(60, 15));
    button.SetDownIn(false);

    // The picture is a 12 by 12 fuchsia square with a 4 by 4 black centre; after painting, black
    // must appear and pure fuchsia must not.
    QPixmap picture(12, 12);
    picture.fill(QColor(255, 0, 255));
    QPainter(&picture).fillRect(4, 4, 4, 4, Qt::black);
    button.SetPicture(picture);
    button.SetHavePicture(true);
    const QImage withPicture = Rendered(button);
    bool sawFuchsia = false;
    bool sawBlack = false;
    for (int y = 0; y < withPicture.height(); ++y)
        for (int x = 0; x < withPicture.width(); ++x) {
            // The mask drops the alpha byte so that only the colour is compared.
            sawFuchsia |= (withPicture.pixel(x, y) & 0xFFFFFF) == 0xFF00FF;
            sawBlack |= (withPicture.pixel(x, y) & 0xFFFFFF) == 0;
        }
    EXPECT_FALSE(sawFuchsia) << "fuchsia is transparent";
    EXPECT_TRUE(sawBlack);
}

// A picture made for a dense screen takes the room of its size on the
// screen, not of its pixels; one drawn from an icon greys with the caption.
TEST(SkinButtonTest, APictureTakesTheRoomOfItsSizeOnScreenAndGreysWhenDisabled) {
    // The pixmap holds size times ratio device pixels at that ratio, so at ratio 2 a 12 by 12
    // picture has 24 by 24 pixels but takes 12 by 12 on screen.
    const auto made = [](QSize size, qreal ratio, QColor colour) {
        QPixmap picture(size * ratio);
        picture.fill(colour);
        picture.setDevicePixelRatio(ratio);
        return picture;
    };
    // The arguments pass straight to SetPicture, either a pixmap or an icon with a size.
    const auto button = [](auto&&... picture) {
        auto shown = std::make_unique<TSkinButton>();
        shown->SetSkinButtonStyle(TSkinButtonStyle::sbsBtn);
        shown->setText(QStringLiteral("Class"));
        shown->resize(120, 20);
        shown->SetPicture(picture...);
        shown->SetHavePicture(true);
        return shown;
    };
    const auto plain = button(made({12, 12}, 1, Qt::blue));
    const auto dense = button(made({12, 12}, 2, Qt::blue));
    // The dense and plain buttons must agree in size hint and in every painted pixel.
    EXPECT_EQ(dense->sizeHint(), plain->sizeHint());
    EXPECT_EQ(Rendered(*dense), Rendered(*plain)) << "the picture and the caption in the same places";

    QIcon icon;
    icon.addPixmap(made({12, 12}, 1, Qt::red));
    icon.addPixmap(made({24, 24}, 1, Qt::green));
    // The icon holds a red 12 by 12 and a green 24 by 24; asking for 12 by 12 must draw all 144
    // red pixels where the plain button's first blue pixel is.
    const auto drawn = button(icon, QSize(12, 12));
    // How many pixels of colour, and the first of them.
    const auto find = [](const QImage& image, QRgb colour) {
        std::pair<int, QPoint> found{0, {}};
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF) && found.first++ == 0)
                    found.second = {x, y};
        return found;
    };
    const auto [reds, firstRed] = find(Rendered(*drawn), qRgb(255, 0, 0));
    EXPECT_EQ(reds, 12 * 12) << "drawn at its size, in full";
    EXPECT_EQ(firstRed, find(Rendered(*plain), qRgb(0, 0, 255)).second) << "where a picture of that size goes";
    // Disabled, the icon-drawn picture must be greyed, leaving no pure red.
    drawn->setEnabled(false);
    EXPECT_EQ(find(Rendered(*drawn), qRgb(255, 0, 0)).first, 0) << "greyed";
}

TEST(SkinButtonTest, AClickTakesTheFocusFirst) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new QLineEdit(&window);
    auto* button = new TSkinButton(&window);
    layout->addWidget(edit);
    layout->addWidget(button);
    window.show();
    edit->setFocus();
    QWidget* focusAtClick = nullptr;
    // The handler records the focus widget when clicked fires; by then the button must have taken
    // it from the line edit.
    QObject::connect(button, &QAbstractButton::clicked, [&] { focusAtClick = window.focusWidget(); });
    QTest::mouseClick(button, Qt::LeftButton, {}, {6, 6});
    EXPECT_EQ(focusAtClick, button);
}

} // namespace
} // namespace zor::app
