/*
 * Drives the program's start, step by step, and its end. Run sets up quit-signal handling and
 * calls Start. When Start gives no exit code, Run enters the Qt event loop and calls Shutdown
 * afterwards. Steps prepares the data folder and settings, shows the agreement, applies staged
 * updates, registers the drawing control, builds the title and language, shows the splash, creates
 * the main window, symbol database and shape-info form, waits out the splash hold, and then shows
 * the main window. Quit and the splash's callbacks set the flags quitRequested_ and terminate_,
 * which the steps check between dialogs; running_ tells Quit which path to take.
 */
#include "StartSequence.h"

#include "FrmAgreement.h"
#include "FrmMain.h"
#include "FrmSplash.h"
#include "ModalRunner.h"
#include "ProgramVariant.h"
#include "QuitSignals.h"
#include "Shell.h"
#include "StarterLibraryOffer.h"

#include "dialogs/LanguageSet.h"
#include "dialogs/ShapInfo.h"
#include "language/LanguageStrings.h"
#include "language/MessageDlg.h"
#include "language/QtTranslation.h"
#include "registration/RegisterControl.h"
#include "settings/DataFolderSeed.h"
#include "settings/SettingsGlobals.h"

#include "com/CreateInstance.h"

#include <QApplication>
#include <QEventLoop>

#include <cstdio>

