// The main window in every language: each caption it shows comes from the
// language file, and a switch through all ten leaves none of the old texts.
#include "FrmMain.h"
#include "MainFrame.h"
#include "DrawingWindowFixture.h"

#include "CaptionFit.h"

#include "dialogs/LanguageSet.h"
#include "dialogs/PageSet.h"
#include "language/LanguageForm.h"
#include "language/LanguageKeys.h"
#include "language/LanguageStrings.h"
#include "language/SafeFormat.h"
#include "settings/SettingsGlobals.h"
#include "support/ProcessStateScope.h"

#include <QAction>
#include <QDir>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QTreeWidget>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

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

// Each caption of a form a language file names shows that file's text.
void ExpectCaptionsOf(const QWidget& form, const std::string& section, const TLanguageFile& file) {
    int checked = 0;
    const auto expect = [&](const QObject* object, const QString& text) {
        const std::string key = object->objectName().toStdString() + ".Caption";
        if (object->objectName().isEmpty() || !file.Has(section, key))
            return;
        const QString value = file.Read(section, key, {});
        EXPECT_TRUE(text == value || text == LabelText(value)) << section << " " << key << " shows " << text.toStdString();
        ++checked;
    };
    for (const QAbstractButton* button : form.findChildren<QAbstractButton*>())
        expect(button, button->text());
    for (const QLabel* label : form.findChildren<QLabel*>())
        expect(label, label->text());
    for (const QGroupBox* box : form.findChildren<QGroupBox*>())
        expect(box, box->title());
    EXPECT_GT(checked, 3) << section;
}

