#pragma once

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace zor::vecdraft {
class IVecdraft;
} // namespace zor::vecdraft

namespace zor::app {
class TDrawingHost;
class TFrmMain;
} // namespace zor::app

namespace zor::app::walk {

class TWalkSeams;
struct TWalkDrawing;
struct TWalkEvents;
struct TWalkStep;

// What the walk checks of the program: after every step, that a cancelled
// dialog left the drawings as they were and that a command did something or
// said why not; now and then and at the end, each whole drawing: Undo back to
// where its history starts gives the bytes it had there, it saves and reads
// back to the same bytes, and its parts lists list exactly its parts.
class TWalkChecks {
public:
    TWalkChecks(std::filesystem::path scratch, TWalkSeams& seams);
    ~TWalkChecks();

    struct TBefore {
        std::map<const QWidget*, QByteArray> bytes; // by each drawing's view
        QString state;
    };
    void Started(TFrmMain& main);
    TBefore Before(TFrmMain& main);
    // The fault the step showed, or empty.
    QString After(TFrmMain& main, const TBefore& before, const TWalkStep& step, const TWalkEvents& events);
    QString Whole(TFrmMain& main);

private:
    struct TStart {
        QPointer<QWidget> view;
        QByteArray bytes;
    };
    // What the user sees besides the drawings' bytes.
    QString State(TFrmMain& main) const;
    // Notes where each drawing's undo history starts now.
    void FollowHistories(TFrmMain& main);
    // Undo and Redo of the step's change to the drawing, from was to now;
    // changedInPlace: the drawing's history has a change made outside it.
    // A step that left the current drawing's bytes as they were made no
    // undo step: Undo takes back an earlier one, which shows.
    QString ProbeEmptyStep(TFrmMain& main, const TBefore& before);
    // The item mirrors, and the selection mirrored in a control of the
    // walk's own leaves the drawing's bytes as they are.
    bool OwnMirrorImage(TFrmMain& main, const QString& item);
    QString ProbeUndo(const TWalkDrawing& drawing, const QByteArray& was, const QByteArray& now, bool changedInPlace);
    // Undoes up to most steps, until enough holds for the bytes one left,
    // then redoes as many; the bytes after each Undo, in order.
    std::vector<QByteArray> UndoThenRedo(vecdraft::IVecdraft& control, int most,
                                         const std::function<bool(const QByteArray&)>& enough);
    // The first Undo puts a text being typed in as a step of its own, which
    // Redo brings back: so the probes' Undos would end the typing with the
    // text in, unlike the bytes they compare with. It goes in first.
    void CommitTyping(const TWalkDrawing& drawing);
    // The fault of a drawing that its Undo and Redo did not bring back to now.
    QString NotGivenBack(const TWalkDrawing& drawing, const QByteArray& now);
    QString SaveAndReopen(const QString& name, const QByteArray& bytes);
    // The bytes with their parts lists laid out again, as the first change
    // to a drawing does: a file from elsewhere may hold an older layout,
    // which Undo does not bring back.
    QByteArray LaidOutAfresh(const QByteArray& bytes);
    bool SameLaidOut(const QByteArray& a, const QByteArray& b);
    // The bytes read into a control of the walk's own and saved again.
    QByteArray Reopened(const QByteArray& bytes);
    // The bytes as a paint leaves them: painting puts the drawing's list in
    // its layers' order, which the file keeps.
    QByteArray PaintedAfresh(const QByteArray& bytes);

    std::filesystem::path scratch_;
    TWalkSeams& seams_;
    std::map<const QWidget*, TStart> starts_;
    // What each command left the program as, the last time it ran: run
    // again on that, it has nothing left to do.
    std::map<QString, QByteArray> leftAs_;
    // The command the last step ran, noted in leftAs_ before the next step.
    QString ranLast_;
    std::unique_ptr<QWidget> reopenContainer_;
    std::unique_ptr<TDrawingHost> reopen_;
};

} // namespace zor::app::walk
