#pragma once

#include <QAbstractButton>
#include <QIcon>
#include <QPixmap>

namespace zor::app {

// Registers the skin's pictures (they live in a static library); every user
// of the pictures calls it first, and only the first call does anything.
void InitSkinPictures();

enum class TSkinButtonStyle { sbsMin = 0, sbsMax = 1, sbsNormal = 2, sbsClose = 3, sbsHelp = 4, sbsBtn = 5 };

// Where an sbsBtn caption goes.
enum class TAlignment { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };

// A button drawn from three pictures (normal, hover, pressed) chosen by its
// style: the 13 x 13 caption buttons of the frameless windows, and the text
// button sbsBtn, whose 265 x 34 face is stretched to the button's size with
// its left edge kept. A new button is an sbsClose button.
class TSkinButton : public QAbstractButton {
public:
    explicit TSkinButton(QWidget* parent = nullptr);

    TSkinButtonStyle SkinButtonStyle() const { return style_; }
    // Loads the style's pictures when the style changes; every style but
    // sbsBtn then takes the size of its pictures.
    void SetSkinButtonStyle(TSkinButtonStyle style);

    bool DownIn() const { return downIn_; }
    // An sbsBtn button that shows its pressed face all the time.
    void SetDownIn(bool value);
    bool HavePicture() const { return havePicture_; }
    void SetHavePicture(bool value);
    // A glyph before the caption; fuchsia in it is transparent.
    const QIcon& Picture() const { return picture_; }
    void SetPicture(const QPixmap& picture);
    // A glyph drawn from icon at size, sharp at the screen's density and
    // greyed while the button is disabled.
    void SetPicture(const QIcon& icon, QSize size);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);

    bool Hovered() const { return hovered_; }
    // The face the button shows now, without the caption.
    const QPixmap& Face() const { return hovered_ ? hover_ : normal_; }
    const QPixmap& DownFace() const { return down_; }

    // Where an sbsBtn button of size draws the top left of a caption of
    // textSize, and of the picture when there is one.
    struct TCaptionLayout {
        QPoint caption;
        QPoint picture;
    };
    static TCaptionLayout LayoutCaption(QSize size, QSize textSize, QSize pictureSize, TAlignment alignment);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void DrawFace(QPainter& painter, const QPixmap& face) const;
    void DrawCaption(QPainter& painter) const;

    TSkinButtonStyle style_ = TSkinButtonStyle::sbsBtn; // differs, so the constructor loads sbsClose
    QPixmap normal_;
    QPixmap hover_;
    QPixmap down_;
    QIcon picture_;
    QSize pictureSize_;
    bool havePicture_ = false;
    TAlignment alignment_ = TAlignment::taCenter;
    bool downIn_ = false;
    bool hovered_ = false;
};

} // namespace zor::app
