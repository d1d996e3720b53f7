#include "BackupSlot.h"

#include "files/ShellFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace zor::app {

namespace {

// More slots than programs a user runs at once; past it nothing is backed up.
constexpr int kMaxSlots = 64;

QString PathText(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

QString ErrorText(int error) {
    return QString::fromStdString(std::error_code(error, std::generic_category()).message());
}

// A descriptor of the slot's lock file locked for us, or -1 with errno set,
// EWOULDBLOCK when another program holds it. A link in the lock file's place
// is refused: taking a slot never creates or locks a file elsewhere.
int LockSlot(const QString& lockFile) {
    const int fd = ::open(QFile::encodeName(lockFile).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    int result;
    while ((result = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (result != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

} // namespace

QString BackupTimeStamp() {
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HHmmss"));
}

TBackupSlot::TBackupSlot(std::filesystem::path folder) : folder_(std::move(folder)) {
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error) {
        problem_ = QStringLiteral("Cannot create the folder %1: %2").arg(PathText(folder_), ErrorText(error.value()));
        return;
    }
    Take(false);
}

void TBackupSlot::Take(bool withoutBackup) {
    problem_.clear();
    for (int slot = 1; slot <= kMaxSlots && lock_ < 0; ++slot) {
        if (slot == slot_ || (withoutBackup && QFileInfo::exists(SlotFile(slot, ".zord"))))
            continue;
        lock_ = LockSlot(SlotFile(slot, ".lock"));
        const int error = errno;
        if (lock_ >= 0)
            slot_ = slot;
        else if (error != EWOULDBLOCK && problem_.isEmpty())
            problem_ = QStringLiteral("Cannot open %1: %2").arg(SlotFile(slot, ".lock"), ErrorText(error));
    }
    if (!Held()) {
        // Names no backup, so nothing writes or removes one by mistake.
        slot_ = 0;
        if (problem_.isEmpty())
            problem_ = QStringLiteral("No backup slot in %1 is free").arg(PathText(folder_));
        return;
    }
    problem_.clear();
    // What a program of this slot was writing when it was killed; its backup stays.
    const QDir bak(PathText(folder_));
    const QString base = QFileInfo(BackupPath()).completeBaseName();
    for (const QString& file : bak.entryList({base + QStringLiteral(".zord.*.tmp"), base + QStringLiteral(".temp.zord"),
                                              base + QStringLiteral(".temp.zord.*.tmp")},
                                             QDir::Files))
        QFile::remove(bak.filePath(file));
}

bool TBackupSlot::MoveOn() {
    const int left = lock_;
    lock_ = -1;
    Take(true);
    // Unlocked, the backup left here is offered again at the next start.
    if (left >= 0)
        ::close(left);
    return Held();
}

TBackupSlot::~TBackupSlot() {
    if (lock_ >= 0)
        ::close(lock_);
}

QString TBackupSlot::SlotFile(int slot, const char* extension) const {
    const QString base = slot == 1 ? QStringLiteral("Bak") : QStringLiteral("Bak-%1").arg(slot);
    return PathText(folder_ / (base + QLatin1StringView(extension)).toStdString());
}

QString TBackupSlot::FolderProblem() const {
    QByteArray probe = QFile::encodeName(PathText(folder_ / "probe.XXXXXX"));
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) {
        const int error = errno;
        return QStringLiteral("Cannot write in the folder %1: %2").arg(PathText(folder_), ErrorText(error));
    }
    ::close(fd);
    ::unlink(probe.constData());
    return {};
}

QString TBackupSlot::BackupPath() const {
    return SlotFile(slot_, ".zord");
}

QString TBackupSlot::TemporaryPath() const {
    // Named after the slot, so it is this program's own while the lock is held.
    return SlotFile(slot_, ".temp.zord");
}

QStringList TBackupSlot::LeftBehind() const {
    QStringList left;
    if (!Held())
        return left;
    static const QRegularExpression name(QStringLiteral("^Bak(?:-([0-9]+))?\\.zord$"));
    const QDir folder(PathText(folder_));
    for (const QString& file : folder.entryList({QStringLiteral("Bak*.zord")}, QDir::Files, QDir::Name)) {
        const QRegularExpressionMatch match = name.match(file);
        if (!match.hasMatch())
            continue;
        const int slot = match.captured(1).isEmpty() ? 1 : match.captured(1).toInt();
        if (slot < 1 || slot > kMaxSlots)
            continue;
        if (slot != slot_) {
            // Held only for the look: a program still running keeps its lock.
            const int fd = LockSlot(SlotFile(slot, ".lock"));
            if (fd < 0)
                continue;
            ::close(fd);
        }
        left << folder.filePath(file);
    }
    return left;
}

QString TBackupSlot::KeepAsRecovered(const QString& backup) const {
    return RenameAside(backup, QStringLiteral("Recovered ") + BackupTimeStamp(), QStringLiteral(".zord"), kMaxSlots);
}

QStringList TBackupSlot::RecoveredCopies() const {
    const QDir folder(PathText(folder_));
    QFileInfoList copies = folder.entryInfoList({QStringLiteral("Recovered *.zord")}, QDir::Files);
    // A copy keeps the time of the backup it was, which is when its drawing was last seen.
    std::ranges::sort(copies, [](const QFileInfo& a, const QFileInfo& b) {
        const QDateTime at = a.lastModified(), bt = b.lastModified();
        return at != bt ? at > bt : a.fileName() > b.fileName();
    });
    QStringList paths;
    for (const QFileInfo& copy : copies)
        paths << copy.filePath();
    return paths;
}

void TBackupSlot::TrimRecovered() const {
    const QStringList copies = RecoveredCopies();
    for (qsizetype i = kKeptRecovered; i < copies.size(); ++i)
        QFile::remove(copies[i]);
}

void TBackupSlot::Finish(bool keepBackup) {
    if (!Held())
        return;
    QFile::remove(TemporaryPath());
    if (!keepBackup)
        QFile::remove(BackupPath());
    ::close(lock_);
    lock_ = -1;
}

} // namespace zor::app
