/*
 * Google Test cases, built on the shell fixture, for the agreement form, its Japanese variant and
 * the splash. They write Version.ini contents into the fixture's home, build forms, and check
 * texts, fonts, visibility and layout. Modal dialogs are intercepted through dialogs.actions,
 * keyed by the dialog's object name, and shown messages are collected in messages.texts. The print
 * tests route the print preview into a PDF and count its pages with the external pdfinfo tool. The
 * splash tests create and free the settings globals around each test, so GVersion exists.
 */
#include "AgreementPrint.h"
#include "FrmAgreement.h"
#include "FrmAgreementJapen.h"
#include "FrmSplash.h"
#include "ShellFixture.h"

#include "CaptionFit.h"

#include "language/LanguageFile.h"
#include "language/LanguageStrings.h"
#include "settings/SettingsGlobals.h"
#include "skin/SkinButton.h"

#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QTest>
#include <QToolButton>

#include <fstream>
#include <map>
#include <string_view>

namespace zor::app::test {
namespace {

class AgreementFormsTest : public ShellTest {
protected:
    std::unique_ptr<TFrmAgreement> Agreement() { return std::unique_ptr<TFrmAgreement>(CreateForm<TFrmAgreement>(Home())); }

    // Prints from the preview into a PDF file and answers its page count.
    int PrintedPages(const std::function<void()>& print) {
        // Removed first so that a PDF from an earlier case is never counted.
        const QString pdf = QString::fromStdString((folder_.Path() / "agreement.pdf").string());
        QFile::remove(pdf);
        // The preview is never shown. Its printer is pointed at the PDF, the preview widget
        // prints, and the dialog counts as accepted.
        dialogs.actions[QStringLiteral("QPrintPreviewDialog")] = [&](QDialog& dialog) {
            QPrinter* printer = static_cast<QPrintPreviewDialog&>(dialog).printer();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            dialog.findChild<QPrintPreviewWidget*>()->print();
            return int(QDialog::Accepted);
        };
        print();
        QProcess pdfinfo;
        pdfinfo.start(QStringLiteral("pdfinfo"), {pdf});
        // Answers −1 when pdfinfo fails, runs past 30 seconds, or prints no Pages line.
        if (!pdfinfo.waitForFinished(30000) || pdfinfo.exitCode() != 0)
            return -1;
        for (const QString& line : QString::fromUtf8(pdfinfo.readAllStandardOutput()).split(u'\n'))
            if (line.startsWith(QStringLiteral("Pages:")))
                return line.mid(6).trimmed().toInt();
        return -1;
    }
};

TEST_F(AgreementFormsTest, TextsAndFontComeFromTheLanguagesSection) {
    // Gives the English section a font and most captions, but no skbUnAgree.
    WriteVersion("DefaultLanguageName=English\r\n[English]\r\nFontName=DejaVu Serif\r\nlabTitle=Licence terms\r\n"
                 "skbAgree=I agree\r\nMessage1=Thanks.\r\nskbClose=Close it\r\n");
    const auto form = Agreement();
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_EQ(form->labTitle()->text(), QStringLiteral("Licence terms"));
    EXPECT_EQ(form->skbAgree()->text(), QStringLiteral("I agree"));
    // skbUnAgree has no key in the section, so it keeps the form's own caption.
    EXPECT_EQ(form->skbUnAgree()->text(), QStringLiteral("Disagree"));
    EXPECT_EQ(form->skbAgree()->font().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("Message1"))->text(), QStringLiteral("Thanks."));
    EXPECT_FALSE(form->imgAgree()->pixmap().isNull());
    EXPECT_TRUE(form->skbJapen()->isVisibleTo(form.get()));

