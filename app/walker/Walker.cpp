/*
 * Runs one walk of a program and fills its report. Walk opens the crash log and builds a TWalk,
 * whose members share the options' folder, the random source and the answers. Run calls Step once
 * per index until a step fails or returns false. Each step either starts the program, or picks or
 * replays an action and runs it between checks_.Before and checks_.After. Qt's critical reports,
 * exceptions and internal error boxes become the walk's failure, and the report keeps only the
 * first. The whole-drawing check runs every checkEvery steps, after the last step, and once time
 * runs out.
 */
#include "Walker.h"

#include "WalkActions.h"
#include "WalkAnswers.h"
#include "WalkChecks.h"
#include "WalkCrashLog.h"
#include "WalkDrawings.h"
#include "WalkProgram.h"
#include "WalkRandom.h"
#include "WalkSeams.h"

#include "FrmMain.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <functional>

namespace zor::app::walk {

namespace fs = std::filesystem;

namespace {

// Qt's own reports of a fault it caught: an exception thrown through its
// event dispatch above all.
QStringList gQtProblems;
// The handler that was installed before ours: every message is still passed on to it, and the
// destructor puts it back.
QtMessageHandler gPreviousHandler = nullptr;

void OnQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // Critical and fatal messages are kept, and so is any message that mentions "exception" in any
    // case; all other messages are only passed on.
    if (type == QtCriticalMsg || type == QtFatalMsg || message.contains(QLatin1StringView("exception"), Qt::CaseInsensitive))
        gQtProblems << message;
    if (gPreviousHandler)
        gPreviousHandler(type, context, message);
}

class TQtMessages {
public:
    TQtMessages() {
        // Cleared before installing, so that reports left over from an earlier walk in the same
        // process do not count.
        gQtProblems.clear();
        gPreviousHandler = qInstallMessageHandler(OnQtMessage);
    }
    ~TQtMessages() { qInstallMessageHandler(gPreviousHandler); }
    TQtMessages(const TQtMessages&) = delete;
    TQtMessages& operator=(const TQtMessages&) = delete;
};

// An error box that speaks of the program's insides, not of what the user
// did or has: no ordinary action may show one.
bool IsInternalError(const QString& text) {
    static const char* const kInternal[] = {"List index out of bounds", "Unknown error"};
    return std::any_of(std::begin(kInternal), std::end(kInternal),
                       [&](const char* internal) { return text.contains(QLatin1StringView(internal)); });
}

// What the application does between two inputs: its posted events, the
// windows closed meanwhile, and the idle moment that updates the commands.
void Idle() {
    // Done twice, so that events posted while the first round runs, and the deletions they
    // schedule, are handled as well. processEvents alone does not run deleteLater's deletions when
    // no event loop is running, which is why DeferredDelete is sent explicitly.
    for (int i = 0; i < 2; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Emitted by hand because no event loop is waiting here to emit it. The dispatcher may be
    // null, in which case this is skipped.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        emit dispatcher->aboutToBlock();
}

class TWalk {
public:
    // Members are built in declaration order: random_ before answers_, which uses it; answers_
    // before seams_ and actions_; seams_ before checks_. Reordering the fields would hand these
    // constructors objects that are not yet built.
    explicit TWalk(const TWalkOptions& options)
        : options_(options),
          random_(options.seed),
          answers_(random_),
          seams_(answers_, options.folder / "documents"),
          program_(options.folder),
          actions_(answers_),
          checks_(options.folder / "scratch", seams_) {
        PlaceDocuments(seams_.Documents());
    }

    TWalkReport Run();

private:
    bool Step(int index);
    void Fail(const QString& why) {
        // Only the first failure is kept, so the report names the earliest fault and later
        // failures are dropped.
        if (report_.passed) {
            report_.passed = false;
            report_.failure = why;
        }
    }
    void Record(const TWalkStep& step) {
        const QString line = step.Line();
        report_.steps << line;
        // Push added this step's line to the crash log when the step began. This replaces it with
        // the final line, which now carries the answers the step used.
        crash_log::ReplaceLast(line.toStdString());
    }
    bool StartProgram(TWalkStep& step);
    // A check that met an error of the program reports it as the walk's fault.
    QString Checked(const std::function<QString()>& check) {
        try {
            return check();
        } catch (const std::exception& e) {
            return QStringLiteral("a check met an error: %1").arg(QString::fromUtf8(e.what()));
        }
    }

    // A reference, so the options must outlive the walk. Walk's caller holds them for the whole of
    // Run.
    const TWalkOptions& options_;
    TWalkRandom random_;
    TWalkAnswers answers_;
    TWalkSeams seams_;
    TWalkProgram program_;
    TWalkActions actions_;
    TWalkChecks checks_;
    TWalkReport report_;
};

TWalkReport TWalk::Run() {
    const TQtMessages messages;
    QElapsedTimer clock;
    clock.start();
    // With a script, its length sets the number of steps and options_.steps is ignored.
    const int steps = options_.script.empty() ? options_.steps : int(options_.script.size());
    for (int i = 0; i < steps && report_.passed; ++i) {
        if (!Step(i))
            break;
        // With seconds 0 a walk is never late. With seconds 30 it is late once more than 30000 ms
        // have passed, and that step is still checked before the loop breaks.
        const bool late = options_.seconds > 0 && clock.elapsed() > qint64(options_.seconds) * 1000;
        // With checkEvery 40 and 100 steps, the whole check runs after steps 40, 80 and 100. It is
        // skipped while the program is not running.
        if (program_.Running() && ((i + 1) % options_.checkEvery == 0 || i + 1 == steps || late))
            if (const QString fault = Checked([&] { return checks_.Whole(*program_.Main()); }); !fault.isEmpty())
                Fail(QStringLiteral("after step %1: %2").arg(i + 1).arg(fault));
        if (late)
            break;
    }
    // Events and answers left over from stopping are taken and thrown away.
    program_.Stop();
    seams_.TakeEvents();
    answers_.Take();
    report_.seconds = double(clock.elapsed()) / 1000.0;
    return report_;
}

bool TWalk::StartProgram(TWalkStep& step) {
    // Pushed before the start, so that a crash during the start leaves this line last in the crash
    // log.
    crash_log::Push(step.Line().toStdString());
    const bool started = program_.Start();
    Idle();
    // The answers used while starting are stored in the step, so that a script made from these
    // lines replays them.
    step.answers = answers_.Take();
    const TWalkEvents events = seams_.TakeEvents();
    report_.dialogs += int(events.dialogs.size());
    Record(step);
    // A program that cannot start would have the walk start it again at
    // every step, and pass having walked nothing.
    if (!started && !events.errors.isEmpty())
        Fail(QStringLiteral("the program did not start: %1").arg(events.errors.join(QStringLiteral(" / "))));
    if (started)
        if (const QString fault = Checked([&] {
                checks_.Started(*program_.Main());
                return QString();
            });
            !fault.isEmpty())
            Fail(QStringLiteral("at the start: %1").arg(fault));
    // Step ignores this value and returns report_.passed instead.
    return started;
}

bool TWalk::Step(int index) {
    TWalkStep step;
    const bool scripted = !options_.script.empty();
    if (scripted) {
        step = options_.script[static_cast<std::size_t>(index)];
        // The recorded answers are queued for replay and then cleared, so that Take refills them
        // with the answers actually used.
        answers_.Replay(step.answers);
        step.answers.clear();
    }
    if (!program_.Running() || step.verb == u"start") {
        // When the program is down, a scripted step that is not "start" is replaced by a start.
        // That scripted step is used up without being run.
        if (!scripted || step.verb != u"start")
            step = {QStringLiteral("start"), {}, {}};
        StartProgram(step);
        return report_.passed;
    }
    TFrmMain& main = *program_.Main();
    for (const QString& name : TWalkActions::ShownMenuItems(main))
        report_.shownItems.insert(name);
    if (!scripted)
        step = actions_.Pick(main, random_);
    // Pushed before the action, so that a crash leaves this step last in the crash log.
    crash_log::Push(step.Line().toStdString());
    QElapsedTimer took;
    took.start();
    TWalkChecks::TBefore before;
    if (const QString fault = Checked([&] {
            before = checks_.Before(main);
            return QString();
        });
        !fault.isEmpty()) {
        Fail(QStringLiteral("before step %1: %2").arg(index + 1).arg(fault));
        // Kept though it did not run: the walk's steps then count this one,
        // so a walk of as many steps, or their script, meets the fault again.
        Record(step);
        return false;
    }
    // Cleared so that only reports made during this step's action and idle count against it.
    gQtProblems.clear();
    bool ran = false;
    try {
        ran = actions_.Run(main, step);
        // Inside the try, so that exceptions thrown while the events are delivered are caught too.
        Idle();
    } catch (const std::exception& e) {
        Fail(QStringLiteral("step %1 let an exception out: %2").arg(index + 1).arg(QString::fromUtf8(e.what())));
    } catch (...) {
        Fail(QStringLiteral("step %1 let an unknown exception out").arg(index + 1));
    }
    step.answers = answers_.Take();
    const TWalkEvents events = seams_.TakeEvents();
    Record(step);
    if (!gQtProblems.isEmpty())
        Fail(QStringLiteral("step %1: Qt reported: %2").arg(index + 1).arg(gQtProblems.join(QStringLiteral(" / "))));
    // A scripted step that does not apply here is only reported on stderr; it does not fail the
    // walk.
    if (!ran && scripted)
        std::fprintf(stderr, "walk: step %d could not run here: %s\n", index + 1, qPrintable(step.Line()));
    // Only menu steps of one word that ran are counted as menu items run.
    if (step.verb == u"menu" && step.words.size() == 1 && ran)
        report_.menuItems.insert(step.Word(0));
    report_.dialogs += int(events.dialogs.size());
    for (const QString& error : events.errors) {
        std::fprintf(stderr, "walk: step %d showed the error: %s\n", index + 1, qPrintable(error));
        // Every error box is printed, but only the internal ones fail the walk.
        if (IsInternalError(error))
            Fail(QStringLiteral("step %1 showed the user an internal error: %2").arg(index + 1).arg(error));
    }
    if (qEnvironmentVariableIsSet("ZOR_WALK_TRACE") && program_.Running())
        for (const TWalkDrawing& drawing : Drawings(main))
            std::fprintf(stderr, "walk: after step %d (%lld ms): %s\n", index + 1, static_cast<long long>(took.elapsed()),
                         qPrintable(ViewState(drawing)));
    // After is skipped when the walk already failed, the program is gone or the action did not
    // run, since before may no longer describe the window.
    if (!report_.passed || !program_.Running() || !ran)
        return report_.passed;
    if (const QString fault = Checked([&] { return checks_.After(main, before, step, events); }); !fault.isEmpty())
        Fail(QStringLiteral("step %1 (%2): %3").arg(index + 1).arg(step.Line(), fault));
    // The checks may have undone and redone: the window catches up before the next step.
    Idle();
    return report_.passed;
}

} // namespace

QString TWalkReport::Text(const QString& program, std::uint64_t seed, int lastSteps) const {
    QString text = QStringLiteral("%1 walk with seed %2 failed: %3\n").arg(program).arg(seed).arg(failure);
    // The step count given for the repeat is every recorded line, including starts and a step kept
    // without running.
    text += QStringLiteral("repeat it with ZOR_WALK_SEED=%1 ZOR_WALK_STEPS=%2; the last steps:\n").arg(seed).arg(steps.size());
    for (qsizetype i = std::max<qsizetype>(0, steps.size() - lastSteps); i < steps.size(); ++i)
        text += QStringLiteral("  ") + steps[i] + u'\n';
    return text;
}

TWalkReport Walk(const TWalkOptions& options) {
    // Begun before TWalk is built, so that a crash while placing the documents is logged under
    // this walk.
    crash_log::Begin(QStringLiteral("%1 walk with seed %2 (ZOR_WALK_SEED=%2 repeats it)")
                         .arg(options.program)
                         .arg(options.seed)
                         .toStdString());
    TWalk walk(options);
    return walk.Run();
}

std::vector<TWalkStep> ParseScript(const QStringList& lines) {
    std::vector<TWalkStep> steps;
    for (const QString& line : lines)
        if (TWalkStep step = TWalkStep::Parse(line); !step.verb.isEmpty())
            steps.push_back(std::move(step));
    return steps;
}

} // namespace zor::app::walk
