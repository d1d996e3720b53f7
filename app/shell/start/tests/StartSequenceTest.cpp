/*
 * Runs TStartSequence with its steps recorded through OnStep and checks which steps ran for each
 * answer a user can give. Each test first writes the version file, then scripts forms by name in
 * dialogs.actions and message boxes in messages.answers. It checks the exit code, the step list,
 * the windows shown and the files left behind. Fakes count staged-update applications, shell
 * restarts and database opens; gDatabasesOpened is shared by every test and reset by the fixture
 * and by each case.
 */
#include "StartSequence.h"

#include "FrmAgreement.h"
#include "FrmMain.h"
#include "FrmSplash.h"
#include "MainFrame.h"
#include "Shell.h"
#include "ShellFixture.h"

#include "ProcessStateScope.h"

#include "dialogs/LanguageSet.h"
#include "language/LanguageStrings.h"
#include "registration/RegisterControl.h"
#include "skin/SkinButton.h"

#include "com/CreateInstance.h"
#include "com/ServerModule.h"
#include "typelib/VecdraftControl.h"

#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QToolButton>

#include <dlfcn.h>
#include <optional>
#include <stdexcept>
#include <unistd.h>

namespace zor::app::test {
namespace {

// Counts ApplyStaged calls so a case can check that the staged updates were applied once when
// their step ran, and not at all otherwise.
class TCountedUpdates final : public IStagedUpdates {
public:
    void ApplyStaged() override { ++applied; }
    int applied = 0;
};

// Succeeds at every call and counts RestartThis, so the restart test can see whether the program
// asked to start again.
class TRecordingShell final : public IShell {
public:
    bool OpenDocument(const QString&) override { return true; }
    bool StartProgram(const fs::path&, const QStringList&) override { return true; }
    bool MoveToTrash(const QString&) override { return true; }
    bool RestartThis() override {
        ++restarts;
        return true;
    }
    int restarts = 0;
};

// A global because the factory is a plain function that cannot capture a counter.
int gDatabasesOpened = 0;

class TDatabase final : public ISymbolDatabase {};

std::unique_ptr<ISymbolDatabase> OpenDatabase(const fs::path&) {
    ++gDatabasesOpened;
    return std::make_unique<TDatabase>();
}

// No module at all, as when SQLite cannot be loaded; a library file that does
// not open is no such case: the program starts without it.
std::unique_ptr<ISymbolDatabase> NoDatabaseModule(const fs::path& folder) {
    // The message carries the folder's Data path, which the bad-input test looks for in the one
    // message shown.
    throw std::runtime_error((folder / "Data").string() + ": no database driver");
}

// Every step name a start reports when nothing is declined or skipped, in the order reported; the
// cases build their expected lists from it with Without.
const QStringList kEverything = {"agreement",
                                 "staged updates",
                                 "registration",
                                 "title",
                                 "language",
                                 "splash modal",
                                 "splash",
                                 "form FrmMain",
                                 "DMSymbol",
                                 "form FrmShapInfo",
                                 "running"};

// Removes every copy of each name in left from its own copy of steps and keeps the order; for
// example, Without(kEverything, {"splash modal"}) leaves the other ten names.
QStringList Without(QStringList steps, const QStringList& left) {
    for (const QString& step : left)
        steps.removeAll(step);
    return steps;
}

class StartSequenceTest : public ShellTest {
protected:
    // Also reset here so no earlier test's opens leak into this one's checks.
    StartSequenceTest() { gDatabasesOpened = 0; }

    // The options point at the fixture's update counter, so every start made through them reports
    // its ApplyStaged calls there.
    TStartSequence::TOptions Options(TSymbolDatabaseFactory database = &OpenDatabase) {
        return {.dataFolder = Home(), .arguments = {}, .updates = &updates, .openDatabase = database, .registry = nullptr};
    }
    // Runs the start with its steps recorded.
    std::optional<int> Start(TStartSequence& start) {
        // Set just before Start so the first step is recorded; it replaces any OnStep set earlier.
        start.OnStep = [this](const QString& step) { steps << step; };
        return start.Start();
    }

    // Clicks Agree on the agreement form and queues the answer to the following question: Yes
    // leaves the agreement to be shown next time, and No stores DisplayAgree=0.
    void Agree(QMessageBox::StandardButton showAgain) {
        dialogs.actions[QStringLiteral("FrmAgreement")] = [](QDialog& form) {
            static_cast<TFrmAgreement&>(form).skbAgree()->click();
            return form.result();
        };
        messages.answers.push_back(showAgain);
    }

