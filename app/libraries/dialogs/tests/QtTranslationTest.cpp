// Qt's own buttons follow a language switch, from each language to the next.
#include "dialogs/LanguageSet.h"
#include "language/LanguageKeys.h"
#include "language/LanguageStrings.h"
#include "language/MessageDlg.h"
#include "language/QtTranslation.h"

#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace zor::app {
namespace {

// Stands in for showing a message box: Run records the text of each button and returns nullptr
// without showing anything.
class ButtonTexts final : public IMessageBoxRunner {
public:
    QStringList seen;
    QAbstractButton* Run(QMessageBox& box) override {
        // The list is cleared on each run, so it holds only the latest box.
        seen.clear();
        for (QAbstractButton* button : box.buttons())
            seen << button->text();
        return nullptr;
    }
};

TEST(QtTranslationTest, AStandardButtonSpeaksTheLanguageSwitchedTo) {
    const struct {
        const char* language;
        QString cancel; // Qt's Cancel button in that language
    } cases[] = {
        {"German", "Abbrechen"}, {"Chinese", "取消"},      {"French", "Annuler"},   {"Japanese", "キャンセル"},
        {"Russian", "Отмена"},   {"English", "Cancel"},   {"Korean", "취소"},       {"Spanish", "Cancelar"},
        {"Italian", "Annulla"},  {"Portuguese", "Cancelar"}, {"English", "Cancel"},
    };
    // The language is saved here and reinstalled at the end, so later tests see the language they
    // started with.
    const QString previous = GLanguageName;
    ButtonTexts runner;
    const TMessageBoxRunnerScope scope(runner);
    // A box that is open across the switches, and one made after each.
    QDialogButtonBox open(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // English appears twice in the list, so the switch back from other languages is tested too.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // Every language except English needs a translation file.
        EXPECT_FALSE(QtTranslationFile(c.language).empty() && QString(c.language) != "English");
        GLanguageName = c.language;
        TFrmLanguageSet::TranslateOpenForms(GLanguageName);
        // The mnemonic '&' is removed before the text is compared.
        EXPECT_EQ(open.button(QDialogButtonBox::Cancel)->text().remove(u'&'), c.cancel);
        LangMessageDlg("m", "c", TMsgDlgType::mtConfirmation, {}, mbYes | mbCancel);
        EXPECT_TRUE(runner.seen.join('|').remove(u'&').contains(c.cancel)) << runner.seen.join('|').toStdString();
    }
    // A relative path is refused and the call returns false.
    EXPECT_FALSE(InstallQtTranslation("../German")) << "only the ten names";
    GLanguageName = previous;
    InstallQtTranslation(GLanguageName);
}

} // namespace
} // namespace zor::app
