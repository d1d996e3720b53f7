/*
 * Builds the splash dialog at a fixed 496×320: a scaled picture label covering it, two speed
 * buttons at the lower right, a check box with a wrapping info label, an exit mark and a centred
 * notice. FormCreate runs after construction: it sets the picture, translates the form, then
 * refits the info label and the buttons to their translated texts. On every showing, FormShow
 * reads the stored splash setting from GVersion to decide whether the buttons, check box and label
 * appear. Clicks on the two labels reach the form through its event filter, the check box writes
 * the choice back into GVersion, and OnLanguageSet and OnTerminate hand the remaining decisions to
 * the owner.
 */
#include "FrmSplash.h"

#include "Artwork.h"
#include "DrawingHost.h"

#include "language/LanguageForm.h"
#include "language/LanguageStrings.h"
#include "settings/SettingsGlobals.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QToolButton>

#include <algorithm>

namespace zor::app {

namespace {

// Layout values shared by the constructor and by FormCreate's refit. The info label is kInfoHeight
// high at kInfoTop unless its translated text needs more room.
constexpr int kSpeedButtonWidth = 90;
constexpr int kSpeedButtonGap = 12;
constexpr int kInfoTop = 258;
constexpr int kInfoWidth = 230;
constexpr int kInfoHeight = 34;

// A flat, auto-raising button with a translucent white style, 90×26 on the row at y=262, starting
// at x.
QToolButton* SpeedButton(QWidget* parent, const char* name, const char* caption, int x) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromUtf8(name));
    button->setText(QString::fromUtf8(caption));
    button->setAutoRaise(true);
    button->setGeometry(x, 262, kSpeedButtonWidth, 26);
    button->setStyleSheet(QStringLiteral("QToolButton { color: white; background: rgba(255,255,255,40);"
                                         " border: 1px solid rgba(255,255,255,120); border-radius: 3px; }"
                                         "QToolButton:hover { background: rgba(255,255,255,90); }"));
    return button;
}

} // namespace

TFrmSplash::TFrmSplash(QWidget* owner) : QDialog(owner, Qt::FramelessWindowHint | Qt::Dialog) {
    setObjectName(QStringLiteral("FrmSplash"));
    setFixedSize(496, 320);
    imgSplash_ = new QLabel(this);
    imgSplash_->setObjectName(QStringLiteral("imgSplash"));
    imgSplash_->setGeometry(0, 0, 496, 320);
    imgSplash_->setScaledContents(true);
    // BtnSet sits one gap to the left of BtnStart, at 392 − 12 − 90 = 290. BtnStart spans 392 to
    // 482.
    BtnSet_ = SpeedButton(this, "BtnSet", "Setting", 392 - kSpeedButtonGap - kSpeedButtonWidth);
    BtnStart_ = SpeedButton(this, "BtnStart", "Startup", 392);
    Cb1_ = new QCheckBox(this);
    Cb1_->setObjectName(QStringLiteral("Cb1"));
    Cb1_->setGeometry(24, 266, 18, 18);
    LblInfo_ = new QLabel(QStringLiteral("Next time when start does not show this window"), this);
    LblInfo_->setObjectName(QStringLiteral("LblInfo"));
    LblInfo_->setWordWrap(true);
    LblInfo_->setGeometry(44, kInfoTop, kInfoWidth, kInfoHeight);
    LblInfo_->setStyleSheet(QStringLiteral("color: white;"));
    // Labels emit no click signals, so the dialog watches their mouse events in eventFilter.
    LblInfo_->installEventFilter(this);
    Label1_ = new QLabel(QStringLiteral("×"), this);
    Label1_->setObjectName(QStringLiteral("Label1"));
    Label1_->setToolTip(QStringLiteral("Exit"));
    Label1_->setGeometry(4, 302, 14, 14);
    Label1_->setStyleSheet(QStringLiteral("color: rgba(255,255,255,140);"));
    Label1_->installEventFilter(this);
    notice_ = new QLabel(QStringLiteral("Drawings you make with this program are yours."), this);
    notice_->setObjectName(QStringLiteral("LblNotice"));
    notice_->setAlignment(Qt::AlignCenter);
    notice_->setGeometry(20, 300, 456, 18);
    notice_->setStyleSheet(QStringLiteral("color: rgba(255,255,255,170); font-size: 10px;"));
    connect(Cb1_, &QCheckBox::clicked, this, [this] { Guarded([this] { Cb1Click(); }); });
    connect(BtnSet_, &QToolButton::clicked, this, [this] { Guarded([this] { BtnSetClick(); }); });
    connect(BtnStart_, &QToolButton::clicked, this, [this] { BtnStartClick(); });
}

