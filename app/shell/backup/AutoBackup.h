#pragma once

#include "BackupSlot.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>

#include <filesystem>

namespace zor::vecdraft {
struct IVecdraft;
}

namespace zor::app {

class IBackupWorkspace;
class IDrawing;

// The backup of the active drawing. Before a copy becomes the backup it is
// read back into a hidden control, so the backup is always bytes that read
// as a drawing. Copies never touch the drawing's undo history or its change
// state. When the read-back fails, the program keeps what it can, offers the
// last good backup under a name of the user's choice and starts again.
class TAutoBackup : public QObject {
public:
    // reader is the hidden control that reads copies back; it must outlive us.
    // Its painting is held from now on.
    TAutoBackup(IBackupWorkspace& main, const std::filesystem::path& dataFolder, vecdraft::IVecdraft& reader);

    const TBackupSlot& Slot() const { return slot_; }
    QTimer& TimAutoBack() { return timer_; }

    // At start, before the first backup: each backup a program left behind
    // when it ended without closing is offered, with the recovered copies
    // kept so far. Either way it is kept as "Recovered <date-time>.zord"; OK
    // also opens it as an untitled, changed drawing, whose window lets go of
    // the copy once the drawing is saved or closed without saving.
    void OfferRecovery();
    // Sets up the timer from "AutoBack" and "TimeInv" and writes the first backup.
    void StartAutoBackup();
    // Copies the active drawing to the backup. False when it could not.
    bool WriteBackup();
    // Copies window's drawing to this program's temporary file and reads it
    // back; on success the temporary file is left for Commit.
    bool CheckDrawingRoundTrip(IDrawing& window);
    // The step before a save, in one go: the proof, then the backup or the
    // failure branch. False when the program is ending and the caller's save
    // must not go on.
    bool AutoBackupStep(IDrawing& window);
    // What the hidden "Test Error" button runs. Same answer as AutoBackupStep.
    bool FailureBranch(IDrawing& window);
    // The timer's step, in slices on the event loop (copy; read back;
    // rename), so a large drawing does not hold up input.
    void TimAutoBackTimer();
    bool Busy() const { return slicing_; }

    // At the main window's normal close: the backup goes, unless kept for
    // the next start (by the caller or the failure branch).
    void Finish(bool keepBackup = false);

private:
    bool WriteTemporary(vecdraft::IVecdraft& control);
    bool ReadBack();
    bool Commit();
    void Discard();
    void RunSlice(int generation, int slice);
    QString RecoveryQuestion() const;
    void OpenRecovered(const QString& file, const QString& kept);
    void StopForCrashTest(int slice) const;
    // Tells the user why backups fail, once for each reason (cause itself
    // unless given): a timer must not repeat it every few minutes.
    void Warn(const QString& cause, const QString& reason = {});
    // After a failed proof: false, with the warning, when the backup folder
    // cannot be written at all, which the failure branch cannot help.
    bool DrawingsFault();

    IBackupWorkspace& main_;
    std::filesystem::path dataFolder_;
    vecdraft::IVecdraft& reader_;
    TBackupSlot slot_;
    QTimer timer_;
    // The window of the drawing a timer step copies, and that drawing.
    QPointer<QObject> slicedWindow_;
    IDrawing* slicedDrawing_ = nullptr;
    bool slicing_ = false; // while a timer step waits between slices
    int generation_ = 0;
    bool ending_ = false;
    QSet<QString> warned_;
    // The slice before which the first timer step stops, for the crash test; -1 never.
    int crashTestStop_ = -1;
};

} // namespace zor::app