    // The Japanese version takes the title, print caption and close text.
    dialogs.actions[QStringLiteral("FrmAgreement_Japen")] = [](QDialog& dialog) {
        auto& japanese = static_cast<TFrmAgreement_Japen&>(dialog);
        EXPECT_EQ(japanese.labTitle1()->text(), QStringLiteral("Licence terms"));
        EXPECT_EQ(japanese.skbPrint1()->text(), QStringLiteral("Print"));
        EXPECT_EQ(japanese.skbClose()->text(), QStringLiteral("Close it"));
        japanese.show();
        // Checked after show(), once the dialog has laid out its picture.
        EXPECT_EQ(japanese.imgAgree()->pixmap().height(), 1389);
        return int(QDialog::Rejected);
    };
    form->skbJapen()->click();
    // The Japanese dialog was shown exactly once, and no other dialog was shown.
    EXPECT_EQ(dialogs.shown, QStringList{QStringLiteral("FrmAgreement_Japen")});
}

// The Version.ini the program folder starts every user with gives each
// language its own texts, the Japanese version's close button among them.
TEST_F(AgreementFormsTest, TheInstalledVersionIniSpeaksEachLanguage) {
    const std::string installed = zor::test::FileText(fs::path(ZOR_PRISTINE_FOLDER) / "Version.ini");
    ASSERT_NE(installed.find("[Version]\r\n"), std::string::npos);
    const char* const names[] = {"labTitle", "Display", "UnDisplay", "Message1", "Message2",
                                 "Confirme", "skbAgree", "skbUnAgree", "skbPrint", "skbJapen"};
    std::map<std::string, QString> english;
    for (const char* language : {"English", "German", "Chinese", "Japanese", "Russian", "Korean", "French",
                                 "Spanish", "Italian", "Portuguese"}) {
        SCOPED_TRACE(language);
        std::string text = installed;
        // Eleven is the length of "[Version]\r\n", so the header is replaced by itself plus a
        // DefaultLanguageName line that makes this language the default.
        text.replace(text.find("[Version]\r\n"), 11, "[Version]\r\nDefaultLanguageName=" + std::string(language) + "\r\n");
        std::ofstream(Home() / "Version.ini", std::ios::binary) << text;
        // Each language's agreement picture is drawn and saved as Language/<name>.bmp in home
        // before the form is built.
        DrawAgreementPicture(QString::fromLatin1(language))
            .save(QString::fromStdString((Home() / "Language" / (std::string(language) + ".bmp")).string()), "BMP");
        QString close;
        dialogs.actions[QStringLiteral("FrmAgreement_Japen")] = [&close](QDialog& dialog) {
            close = static_cast<TFrmAgreement_Japen&>(dialog).skbClose()->text();
            int looked = 0;
            // The Japanese dialog's Cut list must be empty, just like the main form's.
            const QStringList japaneseCut = test::Cut(dialog, looked);
            EXPECT_TRUE(japaneseCut.isEmpty()) << japaneseCut.join(u'\n').toStdString();
            return int(QDialog::Rejected);
        };
        const auto form = Agreement();
        EXPECT_TRUE(messages.texts.isEmpty());
        int checked = 0;
        const QStringList cut = test::Cut(*form, checked);
        EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
        form->skbJapen()->click();
        for (const char* name : names) {
            const QObject* widget = form->findChild<QObject*>(QString::fromLatin1(name));
            ASSERT_NE(widget, nullptr) << name;
            const auto* label = qobject_cast<const QLabel*>(widget);
            const QString shown = label ? label->text() : qobject_cast<const QAbstractButton*>(widget)->text();
            EXPECT_FALSE(shown.isEmpty()) << name;
            // The first language, English, fills the map with all ten names. Every later language
            // must differ from English on each name, except the Japanese skbJapen caption.
            if (english.size() < std::size(names)) {
                english[name] = shown;
            } else if (std::string_view(language) != "Japanese" || std::string_view(name) != "skbJapen") {
                EXPECT_NE(shown, english[name]) << name << " is English";
            }
        }
        // English closes with "Close". Every other language but Japanese needs a non-empty close
        // text of its own; Japanese is not checked here.
        if (std::string_view(language) == "English") {
            EXPECT_EQ(close, QStringLiteral("Close"));
        } else if (std::string_view(language) != "Japanese") {
            EXPECT_TRUE(!close.isEmpty() && close != QStringLiteral("Close")) << close.toStdString();
        }
    }
}

TEST_F(AgreementFormsTest, JapaneseHidesItsButton) {
    WriteVersion("DefaultLanguageName=Japanese\r\n");
    const auto form = Agreement();
    // Under Japanese the button that opens the Japanese version is hidden, while printing stays
    // available.
    EXPECT_FALSE(form->skbJapen()->isVisibleTo(form.get()));
    EXPECT_TRUE(form->skbPrint()->isVisibleTo(form.get()));
}

TEST_F(AgreementFormsTest, WithoutItsPictureTheFormKeepsItsOwnTexts) {
    // These sections hold texts that must not reach the form in any case below.
    const std::string section = "[Chinese]\r\nlabTitle=Other\r\nskbAgree=Other\r\n[..]\r\nlabTitle=Other\r\n";
    struct Case {
        const char* name;
        std::string language;
        const char* said; // how the message starts: in the language when there is one
    } const cases[] = {
        {"a language without its picture", "Chinese", "无法打开 "},
        {"a name that is not a language", "..", "Cannot open "},
        {"a path as a name", "../Language/English", "Cannot open "},
    };
    const TLanguageFolderScope languages(ZOR_LANGUAGE_DIR);
    // What the last name would open, were names paths.
    fs::copy_file(Home() / "Language" / "English.bmp", Home() / "English.bmp");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteVersion("DefaultLanguageName=" + c.language + "\r\n" + section);
        messages.texts.clear();
        const auto form = Agreement();
        // Each case shows exactly one message, starting in Chinese for the Chinese case and in
        // English otherwise. The form keeps its built-in title and Agree caption and shows no
        // picture.
        ASSERT_EQ(messages.texts.size(), 1);
        EXPECT_TRUE(messages.texts[0].startsWith(QString::fromUtf8(c.said))) << messages.texts[0].toStdString();
        EXPECT_TRUE(form->imgAgree()->pixmap().isNull());
        EXPECT_EQ(form->labTitle()->text(), QStringLiteral("End-User Agreement"));
        EXPECT_EQ(form->skbAgree()->text(), QStringLiteral("Agree"));
    }
}

