#pragma once

#include <QString>
#include <QStringList>

#include <filesystem>

namespace zor::app {

// This program's own backup in the backup folder. Each running program holds
// a lock on the slot it took, so programs running at once never share a
// backup or a temporary file: the first takes "Bak.zord", the next
// "Bak-2.zord", and so on. A backup whose lock nobody holds was left by a
// program that ended without closing.
class TBackupSlot {
public:
    // Takes the first free slot in folder, creating the folder when missing,
    // and removes the half-written files a killed program of that slot left.
    // Without a usable folder no slot is held and Held() answers false.
    explicit TBackupSlot(std::filesystem::path folder);
    ~TBackupSlot();
    TBackupSlot(const TBackupSlot&) = delete;
    TBackupSlot& operator=(const TBackupSlot&) = delete;

    bool Held() const { return lock_ >= 0; }
    // Why no slot is held, naming the file or folder; empty while one is.
    const QString& Problem() const { return problem_; }
    // Why nothing can be written in the folder now; empty when a file can.
    QString FolderProblem() const;
    const std::filesystem::path& Folder() const { return folder_; }
    // The last good copy, and the scratch file the round trip writes first.
    QString BackupPath() const;
    QString TemporaryPath() const;

    // The backups, this program's own among them, that no running program
    // holds. Called before the first backup is written.
    QStringList LeftBehind() const;
    // Renames a backup to "Recovered <date-time>.zord" beside it, adding a
    // number when that name is taken; never replaces a file. Empty on failure.
    QString KeepAsRecovered(const QString& backup) const;
    // The recovered copies in the folder, newest first. Only the newest
    // kKeptRecovered stay: TrimRecovered removes the others.
    static constexpr int kKeptRecovered = 10;
    QStringList RecoveredCopies() const;
    void TrimRecovered() const;

    // Leaves this slot's backup where it is, for the next start to offer,
    // and takes a slot that has no backup. False when none is free.
    bool MoveOn();

    // At a normal end: the backup goes, unless kept for the next start.
    void Finish(bool keepBackup);

private:
    // The first free slot, skipping ours and, when asked, slots with a backup.
    void Take(bool withoutBackup);
    QString SlotFile(int slot, const char* extension) const;

    std::filesystem::path folder_;
    int slot_ = 0;
    int lock_ = -1;
    QString problem_;
};

// The local time as "YYYY-MM-DD HHNNSS", which names the files kept by the
// backup step.
QString BackupTimeStamp();

} // namespace zor::app
