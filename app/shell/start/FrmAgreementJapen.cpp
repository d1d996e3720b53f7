/*
 * Shows the Japanese agreement, drawn by DrawAgreementPicture rather than loaded from a file, with
 * print and close buttons. FormCreate sets only the font, so the captions set by the agreement
 * form stay. The picture is drawn on first show or first print and then kept.
 */
#include "FrmAgreementJapen.h"

#include "AgreementPrint.h"
#include "Artwork.h"
#include "FrmAgreement.h"
#include "FrmPrintAgree.h"

#include "skin/SkinButton.h"

#include "ini/IniFile.h"

#include <QLabel>
#include <QScrollArea>

namespace zor::app {

TFrmAgreement_Japen::TFrmAgreement_Japen(const std::filesystem::path& dataFolder, QWidget* owner)
    : TfrmShell(owner), dataFolder_(dataFolder) {
    setObjectName(QStringLiteral("FrmAgreement_Japen"));
    setFixedSize(528, 593);
    labTitle1_ = new QLabel(panTop());
    labTitle1_->setObjectName(QStringLiteral("labTitle1"));
    labTitle1_->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    labTitle1_->setGeometry(12, 9, 400, 20);
    auto* scroll = new QScrollArea(panClient());
    scroll->setObjectName(QStringLiteral("ScrollBox1"));
    scroll->setGeometry(0, 6, 516, 450);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    imgAgree_ = new QLabel;
    imgAgree_->setObjectName(QStringLiteral("imgAgree"));
    scroll->setWidget(imgAgree_);
    // skbJapenClick in the agreement form sets both captions before this form is shown.
    skbPrint1_ = AgreementButton(panClient(), "skbPrint1", QStringLiteral("打印"), 134, 470);
    skbClose_ = AgreementButton(panClient(), "skbClose", QStringLiteral("关闭"), 260, 470);
    connect(skbPrint1_, &QAbstractButton::clicked, this, [this] { skbPrint1Click(); });
    connect(skbClose_, &QAbstractButton::clicked, this, [this] { skbCloseClick(); });
}

void TFrmAgreement_Japen::FormCreate() {
    TfrmShell::FormCreate();
    LblFormCaption()->hide();
    const ini::IniFile version(dataFolder_ / "Version.ini");
    const QString language = QString::fromStdString(version.ReadString("Version", "DefaultLanguageName", "English"));
    // withCaptions is false, so only the language's font is applied.
    ApplyAgreementTexts(this, dataFolder_, language, false);
}

void TFrmAgreement_Japen::DrawPicture() {
    // A pixmap is already drawn, so there is nothing to do; the picture is built at most once.
    if (!imgAgree_->pixmap().isNull())
        return;
    // The fixed height of 1389 makes the terms repeat to fill it.
    const QPixmap picture = QPixmap::fromImage(DrawAgreementPicture(QStringLiteral("Japanese"), 1389));
    imgAgree_->setPixmap(picture);
    imgAgree_->resize(picture.size());
}

void TFrmAgreement_Japen::showEvent(QShowEvent* event) {
    // Drawn before the base show, so the label has its size when it first appears.
    DrawPicture();
    TfrmShell::showEvent(event);
}

void TFrmAgreement_Japen::skbPrint1Click() {
    DrawPicture();
    TFrmPrintAgree report(dataFolder_, this);
    report.FormCreate();
    // Splits at row 1025 exactly: 1025 rows go on the first page and the remaining 364 on the
    // second.
    report.SetParts(SplitForPrint(imgAgree_->pixmap().toImage(), 1025));
    report.Preview();
}

} // namespace zor::app