// A menu item with more than one key names them after a tab, in the words of
// the language now in use (Strg for Ctrl in German).
void ExpectKeyNamesOf(const QWidget& window) {
    int checked = 0;
    for (const QAction* action : window.findChildren<QAction*>()) {
        if (!action->text().contains(u'\t') || action->shortcuts().size() < 2)
            continue;
        QStringList names;
        for (const QKeySequence& key : action->shortcuts())
            names << key.toString(QKeySequence::NativeText);
        EXPECT_EQ(action->text().section(u'\t', 1), names.join(QStringLiteral(", "))) << action->objectName().toStdString();
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

// The languages in an order that switches from each to each other exactly
// once, every switch starting where the one before ended: an Euler circuit of
// the complete directed graph, from first.
std::vector<int> EveryPairOnce(int count, int first) {
    std::vector<std::vector<int>> next(static_cast<std::size_t>(count));
    for (int from = 0; from < count; ++from)
        for (int to = count - 1; to >= 0; --to)
            if (to != from)
                next[static_cast<std::size_t>(from)].push_back(to);
    std::vector<int> stack{first}, order;
    while (!stack.empty()) {
        std::vector<int>& left = next[static_cast<std::size_t>(stack.back())];
        if (left.empty()) {
            order.push_back(stack.back());
            stack.pop_back();
        } else {
            stack.push_back(left.back());
            left.pop_back();
        }
    }
    std::reverse(order.begin(), order.end());
    return order;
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

    static bool Execute(TFrmMain& main, const char* command) {
        return main.Commands().Find(QString::fromLatin1(command))->Execute();
    }

    // Switches through Tool > Language Set, answering its dialog with language.
    void SwitchTo(TFrmMain& main, const QString& language) {
        dialogs.actions[QStringLiteral("FrmLanguageSet")] = [&language](QDialog& dialog) {
            auto& form = static_cast<TFrmLanguageSet&>(dialog);
            form.show();
            form.lvLanguage->setCurrentItem(form.lvLanguage->topLevelItem(
                static_cast<int>(std::ranges::find(kLanguageNames, language.toStdString()) - kLanguageNames.begin())));
            form.btnOk->click();
            return int(QDialog::Accepted);
        };
        main.Frame()->Action(QStringLiteral("NLanguageset"))->trigger();
        ASSERT_EQ(GLanguageName, language);
    }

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
        SwitchTo(*main, language);
        ASSERT_FALSE(HasFatalFailure());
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

TEST_F(MainWindowLanguageTest, ASwitchFromEachLanguageToEachOtherShowsOnlyTheNewOne) {
    const auto main = Shown();
    // A dialog open beside the main window through every switch.
    TFrmPageSet page;
    page.show();
    std::vector<QString> names;
    for (std::string_view name : kLanguageNames)
        names.push_back(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
    const int english = static_cast<int>(std::ranges::find(kLanguageNames, "English") - kLanguageNames.begin());
    const std::vector<int> order = EveryPairOnce(static_cast<int>(names.size()), english);
    std::set<std::pair<int, int>> switches;
    for (std::size_t i = 1; i < order.size(); ++i)
        switches.emplace(order[i - 1], order[i]);
    ASSERT_EQ(switches.size(), names.size() * (names.size() - 1));
    ASSERT_EQ(order.size(), switches.size() + 1);

    for (std::size_t i = 1; i < order.size(); ++i) {
        const QString& before = names[static_cast<std::size_t>(order[i - 1])];
        const QString& language = names[static_cast<std::size_t>(order[i])];
        SCOPED_TRACE(language.toStdString() + " after " + before.toStdString());
        SwitchTo(*main, language);
        const TLanguageFile file = TLanguageFile::Open(language);
        ExpectCaptionsOf(*main, "FrmMain", file);
        ExpectCaptionsOf(page, "FrmPageSet", file);
        ExpectKeyNamesOf(*main);
        // Every caption keeps the room its text needs in the new language.
        // As the user sees them: after the layouts, inner ones first, took the new texts.
        for (int pass = 0; pass < 3; ++pass)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        int checked = 0;
        const QStringList cut = Cut(*main, checked) + Cut(page, checked);
        EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
        const QString status = main->Frame()->Label(QStringLiteral("LblAutoSave"))->text();
        EXPECT_TRUE(status == file.Read(LanguageKey::AutoSaveClose) ||
                    status.startsWith(file.Read(LanguageKey::AutoSaveOpen).section(u'%', 0, 0)))
            << status.toStdString();
        EXPECT_EQ(main->Frame()->Label(QStringLiteral("labVersion"))->text(),
                  FormatLanguageText(file.Read(LanguageKey::VersionLabel), {GAboutVersion}));
        EXPECT_TRUE(main->Frame()->Label(QStringLiteral("lblScale"))->text().startsWith(
            file.Read(LanguageKey::DisplayScale).section(u'%', 0, 0)));
        if (HasFailure())
            break;
    }
    page.close();
    main->close();
}

// The messages and file choices of the main window come in the language of the
// moment, as do the names of keys beside the menu items.
TEST_F(MainWindowLanguageTest, MessagesFileFiltersAndKeyNamesFollowTheLanguage) {
    const auto main = Shown();
    const struct {
        const char* language;
        const char* undoKeys; // what the Undo item names beside its caption
    } cases[] = {{"German", "Strg+U, Strg+Z"}, {"Russian", "Ctrl+U, Ctrl+Z"}, {"Japanese", "Ctrl+U, Ctrl+Z"}};
    for (const auto& c : cases) {
        const QString language = QString::fromLatin1(c.language);
        SCOPED_TRACE(c.language);
        SwitchTo(*main, language);
        const TLanguageFile file = TLanguageFile::Open(language);
        EXPECT_EQ(main->Frame()->Action(QStringLiteral("NUndo"))->text().section(u'\t', 1), QLatin1StringView(c.undoKeys));

        files.filters.clear();
        files.answers = {QString()};
        EXPECT_TRUE(Execute(*main, "ActSave"));
        EXPECT_EQ(files.filters, QStringList{file.Read(LanguageKey::DrawingFileFilter)});
        files.answers = {QString()};
        EXPECT_TRUE(Execute(*main, "ActOpen"));
        EXPECT_EQ(files.filters.value(1), file.Read(LanguageKey::DrawingFileFilter));

        // The guide of the language is not there.
        messages.texts.clear();
        EXPECT_TRUE(Execute(*main, "ActGuide"));
        const QString guide = QString::fromStdString((ProgramFolder() / "Guide" / (language.toStdString() + ".html")).string());
        EXPECT_EQ(messages.texts, QStringList{FormatLanguageText(file.Read(LanguageKey::CannotOpen), {QDir::toNativeSeparators(guide)})});
    }
    main->close();
}

} // namespace
} // namespace zor::app::test
