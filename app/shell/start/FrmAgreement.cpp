/*
 * Shows the end-user agreement as a bitmap from the data folder's Language folder, then relabels
 * the form from Version.ini's section for the language. The constructor builds fixed English
 * widgets. FormCreate reads the language and loads the picture, and only if that succeeds applies
 * the captions and font. Hidden labels hold the texts of the confirmation asked on Agree. Print
 * splits the picture for a two-page preview, and the Japanese button opens the built-in Japanese
 * form.
 */
#include "FrmAgreement.h"

#include "AgreementPrint.h"
#include "FrmAgreementJapen.h"
#include "FrmPrintAgree.h"
#include "ModalRunner.h"

#include "language/LanguageStrings.h"
#include "language/MessageDlg.h"
#include "language/SafeFormat.h"
#include "settings/SettingsGlobals.h"
#include "settings/Version.h"
#include "skin/ChildrenOfType.h"
#include "skin/SkinButton.h"
#include "skin/WideMessageDlg.h"

#include "ini/IniFile.h"

#include <QLabel>
#include <QPixmap>
#include <QScrollArea>

#include <algorithm>
#include <memory>

namespace zor::app {

namespace {

// These labels are never shown: they only carry texts for the confirmation dialog, which
// ApplyAgreementTexts replaces by object name.
QLabel* HiddenLabel(QWidget* parent, const char* name, const char* text) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(QString::fromUtf8(name));
    label->hide();
    return label;
}

// An exact, case-sensitive match against the names in kLanguageFlags.
bool IsLanguageName(const QString& name) {
    return std::any_of(kLanguageFlags.begin(), kLanguageFlags.end(),
                       [&](std::string_view known) { return name == QLatin1StringView(known.data(), known.size()); });
}

QString Text(const std::string& value) {
    return QString::fromStdString(value);
}

} // namespace

// Every button is 115 by 34; the agreement form places them 126 pixels apart.
TSkinButton* AgreementButton(QWidget* parent, const char* name, const QString& caption, int x, int y) {
    auto* button = new TSkinButton(parent);
    button->setObjectName(QString::fromUtf8(name));
    button->SetSkinButtonStyle(TSkinButtonStyle::sbsBtn);
    button->setText(caption);
    button->setGeometry(x, y, 115, 34);
    return button;
}

void ApplyAgreementTexts(QWidget* form, const std::filesystem::path& dataFolder, const QString& languageName,
                         bool withCaptions) {
    const ini::IniFile version(dataFolder / "Version.ini");
    const std::string section = languageName.toStdString();
    QFont font = form->font();
    // When the section has no FontName, the form keeps its current family.
    font.setFamily(Text(version.ReadString(section, "FontName", font.family().toStdString())));
    form->setFont(font);
    const auto caption = [&](QWidget* widget, const QString& current) {
        return Text(version.ReadString(section, widget->objectName().toStdString(), current.toStdString()));
    };
    for (QLabel* label : form->findChildren<QLabel*>()) {
        // Unnamed labels have no key. A label showing a picture, such as imgAgree once loaded,
        // keeps its pixmap instead of taking a caption.
        if (label->objectName().isEmpty() || !label->pixmap().isNull())
            continue;
        label->setFont(font);
        if (withCaptions)
            label->setText(caption(label, label->text()));
        // A label is as wide as its text, as the language files' labels are.
        label->adjustSize();
    }
    for (TSkinButton* button : ChildrenOfType<TSkinButton>(*form)) {
        button->setFont(font);
        // Every skinned button takes the font, but only sbsBtn ones take captions.
        if (withCaptions && button->SkinButtonStyle() == TSkinButtonStyle::sbsBtn)
            button->setText(caption(button, button->text()));
    }
}

TFrmAgreement::TFrmAgreement(const std::filesystem::path& dataFolder, QWidget* owner)
    : TfrmShell(owner), dataFolder_(dataFolder) {
    setObjectName(QStringLiteral("FrmAgreement"));
    // The size is fixed; the buttons sit at y 510 in the client, below the scroll area, which ends
    // at y 456.
    setFixedSize(528, 627);
    labTitle_ = new QLabel(QStringLiteral("End-User Agreement"), panTop());
    labTitle_->setObjectName(QStringLiteral("labTitle"));
    labTitle_->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    labTitle_->setGeometry(12, 9, 400, 20);
    setWindowTitle(labTitle_->text());
    QWidget* client = panClient();
    Display_ = HiddenLabel(client, "Display", "Show it again");
    UnDisplay_ = HiddenLabel(client, "UnDisplay", "Do not show it again");
    Message1_ = HiddenLabel(client, "Message1", "Thank you for accepting the agreement.");
    Message2_ = HiddenLabel(client, "Message2", "Show the agreement the next time the program starts?");
    Confirme_ = HiddenLabel(client, "Confirme", "Confirm");
    ScrollBox1_ = new QScrollArea(client);
    ScrollBox1_->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1_->setGeometry(0, 6, 516, 450);
    ScrollBox1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ScrollBox1_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    ScrollBox1_->setStyleSheet(QStringLiteral("background: white;"));
    // setWidget makes the scroll area own imgAgree, so the label has no parent here.
    imgAgree_ = new QLabel;
    imgAgree_->setObjectName(QStringLiteral("imgAgree"));
    ScrollBox1_->setWidget(imgAgree_);
    skbAgree_ = AgreementButton(client, "skbAgree", QStringLiteral("Agree"), 8, 510);
    skbUnAgree_ = AgreementButton(client, "skbUnAgree", QStringLiteral("Disagree"), 134, 510);
    skbPrint_ = AgreementButton(client, "skbPrint", QStringLiteral("Print"), 260, 510);
    skbJapen_ = AgreementButton(client, "skbJapen", QStringLiteral("Japanese"), 386, 510);
    connect(skbAgree_, &QAbstractButton::clicked, this, [this] { skbAgreeClick(); });
    connect(skbUnAgree_, &QAbstractButton::clicked, this, [this] { skbUnAgreeClick(); });
    connect(skbPrint_, &QAbstractButton::clicked, this, [this] { PrintClick(); });
    connect(skbJapen_, &QAbstractButton::clicked, this, [this] { skbJapenClick(); });
}

