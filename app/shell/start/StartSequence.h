#pragma once

#include "StagedUpdates.h"
#include "SymbolDatabase.h"

#include "com/UserRegistry.h"

#include <QString>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace zor::app {

class IProgram;
class TFrmMain;
class TFrmShapInfo;
class TFrmSplash;

// The program's start, from the agreement to the main window, and its end.
// Each step is reported to OnStep before it runs, so a test can watch them.
class TStartSequence {
public:
    struct TOptions {
        std::filesystem::path dataFolder;
        QStringList arguments; // the command line after the program's name
        IStagedUpdates* updates = nullptr;
        TSymbolDatabaseFactory openDatabase = nullptr;
        const com::UserRegistry* registry = nullptr; // null: the user's own
        // The data folder's pieces as the build or installer made them: a
        // data folder without one gets it at start, and a library file that
        // cannot be used is taken back from here.
        std::filesystem::path pristineFolder = {};
        // How long the splash shown without buttons stays at least, while
        // the forms are made; none: it goes as soon as they are.
        std::chrono::milliseconds splashShown{0};
        // Which program starts; null: the one this build is linked as.
        const IProgram* program = nullptr;
    };
    // The program's: about two seconds.
    static constexpr std::chrono::milliseconds kSplashShown{2000};
    // What the program itself uses.
    static TOptions ProgramOptions(QStringList arguments);

    explicit TStartSequence(TOptions options);
    ~TStartSequence();
    TStartSequence(const TStartSequence&) = delete;
    TStartSequence& operator=(const TStartSequence&) = delete;

    // Runs the steps up to the main window shown. Answers the exit code when
    // the program ends there: 0 when the user declined or quit, 1 when it
    // cannot start, after one message naming the file and the cause.
    std::optional<int> Start();
    // Start, then the event loop until the main window closes, then the end.
    int Run();
    // After the loop: staged files are applied and a requested restart made.
    void Shutdown();

    std::function<void(const QString& step)> OnStep;

    TFrmMain* Main() const { return main_.get(); }
    TFrmSplash* Splash() const { return splash_.get(); }
    const QString& Title() const { return title_; }
    // Runs from the splash's showing without buttons for splashShown; the
    // main window waits for it.
    QTimer& SplashHold() { return splashHold_; }

private:
    void Step(const QString& name) const;
    int Fail(const QString& text) const;
    std::optional<int> Steps();
    // SIGTERM or SIGHUP: the main window ends without questions; before it
    // runs, the start ends as the user declining it would.
    void Quit();

    TOptions options_;
    QString title_;
    bool settings_ = false;
    bool terminate_ = false;
    bool quitRequested_ = false;
    bool running_ = false;
    QTimer splashHold_;
    std::unique_ptr<TFrmSplash> splash_;
    std::unique_ptr<TFrmMain> main_;
    std::unique_ptr<ISymbolDatabase> database_;
    std::unique_ptr<TFrmShapInfo> shapInfo_;
};

} // namespace zor::app
