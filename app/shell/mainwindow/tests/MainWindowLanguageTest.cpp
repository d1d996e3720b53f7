// The main window in every language: each caption it shows comes from the
// language file, and a switch through all ten leaves none of the old texts.
#include "FrmMain.h"
#include "MainFrame.h"
#include "DrawingWindowFixture.h"

#include "dialogs/LanguageSet.h"
#include "language/LanguageForm.h"
#include "language/LanguageKeys.h"
#include "language/LanguageStrings.h"
#include "language/SafeFormat.h"
#include "settings/SettingsGlobals.h"
#include "support/ProcessStateScope.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTreeWidget>

#include <algorithm>

namespace zor::app::test {
namespace {

// The status line's texts, set by the code from the String section.
const QStringList kStatusLabels = {"labHint", "lblCoordinate", "lblScale", "LblAutoSave", "labVersion"};

struct TCaption {
    std::string key; // the component's name + ".Caption"
    QString text;
};

// Whether a user meets the action: it is visible, and so is each menu that
// holds it, up to one that no other menu holds (the menu bar, a context menu).
bool Offered(const QAction* action, int depth = 0) {
    if (!action->isVisible() || depth > 10)
        return false;
    bool held = false;
    for (const QObject* holder : action->associatedObjects()) {
        const auto* menu = qobject_cast<const QMenu*>(holder);
        if (!menu)
            continue;
        held = true;
        const QAction* opener = menu->menuAction();
        if (opener->associatedObjects().isEmpty() || Offered(opener, depth + 1))
            return true;
    }
    return !held;
}

// Every named caption a user can read in the window, as shown now.
std::vector<TCaption> Captions(const QWidget& window) {
    std::vector<TCaption> captions;
    const auto add = [&](const QObject* object, const QString& text) {
        const QString name = object->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1StringView("qt_")) || text.isEmpty() ||
            kStatusLabels.contains(name))
            return;
        // A menu item's keys follow its caption after a tab.
        captions.push_back({name.toStdString() + ".Caption", text.section(u'\t', 0, 0)});
    };
    for (const QAction* action : window.findChildren<QAction*>())
        if (!action->isSeparator() && !action->associatedObjects().isEmpty() && Offered(action))
            add(action, action->text());
    for (const QMenu* menu : window.findChildren<QMenu*>())
        if (Offered(menu->menuAction()))
            add(menu, menu->title());
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
        if (button->isVisibleTo(&window))
            add(button, button->text());
    for (const QLabel* label : window.findChildren<QLabel*>())
        if (label->isVisibleTo(&window))
            add(label, label->text());
    return captions;
}

class MainWindowLanguageTest : public DrawingWindowTest {
protected:
    MainWindowLanguageTest() {
        std::string lines;
        for (std::string_view language : kLanguageNames)
            lines += std::string(language) + "=1\r\n";
        WriteVersion(lines);
    }
    ~MainWindowLanguageTest() override { LoadLanguageStrings(GLanguageName, QStringLiteral("Property")); }

    zor::test::ValueScope<QString> language_{GLanguageName, QStringLiteral("English")};
};

TEST_F(MainWindowLanguageTest, EveryCaptionOfTheMainWindowHasItsKey) {
    const auto main = Shown();
    const TLanguageFile english = TLanguageFile::Open(QStringLiteral("English"));
    const std::vector<TCaption> captions = Captions(*main);
    ASSERT_GT(captions.size(), 150u);
    for (const TCaption& caption : captions)
        EXPECT_TRUE(english.Has("FrmMain", caption.key))
            << caption.key << " shows " << caption.text.toStdString() << " from the code";
    main->close();
}

TEST_F(MainWindowLanguageTest, ASwitchThroughEveryLanguageLeavesNoTextOfTheOneBefore) {
    const auto main = Shown();
    // Each language after each other one, English last.
    const QStringList order = {"German", "Chinese", "Japanese", "Russian", "Korean", "French",
                               "Spanish", "Italian", "Portuguese", "English"};
    QString before = GLanguageName;
    for (const QString& language : order) {
        SCOPED_TRACE(language.toStdString() + " after " + before.toStdString());
        dialogs.actions[QStringLiteral("FrmLanguageSet")] = [&language](QDialog& dialog) {
            auto& form = static_cast<TFrmLanguageSet&>(dialog);
            form.show();
            form.lvLanguage->setCurrentItem(form.lvLanguage->topLevelItem(
                static_cast<int>(std::ranges::find(kLanguageNames, language.toStdString()) - kLanguageNames.begin())));
            form.btnOk->click();
            return int(QDialog::Accepted);
        };
        main->Frame()->Action(QStringLiteral("NLanguageset"))->trigger();
        ASSERT_EQ(GLanguageName, language);
        const TLanguageFile file = TLanguageFile::Open(language);
        const TLanguageFile old = TLanguageFile::Open(before);
        for (const TCaption& caption : Captions(*main)) {
            if (!file.Has("FrmMain", caption.key))
                continue;
            const QString value = file.Read("FrmMain", caption.key, {});
            EXPECT_TRUE(caption.text == value || caption.text == LabelText(value))
                << caption.key << " shows " << caption.text.toStdString();
        }
        const QString version = main->Frame()->Label(QStringLiteral("labVersion"))->text();
        EXPECT_EQ(version, FormatLanguageText(file.Read(LanguageKey::VersionLabel), {GAboutVersion}));
        const QString scale = main->Frame()->Label(QStringLiteral("lblScale"))->text();
        EXPECT_TRUE(scale.startsWith(file.Read(LanguageKey::DisplayScale).section(u'%', 0, 0)))
            << scale.toStdString();
        EXPECT_FALSE(scale.startsWith(old.Read(LanguageKey::DisplayScale).section(u'%', 0, 0)) &&
                     file.Read(LanguageKey::DisplayScale) != old.Read(LanguageKey::DisplayScale))
            << scale.toStdString();
        before = language;
    }
    main->close();
}

} // namespace
} // namespace zor::app::test