bool TFrmAgreement::LoadPicture() {
    // The name comes from a settings file: only the ten languages name a file.
    const std::filesystem::path file =
        dataFolder_ / "Language" / (IsLanguageName(languageName_) ? languageName_.toStdString() + ".bmp" : "");
    QPixmap picture;
    if (!IsLanguageName(languageName_) || !picture.load(QString::fromStdString(file.string()))) {
        // In the agreement's own language: the program's is not read yet.
        const QString text = ReadLanguageString(languageName_, LanguageKey::CannotOpen);
        // The message names the path tried. The form keeps its English captions, since FormCreate
        // stops.
        LangMessageDlg(FormatLanguageText(text, {QString::fromStdString(file.string())}),
                       windowTitle(), TMsgDlgType::mtError, {}, mbOK);
        return false;
    }
    imgAgree_->setPixmap(picture);
    imgAgree_->resize(picture.size());
    return true;
}

void TFrmAgreement::FormCreate() {
    TfrmShell::FormCreate();
    LblFormCaption()->hide();
    const ini::IniFile version(dataFolder_ / "Version.ini");
    languageName_ = Text(version.ReadString("Version", "DefaultLanguageName", "English"));
    // The Japanese version is offered only when the agreement is not already in Japanese.
    skbJapen_->setVisible(languageName_ != u"Japanese");
    // Captions are applied after the picture is set, so imgAgree is skipped as a pixmap label.
    if (!LoadPicture())
        return;
    const std::string section = languageName_.toStdString();
    // Empty when the section has no skbClose entry; this text goes to the Japanese form's close
    // button.
    closeText_ = Text(version.ReadString(section, "skbClose", ""));
    ApplyAgreementTexts(this, dataFolder_, languageName_, true);
    // Set again, because the title label may have taken the language's caption.
    setWindowTitle(labTitle_->text());
}

void TFrmAgreement::skbAgreeClick() {
    // The two button captions are joined by a semicolon: Yes is Display and No is UnDisplay.
    const int answer = LangMessageDlgWide(Message1_->text() + QStringLiteral("\r\n") + Message2_->text(),
                                          Confirme_->text(), TMsgDlgType::mtInformation,
                                          Display_->text() + u';' + UnDisplay_->text(), mbYes | mbNo);
    // Ended without an answer (the program asked to quit): nothing agreed.
    if (answer != mrYes && answer != mrNo)
        return;
    // Either answer agrees; No also calls ClearDisplayAgree for the data folder.
    if (answer == mrNo)
        ClearDisplayAgree(dataFolder_);
    agreed_ = true;
    accept();
}

void TFrmAgreement::skbUnAgreeClick() {
    agreed_ = false;
    reject();
}

void TFrmAgreement::skbJapenClick() {
    // The unique_ptr deletes the Japanese form once its modal run returns, so each click builds a
    // fresh one.
    auto japanese = std::unique_ptr<TFrmAgreement_Japen>(CreateForm<TFrmAgreement_Japen>(dataFolder_, this));
    japanese->labTitle1()->setText(labTitle_->text());
    japanese->labTitle1()->adjustSize();
    japanese->skbPrint1()->setText(skbPrint_->text());
    japanese->skbClose()->setText(closeText_);
    ModalDialogRunner().Run(*japanese);
}

void TFrmAgreement::PrintClick() {
    TFrmPrintAgree report(dataFolder_, this);
    report.FormCreate();
    const QImage picture = imgAgree_->pixmap().toImage();
    // Splits at the lowest all-white row from 1025 up, so a page break falls between paragraphs; a
    // picture of at most 1025 rows prints on one page.
    report.SetParts(SplitForPrint(picture, FindPrintSplitRow(1025, picture)));
    report.Preview();
}

} // namespace zor::app