    TCountedUpdates updates;
    QStringList steps;
};

TEST_F(StartSequenceTest, StepsRunInOrderForEachAnswer) {
    enum class Agreement { Agree, AgreeNotAgain, Disagree, NotShown };
    enum class Splash { Start, Quit };
    struct Case {
        const char* name;
        std::string version;
        Agreement agreement;
        Splash splash;
        QStringList steps;
        // nullopt means the start ended with the main window running; a number is the exit code of
        // a start that ended early.
        std::optional<int> exit;
        // True when the version text holds no DisplayAgree=0 afterwards.
        bool agreementNextTime;
    } const cases[] = {
        {"agreed, shown again, splash offered", "", Agreement::Agree, Splash::Start, kEverything, std::nullopt, true},
        {"agreed, not shown again, no splash buttons", "SplashShowSet=0\r\n", Agreement::AgreeNotAgain, Splash::Start,
         Without(kEverything, {"splash modal"}), std::nullopt, false},
        {"declined", "", Agreement::Disagree, Splash::Start, {"agreement"}, 0, true},
        {"no agreement, quit from the splash", "DisplayAgree=0\r\n", Agreement::NotShown, Splash::Quit,
         Without(kEverything, {"splash", "running"}), 0, false},
        {"a damaged agreement key takes its default", "DisplayAgree=perhaps\r\nSplashShowSet=0\r\n", Agreement::Agree,
         Splash::Start, Without(kEverything, {"splash modal"}), std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from its own version text, with no registry or recent-files list, so
        // the existence checks below see only what this start wrote.
        WriteVersion(c.version);
        fs::remove(Registry());
        fs::remove(Home() / "FileHistory.txt");
        steps.clear();
        dialogs.shown.clear();
        dialogs.actions.clear();
        gDatabasesOpened = 0;
        updates.applied = 0;
        // NotShown sets no agreement action, since the agreement form is not expected to appear.
        if (c.agreement == Agreement::Agree || c.agreement == Agreement::AgreeNotAgain)
            Agree(c.agreement == Agreement::Agree ? QMessageBox::Yes : QMessageBox::No);
        else if (c.agreement == Agreement::Disagree)
            dialogs.actions[QStringLiteral("FrmAgreement")] = [](QDialog& form) {
                static_cast<TFrmAgreement&>(form).skbUnAgree()->click();
                return form.result();
            };
        // Double-clicking Label1 quits from the splash, and BtnStart goes on; c is captured by
        // reference, which holds because the form is shown within this iteration.
        dialogs.actions[QStringLiteral("FrmSplash")] = [&c](QDialog& form) {
            auto& splash = static_cast<TFrmSplash&>(form);
            if (c.splash == Splash::Quit)
                splash.Label1DblClick();
            else
                splash.BtnStart()->click();
            return form.result();
        };

        TStartSequence start(Options());
        EXPECT_EQ(Start(start), c.exit);
        EXPECT_EQ(steps, c.steps);
        const bool ran = c.steps.contains(QStringLiteral("running"));
        // The main window is shown exactly when the "running" step was reported.
        EXPECT_EQ(start.Main() && start.Main()->isVisible(), ran);
        if (ran) {
            EXPECT_EQ(start.Main()->windowTitle(), QStringLiteral("ZORDraw [Diagram1-Diagram]"));
            EXPECT_FALSE(start.Splash()->isVisible());
        }
        // Nothing after a refusal: no registry or recent-files list written, no form made, no database opened.
        EXPECT_EQ(fs::exists(Registry()), c.agreement != Agreement::Disagree);
        EXPECT_EQ(fs::exists(Home() / "FileHistory.txt"), c.agreement != Agreement::Disagree);
        // The database factory is called once only in a case that reached DMSymbol.
        EXPECT_EQ(gDatabasesOpened, c.steps.contains(QStringLiteral("DMSymbol")) ? 1 : 0);
        EXPECT_EQ(updates.applied, c.steps.contains(QStringLiteral("staged updates")) ? 1 : 0);
        EXPECT_EQ(start.Main() != nullptr, c.steps.contains(QStringLiteral("form FrmMain")));
        if (c.agreement == Agreement::Disagree) {
            EXPECT_EQ(dialogs.shown, QStringList{QStringLiteral("FrmAgreement")});
        }
        // A decline keeps the agreement for next time; "Agree, not again" and an unshown agreement
        // leave DisplayAgree=0 stored.
        const bool storedOff = VersionText().find("DisplayAgree=0") != std::string::npos;
        EXPECT_EQ(storedOff, !c.agreementNextTime);
    }
}

TEST_F(StartSequenceTest, TheSplashSettingButtonChoosesTheLanguageTheProgramStartsIn) {
    const zor::test::ValueScope<QString> language(GLanguageName, GLanguageName);
    WriteVersion("Chinese=1\r\n");
    Agree(QMessageBox::Yes);
    bool splashClosed = false;
    // BtnSet on the shown splash opens the language form, and OK there must also close the splash,
    // which splashClosed records.
    dialogs.actions[QStringLiteral("FrmSplash")] = [&](QDialog& form) {
        auto& splash = static_cast<TFrmSplash&>(form);
        splash.show();
        QTest::mouseClick(splash.BtnSet(), Qt::LeftButton);
        splashClosed = !splash.isVisible();
        return form.result();
    };
    dialogs.actions[QStringLiteral("FrmLanguageSet")] = [](QDialog& form) {
        auto& dialog = static_cast<TFrmLanguageSet&>(form);
        dialog.show();
        QTreeWidget& list = *dialog.lvLanguage;
        // The second entry in the list is the one whose choice sets GLanguageName to Chinese
        // below.
        const QTreeWidgetItem* chinese = list.topLevelItem(1);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(chinese).center());
        QTest::mouseClick(dialog.btnOk, Qt::LeftButton);
        return form.result();
    };

    TStartSequence start(Options());
    EXPECT_EQ(Start(start), std::nullopt);
    // The language form is shown from the splash, after the agreement, and no other form comes
    // between them.
    EXPECT_EQ(dialogs.shown, (QStringList{"FrmAgreement", "FrmSplash", "FrmLanguageSet"}));
    EXPECT_TRUE(splashClosed) << "OK closed the splash";
    EXPECT_EQ(GLanguageName, QStringLiteral("Chinese"));
    ASSERT_NE(start.Main(), nullptr);
    EXPECT_TRUE(start.Main()->isVisible());
    // The menus are built in the chosen language, so the File menu's title is its Chinese text.
    EXPECT_EQ(start.Main()->Frame()->Menu(QStringLiteral("NFile"))->title(), QStringLiteral("文件(&F)"));
}

// The splash without buttons stays about two seconds while the forms are
// made; the main window shows once it has gone.
TEST_F(StartSequenceTest, TheSplashWithoutButtonsIsHeldItsTime) {
    // Options() leaves splashShown unset, so the program's own 2000 ms hold is copied into these
    // options.
    EXPECT_EQ(TStartSequence::ProgramOptions({}).splashShown, std::chrono::milliseconds(2000));
    WriteVersion("DisplayAgree=0\r\nSplashShowSet=0\r\n");
    TStartSequence::TOptions options = Options();
    options.splashShown = TStartSequence::kSplashShown;
    TStartSequence start(std::move(options));
    bool held = false;
    // FrmShapInfo is the last form made before "running"; at that point the splash must still show
    // and the hold timer must be running once, for 2000 ms.
    start.OnStep = [&](const QString& step) {
        if (step != QStringLiteral("form FrmShapInfo"))
            return;
        QTimer& hold = start.SplashHold();
        held = start.Splash()->isVisible() && hold.isActive() && hold.isSingleShot() && hold.interval() == 2000;
        hold.start(1); // the test need not wait it out
    };
    // Start returns only after the shortened hold has fired, and by then the splash has gone and
    // the main window shows.
    ASSERT_EQ(start.Start(), std::nullopt);
    EXPECT_TRUE(held);
    EXPECT_FALSE(start.SplashHold().isActive());
    EXPECT_FALSE(start.Splash()->isVisible());
    EXPECT_TRUE(start.Main()->isVisible());
}

TEST_F(StartSequenceTest, BadInputEndsWithOneMessageNamingTheFileAndExitCodeOne) {
    struct Case {
        const char* name;
        std::function<void()> prepare;
        TSymbolDatabaseFactory database;
        std::string named;
    } const cases[] = {
        {"a damaged registry file",
         [this] { std::ofstream(Registry()) << "\x01\x02 this is not a registry [[[\n"; }, &OpenDatabase,
         Registry().string()},
        {"a registry that cannot be written",
         [this] {
             // A plain file where a folder is needed, so the registry path beneath it can be
             // neither created nor written.
             std::ofstream(folder_.Path() / "afile") << "x";
             ::setenv("ZORDRAW_REGISTRY", (folder_.Path() / "afile" / "registry.reg").c_str(), 1);
         },
         &OpenDatabase, (folder_.Path() / "afile" / "registry.reg").string()},
        {"no database module", [] {}, &NoDatabaseModule, (Home() / "Data").string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // ZORDRAW_REGISTRY is set back for every case because the unwritable-registry case points
        // it somewhere else.
        WriteVersion("DisplayAgree=0\r\nSplashShowSet=0\r\n");
        fs::remove(Registry());
        ::setenv("ZORDRAW_REGISTRY", Registry().c_str(), 1);
        c.prepare();
        // Read before the start so the registry cases can show the file was left as it was.
        const std::string registryBefore = zor::test::FileText(Registry());
        messages.texts.clear();
        TStartSequence start(Options(c.database));
        EXPECT_EQ(Start(start), 1);
        // One message only, whatever failed, and it must name the file or folder that caused it.
        ASSERT_EQ(messages.texts.size(), 1u);
        EXPECT_TRUE(messages.texts[0].contains(QString::fromStdString(c.named))) << messages.texts[0].toStdString();
        EXPECT_FALSE(start.Main() && start.Main()->isVisible());
        // A damaged or unwritable registry stays as it was.
        if (c.database == &OpenDatabase) {
            EXPECT_EQ(zor::test::FileText(Registry()), registryBefore);
        }
    }
}

TEST_F(StartSequenceTest, LibrariesInTheWorkingFolderOrDataFolderAreNeverLoaded) {
    // The real control library is copied into the working folder and the data folder, where a
    // search by plain name or by a registration could find it.
    const fs::path library = com::CodeFolder() / kControlLibraryName;
    const fs::path working = folder_.Path() / "working";
    fs::create_directories(working);
    fs::copy_file(library, working / kControlLibraryName);
    fs::copy_file(library, Home() / kControlLibraryName);
    // A registration naming the copy in the data folder.
    std::vector<com::RegistryValue> entries = vecdraft::TypeLibRegistryEntries((Home() / kControlLibraryName).string());
    entries.push_back({com::ClassKey(vecdraft::CLSID_Vecdraft) + "\\InprocServer32", "",
                       (Home() / kControlLibraryName).string()});
    com::UserRegistry().Write(entries);
    com::ComPtr<vecdraft::IVecdraft> control;
    // CreateInstance refuses to load from that registration.
    EXPECT_EQ(com::CreateInstance(vecdraft::CLSID_Vecdraft, control), com::E_ACCESSDENIED);

    const fs::path before = fs::current_path();
    fs::current_path(working);
    WriteVersion("DisplayAgree=0\r\nSplashShowSet=0\r\n");
    {
        TStartSequence start(Options());
        EXPECT_EQ(Start(start), std::nullopt);
        EXPECT_NE(start.Main()->CurrentDrawingControl(), nullptr);
    }
    fs::current_path(before);
    for (const fs::path& decoy : {working / kControlLibraryName, Home() / kControlLibraryName})
        EXPECT_EQ(dlopen(decoy.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << decoy;
    // The start rewrote the registration to name the real library by its canonical path.
    EXPECT_EQ(com::UserRegistry().ReadString(com::ClassKey(vecdraft::CLSID_Vecdraft) + "\\InprocServer32"),
              fs::canonical(library).string());
}

TEST_F(StartSequenceTest, AnAcceptedRestartClosesAppliesAndStartsAgain) {
    TRecordingShell shell;
    const TShellScope shellScope(shell);
    // A fresh start for each answer; Cancel must leave the main window up, and OK must close it.
    for (const bool accept : {false, true}) {
        SCOPED_TRACE(accept ? "accepted" : "cancelled");
        WriteVersion("DisplayAgree=0\r\nSplashShowSet=0\r\n");
        updates.applied = 0;
        shell.restarts = 0;
        TStartSequence start(Options());
        ASSERT_EQ(Start(start), std::nullopt);
        // Update1 is disabled while no update is pending; GUpdatePending is set next so the click
        // can ask to restart.
        EXPECT_FALSE(start.Main()->Commands().Find(QStringLiteral("Update1"))->Enabled);
        GUpdatePending = true;
        updates.applied = 0;
        messages.answers = {accept ? QMessageBox::Ok : QMessageBox::Cancel};
        start.Main()->Update1Click();
        EXPECT_EQ(start.Main()->isVisible(), !accept);
        if (accept)
            start.Shutdown();
        // Cleared so the pending update does not reach the next case or test.
        GUpdatePending = false;
        EXPECT_EQ(updates.applied, accept ? 1 : 0);
        EXPECT_EQ(shell.restarts, accept ? 1 : 0);
    }
}

} // namespace
} // namespace zor::app::test