void TFrmSplash::FormCreate() {
    // The picture first: a label without one would shrink to nothing as the form is translated.
    imgSplash_->setPixmap(
        QPixmap::fromImage(DrawSplashPicture(GAboutVersion, LanguageMessage(LanguageKey::ProgramSubtitle, {}))));
    LoadFormLanguage(this, GLanguageName);
    // The line beside the check box wraps to the lines it needs, above the notice.
    const int lines = std::max(kInfoHeight, LblInfo_->heightForWidth(kInfoWidth));
    LblInfo_->setGeometry(LblInfo_->x(), std::min(kInfoTop, notice_->y() - lines), kInfoWidth, lines);
    // A caption longer than the button widens it, leftwards from the right edge where they end.
    int right = BtnStart_->geometry().right() + 1;
    for (QToolButton* button : {BtnStart_, BtnSet_}) {
        const int width = std::max(kSpeedButtonWidth, button->sizeHint().width());
        button->setGeometry(right - width, button->y(), width, button->height());
        right -= width + kSpeedButtonGap;
    }
}

void TFrmSplash::FormShow() {
    // Without GVersion the splash is not offered: the plain picture shows, with the box checked.
    const bool offer = GVersion && GVersion->GetSplashShowSet();
    Cb1_->setChecked(!offer);
    for (QWidget* widget : {static_cast<QWidget*>(BtnSet_), static_cast<QWidget*>(BtnStart_),
                            static_cast<QWidget*>(Cb1_), static_cast<QWidget*>(LblInfo_)})
        widget->setVisible(offer);
}

void TFrmSplash::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Runs after the base class shows the dialog, so visibility is settled again each time it
    // appears, including the modeless show after the modal run.
    Guarded([this] { FormShow(); });
}

void TFrmSplash::Cb1Click() {
    // Checked means "do not show next time", so the stored setting is the inverse of the box.
    // Without GVersion only the box changes.
    if (GVersion)
        GVersion->SetSplashShowSet(!Cb1_->isChecked());
}

void TFrmSplash::LblInfoClick() {
    // click() toggles the box and emits clicked, so a click on the label also goes through
    // Cb1Click and stores the choice.
    Cb1_->click();
}

void TFrmSplash::BtnSetClick() {
    // Only an accepted language dialog closes the splash. A missing callback or a declined dialog
    // keeps it open.
    if (OnLanguageSet && OnLanguageSet())
        close();
}

void TFrmSplash::Label1DblClick() {
    // The owner is told before reject, so its flag is already set when finished fires and the
    // start sequence's wait ends.
    if (OnTerminate)
        OnTerminate();
    reject();
}

bool TFrmSplash::eventFilter(QObject* watched, QEvent* event) {
    if (watched == LblInfo_ && event->type() == QEvent::MouseButtonRelease)
        LblInfoClick();
    else if (watched == Label1_ && event->type() == QEvent::MouseButtonDblClick)
        Label1DblClick();
    // Events are passed on and never consumed, so the labels still receive them.
    return QDialog::eventFilter(watched, event);
}

} // namespace zor::app