TEST_F(AgreementFormsTest, PrintoutsSplitAtAWhiteRow) {
    // A negative result from execute means pdfinfo could not be started at all.
    if (QProcess::execute(QStringLiteral("pdfinfo"), {QStringLiteral("-v")}) < 0)
        GTEST_SKIP() << "pdfinfo is missing (poppler-utils; scripts/setup.sh installs it)";
    // A dark grey picture, 500 wide, with the given rows painted white.
    const auto picture = [](int height, std::initializer_list<int> whiteRows) {
        QImage image(500, height, QImage::Format_RGB32);
        image.fill(QColor(0x40, 0x40, 0x40));
        for (int row : whiteRows)
            for (int x = 0; x < 500; ++x)
                image.setPixel(x, row, 0xFFFFFFFF);
        return image;
    };
    struct Case {
        const char* name;
        QImage picture;
        int pages;
    } const cases[] = {
        {"1051 high, white row 1020", picture(1051, {1020}), 2},
        {"900 high, white last row", picture(900, {899}), 1},
        {"1200 high, no white row", picture(1200, {}), 2},
    };
    const auto form = Agreement();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form->imgAgree()->setPixmap(QPixmap::fromImage(c.picture));
        EXPECT_EQ(PrintedPages([&] { form->skbPrint()->click(); }), c.pages);
    }
    // The Japanese form's own picture prints on two pages.
    const std::unique_ptr<TFrmAgreement_Japen> japanese(CreateForm<TFrmAgreement_Japen>(Home()));
    SCOPED_TRACE("the Japanese picture");
    EXPECT_EQ(PrintedPages([&] { japanese->skbPrint1()->click(); }), 2);
}

class SplashTest : public ShellTest {
protected:
    // Created here so that GVersion exists for the splash; the destructor frees it again.
    SplashTest() { CreateSettingsGlobals(Home(), false); }
    ~SplashTest() override { FreeSettingsGlobals(); }
};