namespace zor::app {

// The live configuration: the com data and code folders, this build's staged updates, the
// program's database opener and the two-second splash.
TStartSequence::TOptions TStartSequence::ProgramOptions(QStringList arguments) {
    return {.dataFolder = com::DataFolder(),
            .arguments = std::move(arguments),
            .updates = &ProgramStagedUpdates(com::DataFolder()),
            .openDatabase = &OpenProgramSymbolDatabase,
            .pristineFolder = com::CodeFolder() / "Pristine",
            .splashShown = kSplashShown};
}

TStartSequence::TStartSequence(TOptions options) : options_(std::move(options)) {
    // A single shot, so the wait below ends at the first timeout.
    splashHold_.setSingleShot(true);
}

TStartSequence::~TStartSequence() {
    // Tears down in a fixed order: database, main window, splash. The settings globals are freed
    // last, and only if Steps created them. An exception there is printed rather than escaping the
    // destructor.
    database_.reset();
    main_.reset();
    splash_.reset();
    if (settings_) {
        try {
            FreeSettingsGlobals();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
        }
    }
}

void TStartSequence::Step(const QString& name) const {
    if (OnStep)
        OnStep(name);
}

int TStartSequence::Fail(const QString& text) const {
    // Printed before the dialog, so the cause survives when no dialog can appear. Any exception
    // from the dialog is swallowed, and the answer is always 1.
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    try {
        LangMessageDlg(text, QStringLiteral("ZORDraw"), TMsgDlgType::mtError, {}, mbOK);
    } catch (...) {
    }
    return 1;
}

std::optional<int> TStartSequence::Start() {
    try {
        // An exception from any step becomes a Fail, with exit code 1.
        return Steps();
    } catch (const std::exception& e) {
        return Fail(QStringLiteral("The program cannot start: %1").arg(QString::fromUtf8(e.what())));
    }
}

std::optional<int> TStartSequence::Steps() {
    const std::filesystem::path& folder = options_.dataFolder;
    if (folder.empty())
        return Fail(QStringLiteral("The program has no data folder: neither ZORDRAW_HOME, XDG_DATA_HOME nor HOME is set."));
    // Seeding happens only when a pristine folder is given; why receives the failure's cause.
    if (std::string why; !options_.pristineFolder.empty() && !SeedDataFolder(folder, options_.pristineFolder, &why))
        return Fail(QStringLiteral("The program cannot lay out its data folder: %1").arg(QString::fromStdString(why)));
    // The recent-files list waits for the agreement: a user who declines
    // leaves no file behind.
    CreateSettingsGlobals(folder, false);
    // Tells the destructor that the settings globals need freeing.
    settings_ = true;

    Step(QStringLiteral("agreement"));
    ReadDisplayAgree(folder);
    if (GDisplayAgree) {
        const std::unique_ptr<TFrmAgreement> agreement(CreateForm<TFrmAgreement>(folder));
        ModalDialogRunner().Run(*agreement);
        // Declining, or a quit signal during the dialog, ends the start with 0 before any file
        // history is created.
        if (!agreement->Agreed() || quitRequested_)
            return 0;
    }
    const IProgram& program = options_.program ? *options_.program : variant::LinkedProgram();
    if (program.KeepsFileHistory())
        CreateFileHistory(folder);

    Step(QStringLiteral("staged updates"));
    // Without an updates object this step does nothing.
    if (options_.updates)
        options_.updates->ApplyStaged();
    QApplication::processEvents();

    Step(QStringLiteral("registration"));
    std::string error;
    if (!RegisterControl(&error)) {
        const std::filesystem::path library = com::CodeFolder() / kControlLibraryName;
        return Fail(QStringLiteral("The drawing control %1 cannot be registered: %2")
                        .arg(QString::fromStdString(library.string()), QString::fromStdString(error)));
    }

    Step(QStringLiteral("title"));
    ReadAboutVersion(folder);
    // A non-empty version V gives "ZORDraw V" to ApplicationTitle; an empty one gives plain
    // "ZORDraw".
    title_ = program.ApplicationTitle(GAboutVersion.isEmpty() ? QStringLiteral("ZORDraw")
                                                             : QStringLiteral("ZORDraw ") + GAboutVersion);
    Step(QStringLiteral("language"));
    GLanguageName = GVersion->GetDefaultLanguageName();
    InstallQtTranslation(GLanguageName);

    splash_.reset(new TFrmSplash);
    // Set by a double click on the splash's exit mark, and checked after the splash's modal run
    // and again after the wait.
    splash_->OnTerminate = [this] { terminate_ = true; };
    // Before the main window there is no drawing to translate: the dialog
    // sets the language the program then starts in.
    splash_->OnLanguageSet = [this] {
        const std::unique_ptr<TFrmLanguageSet> dialog(
            CreateForm<TFrmLanguageSet>(*GVersion, nullptr, nullptr, splash_.get()));
        ModalDialogRunner().Run(*dialog);
        return dialog->Accepted;
    };
    // The splash is built and translated even when the program never shows it, because the wait
    // below checks it.
    splash_->FormCreate();
    splash_->setWindowTitle(title_);
    if (program.ShowsSplash()) {
        // The modal run happens only when the stored setting asks for the offer. Afterwards the
        // splash is shown modeless, unless its exit was used, and FormShow again decides from the
        // setting whether its buttons appear.
        if (GVersion->GetSplashShowSet()) {
            Step(QStringLiteral("splash modal"));
            ModalDialogRunner().Run(*splash_);
        }
        QApplication::processEvents();
        if (!terminate_) {
            Step(QStringLiteral("splash"));
            splash_->show();
            // A splashShown of 0 ms fires at the next loop turn, so the wait below ends at once.
            splashHold_.start(options_.splashShown);
        }
    }
    QApplication::processEvents();
    if (quitRequested_)
        return 0;

    Step(QStringLiteral("form FrmMain"));
    main_ = std::make_unique<TFrmMain>(
        TFrmMain::TOptions{.dataFolder = folder, .arguments = options_.arguments, .registry = options_.registry,
                           .title = title_, .program = &program});
    // Closing the main window ends the event loop that Run entered.
    main_->OnClosed = [] { QCoreApplication::quit(); };
    // The agreement forms are made where they are shown, at the agreement
    // step and from its buttons: none is needed for the main window.
    main_->SetCaption(program.MainCaption());
    Step(QStringLiteral("DMSymbol"));
    if (options_.openDatabase)
        database_ = options_.openDatabase(folder);
    if (TDMSymbol* module = database_ ? database_->Module() : nullptr)
        OfferStarterLibrary(*module, folder, options_.pristineFolder, title_);
    main_->SetDMSymbol(database_ ? database_->Module() : nullptr);
    Step(QStringLiteral("form FrmShapInfo"));
    shapInfo_.reset(CreateForm<TFrmShapInfo>());
    main_->SetShapInfo(shapInfo_.get());

    // Events go on meanwhile: the splash paints, and its buttons end the wait.
    if (splashHold_.isActive() && splash_->isVisible()) {
        QEventLoop wait;
        QObject::connect(&splashHold_, &QTimer::timeout, &wait, &QEventLoop::quit);
        QObject::connect(splash_.get(), &QDialog::finished, &wait, &QEventLoop::quit);
        wait.exec();
    }
    // Both are done whether or not the wait ran, so the timer cannot fire later and the splash
    // never stays over the main window.
    splashHold_.stop();
    splash_->close();
    if (terminate_ || quitRequested_)
        return 0;
    Step(QStringLiteral("running"));
    // From here on, Quit ends the main window instead of rejecting the start's dialogs.
    running_ = true;
    main_->show();
    // No exit code: the caller enters the event loop.
    return std::nullopt;
}

int TStartSequence::Run() {
    // From before the first dialog: a logout during the agreement ends the
    // program as declining does.
    const TQuitSignals quitSignals([this] { Quit(); });
    if (const std::optional<int> code = Start())
        return *code;
    // Runs until OnClosed quits the loop.
    const int code = QApplication::exec();
    Shutdown();
    return code;
}

void TStartSequence::Quit() {
    if (running_) {
        main_->EndWithoutQuestions();
        return;
    }
    // Every dialog of the start ends unanswered; the steps stop at the next check.
    quitRequested_ = true;
    // Each visible dialog is rejected, so the modal run waiting on it returns, and the next
    // quitRequested_ check ends the start with 0.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(top); dialog && dialog->isVisible())
            dialog->reject();
}

void TStartSequence::Shutdown() {
    // Staged files still pending after the run are applied on the way out; the program's own
    // ApplyStaged clears GUpdatePending once it applied or failed any file.
    if (GUpdatePending && options_.updates)
        options_.updates->ApplyStaged();
    if (main_ && main_->RestartRequested())
        Shell().RestartThis();
}

} // namespace zor::app
