// An error in a dialog's handler, a settings file that cannot be written or
// a library that cannot answer, is shown in the error box and goes no
// further: the dialog stays for another try, and the main window lives on.
// The real dialogs, reached through the main window's commands, with the
// modal dialogs and message boxes scripted.

#include "LibraryPanesFixture.h"

#include "ProcessStateScope.h"
#include "SymbolProperties.h"

#include "dialogs/ChangeModel.h"
#include "dialogs/LanguageSet.h"
#include "dialogs/Option.h"
#include "dialogs/SymbolProperty.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

namespace zor::app::test {

namespace {

class DialogErrorsTest : public LibraryPanesTest {
protected:
    void SetUp() override { main_ = ShownWithLibrary(); }
    void TearDown() override {
        EXPECT_TRUE(main_->isVisible()) << "the main window lives on";
        main_->close();
        main_.reset();
    }

    void Run(const char* command) {
        main_->Commands().Find(QString::fromLatin1(command))->Execute();
        Idle();
    }
    // The dialogs shown, and one error box, which names what failed.
    void ExpectOneError(const QStringList& shown, const QString& about) const {
        EXPECT_EQ(dialogs.shown, shown);
        ASSERT_EQ(messages.texts.size(), 1);
        EXPECT_TRUE(messages.texts[0].contains(about)) << messages.texts[0].toStdString();
    }
    // A button pressed as the user presses it: whatever its handler meets stays inside.
    static void Press(QAbstractButton& button) { EXPECT_NO_THROW(button.click()); }
    // The same on a full disk, which takes the failure's report to a log file
    // too: false when an error came out of the handler.
    static bool PressedOnFullDisk(QAbstractButton& button) {
        const zor::test::FullDiskScope full;
        try {
            button.click();
            return true;
        } catch (...) {
            return false;
        }
    }

    zor::test::ValueScope<QString> language_{GLanguageName, QStringLiteral("English")};
    std::unique_ptr<TFrmMain> main_;
};

TEST_F(DialogErrorsTest, OptionsThatCannotBeWrittenAreShownAndCanBeConfirmedAgain) {
    const bool autoSave = GVersion->GetAutoSave();
    dialogs.actions[QStringLiteral("FrmOption")] = [&](QDialog& dialog) {
        auto& form = static_cast<TFrmOption&>(dialog);
        form.show();
        form.CbAutoSave->setChecked(!autoSave);
        EXPECT_TRUE(PressedOnFullDisk(*form.BtnOk)) << "the error stays inside the dialog's handler";
        EXPECT_TRUE(form.isVisible()) << "the dialog stays for another try";
        EXPECT_EQ(messages.texts.size(), 1);
        Press(*form.BtnOk);
        EXPECT_FALSE(form.isVisible());
        return int(QDialog::Accepted);
    };
    Run("ActOption");
    ExpectOneError({QStringLiteral("FrmOption")}, QStringLiteral("Version.ini"));
    EXPECT_EQ(GVersion->GetAutoSave(), !autoSave);
}

TEST_F(DialogErrorsTest, ALanguageThatCannotBeStoredIsShownAndTheProgramKeepsItsLanguage) {
    const int area = GVersion->GetUseArea();
    dialogs.actions[QStringLiteral("FrmLanguageSet")] = [&](QDialog& dialog) {
        auto& form = static_cast<TFrmLanguageSet&>(dialog);
        form.show();
        const auto row = [&](const char* language) {
            return form.lvLanguage->findItems(QString::fromLatin1(language), Qt::MatchExactly, 1).value(0);
        };
        form.lvLanguage->setCurrentItem(row("Japanese"));
        form.cbDefault->setChecked(true);
        EXPECT_TRUE(PressedOnFullDisk(*form.btnOk)) << "the error stays inside the dialog's handler";
        EXPECT_TRUE(form.isVisible()) << "the dialog stays for another try";
        EXPECT_EQ(GLanguageName, QStringLiteral("English")) << "nothing of the switch was done";
        EXPECT_EQ(messages.texts.size(), 1);
        // Another choice, which can be stored now.
        form.lvLanguage->setCurrentItem(row("English"));
        form.cbbArea->setCurrentIndex(area % form.cbbArea->count());
        Press(*form.btnOk);
        EXPECT_FALSE(form.isVisible());
        return int(QDialog::Accepted);
    };
    Run("ActLanguageset");
    ExpectOneError({QStringLiteral("FrmLanguageSet")}, QStringLiteral("Version.ini"));
    EXPECT_EQ(GLanguageName, QStringLiteral("English"));
    EXPECT_EQ(GVersion->GetUseArea(), area % 4 + 1);
    EXPECT_NE(GVersion->GetDefaultLanguageName(), QStringLiteral("Japanese"));
}

TEST_F(DialogErrorsTest, ALibraryThatCannotAnswerTheChangeOfModelIsShownAndTheDialogsGoOn) {
    vecdraft::IVecdraft& control = main_->ActiveDrawingWindow()->Control();
    io::MemoryStream data;
    ASSERT_TRUE(database_.LoadSymbolDataBySymbolID(QStringLiteral("CYL-DA"), data));
    const auto properties = SymbolProperties({.symbolId = QStringLiteral("CYL-DA"),
                                              .name = QStringLiteral("Cylinder"),
                                              .code = QStringLiteral("A"),
                                              .seriesId = QStringLiteral("SR-A"),
                                              .model = QStringLiteral("ZA-D-16-50")},
                                             &control, nullptr);
    const auto symbol = Drop(control, data, vecdraft::etElement, properties.Get());
    Check(control.Select(symbol.Get(), vecdraft::saSelect));
    AddModel(QStringLiteral("SR-A"), QStringLiteral("ZA-D-99"), QStringLiteral("CYL-DA"));

    dialogs.actions[QStringLiteral("FrmChangeModel")] = [&](QDialog& dialog) {
        auto& form = static_cast<TFrmChangeModel&>(dialog);
        form.show();
        Sql({QStringLiteral("ALTER TABLE SERIES_DB RENAME TO SERIES_ASIDE")});
        EXPECT_NO_THROW(emit form.CmbSeries->activated(0));
        EXPECT_TRUE(form.isVisible()) << "the dialog stays for another try";
        EXPECT_EQ(messages.texts.size(), 1);
        Sql({QStringLiteral("ALTER TABLE SERIES_ASIDE RENAME TO SERIES_DB")});
        EXPECT_NO_THROW(emit form.CmbSeries->activated(0));
        EXPECT_EQ(messages.texts.size(), 1);
        form.SgModelNo->SelectCell(0, form.SgModelNo->RowCount() - 1);
        Press(*form.BtnOk);
        return int(QDialog::Accepted);
    };
    dialogs.actions[QStringLiteral("FrmSymbolProperty")] = [&](QDialog& dialog) {
        auto& form = static_cast<TFrmSymbolProperty&>(dialog);
        form.show();
        EXPECT_TRUE(form.SpeedButton1->isEnabled());
        Press(*form.SpeedButton1);
        Press(*form.BtnOK);
        return int(QDialog::Accepted);
    };
    Run("ActProperty");
    ExpectOneError({QStringLiteral("FrmSymbolProperty"), QStringLiteral("FrmChangeModel")}, QStringLiteral("series"));
    EXPECT_EQ(Value(*symbol.Get(), GPropertyModel), QStringLiteral("ZA-D-99"));
}

} // namespace

} // namespace zor::app::test