TEST_F(SplashTest, ItsButtonsShowWhenAskedForAndTheChoiceIsStored) {
    for (const bool offer : {false, true}) {
        SCOPED_TRACE(offer ? "offered" : "plain picture");
        // An empty Version.ini keeps the default, which offers the buttons; SplashShowSet=0 turns
        // the offer off.
        WriteVersion(offer ? "" : "SplashShowSet=0\r\n");
        TFrmSplash splash;
        splash.FormCreate();
        // show() reaches FormShow through showEvent, which reads the stored setting.
        splash.show();
        EXPECT_EQ(splash.Cb1()->isChecked(), !offer);
        for (QWidget* widget : {static_cast<QWidget*>(splash.BtnSet()), static_cast<QWidget*>(splash.BtnStart()),
                                static_cast<QWidget*>(splash.Cb1()), static_cast<QWidget*>(splash.LblInfo())})
            EXPECT_EQ(widget->isVisible(), offer) << widget->objectName().toStdString();
    }
    // A splash without FormCreate, used only for the check box and label handlers.
    TFrmSplash splash;
    splash.show();
    // Checked by a click: not offered next time; the label toggles it back.
    QTest::mouseClick(splash.Cb1(), Qt::LeftButton);
    EXPECT_FALSE(GVersion->GetSplashShowSet());
    QTest::mouseClick(splash.LblInfo(), Qt::LeftButton);
    EXPECT_FALSE(splash.Cb1()->isChecked());
    EXPECT_TRUE(GVersion->GetSplashShowSet());
    // The choice is written to Version.ini as well as held in GVersion.
    EXPECT_NE(VersionText().find("SplashShowSet=1"), std::string::npos);
}

TEST_F(SplashTest, ItSpeaksTheUsersLanguage) {
    const QString before = GLanguageName;
    // GLanguageName is swapped only around FormCreate, which reads it, and restored before the
    // checks.
    GLanguageName = QStringLiteral("German");
    TFrmSplash splash;
    splash.FormCreate();
    GLanguageName = before;
    EXPECT_EQ(splash.BtnSet()->text(), QStringLiteral("Einstellungen"));
    EXPECT_EQ(splash.Label1()->toolTip(), QStringLiteral("Beenden"));
    EXPECT_EQ(splash.findChild<QLabel*>(QStringLiteral("LblNotice"))->text(),
              QStringLiteral("Mit diesem Programm erstellte Zeichnungen gehören Ihnen."));
}

// Its buttons and the line beside the check box hold their texts whole in every language.
TEST_F(SplashTest, ItsCaptionsFitInEveryLanguage) {
    const TLanguageFolderScope languages(ZOR_LANGUAGE_DIR);
    const QString before = GLanguageName;
    for (std::string_view language : kLanguageNames) {
        SCOPED_TRACE(language);
        GLanguageName = QString::fromLatin1(language.data(), static_cast<qsizetype>(language.size()));
        TFrmSplash splash;
        splash.FormCreate();
        splash.show();
        int checked = 0;
        const QStringList cut = test::Cut(splash, checked);
        // Requires Cut to have checked at least four widgets.
        EXPECT_GE(checked, 4);
        EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
        // The line beside the check box wraps above the notice, never onto it.
        const QRect info = splash.findChild<QLabel*>(QStringLiteral("LblInfo"))->geometry();
        EXPECT_LE(info.bottom(), splash.findChild<QLabel*>(QStringLiteral("LblNotice"))->geometry().top());
        EXPECT_GE(info.width(), 230);
        // Under them the whole picture.
        const QLabel* picture = splash.findChild<QLabel*>(QStringLiteral("imgSplash"));
        // The picture still covers the whole dialog after the refit in every language.
        EXPECT_EQ(picture->geometry(), splash.rect());
        EXPECT_FALSE(picture->pixmap().isNull());
    }
    GLanguageName = before;
}

TEST_F(SplashTest, ItsExitAsksTheProgramToEnd) {
    TFrmSplash splash;
    bool terminated = false;
    splash.OnTerminate = [&] { terminated = true; };
    splash.show();
    // The exit mark's double click calls OnTerminate, then reject hides the splash.
    QTest::mouseDClick(splash.Label1(), Qt::LeftButton);
    EXPECT_TRUE(terminated);
    EXPECT_FALSE(splash.isVisible());
}

} // namespace
} // namespace zor::app::test
