#include "AutoBackup.h"
#include "ElementAccess.h"
#include "AutoSave.h"

#include "DxfLineTypes.h"

#include "BackupWorkspace.h"
#include "IDrawing.h"
#include "FileDialogs.h"
#include "Shell.h"

#include "language/LanguageStrings.h"
#include "language/MessageDlg.h"
#include "language/SafeFormat.h"
#include "settings/Version.h"
#include "skin/WideMessageDlg.h"

#include "com/Variant.h"
#include "com/WideString.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <array>
#include <csignal>

namespace zor::app {

namespace {

bool NonEmptyFile(const QString& path) {
    const QFileInfo file(path);
    return file.isFile() && file.size() > 0;
}

// Replaces target with a copy of source only once the whole copy is written.
void CopyOver(const QString& source, const QString& target) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw THostError("Cannot read " + source.toStdString() + ": " + in.errorString().toStdString());
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(in.readAll()) != in.size() || !out.commit())
        throw THostError("Cannot write " + target.toStdString() + ": " + out.errorString().toStdString());
}

// A crash test kills the program between the timer step's slices, which
// nothing outside can time: ZORDRAW_CRASH_TEST_STOP names where the first
// timer step stops itself with SIGSTOP, to be killed there. Read once.
int CrashTestStop() {
    static const std::array<const char*, 4> kPoints = {"before-copy", "after-copy", "after-read-back", "after-rename"};
    const QByteArray point = qgetenv("ZORDRAW_CRASH_TEST_STOP");
    for (std::size_t i = 0; i < kPoints.size(); ++i)
        if (point == kPoints[i])
            return static_cast<int>(i);
    return -1;
}

} // namespace

TAutoBackup::TAutoBackup(IBackupWorkspace& main, const std::filesystem::path& dataFolder, vecdraft::IVecdraft& reader)
    : main_(main), dataFolder_(dataFolder), reader_(reader), slot_(dataFolder / "Bak") {
    timer_.setObjectName(QStringLiteral("TimAutoBack"));
    connect(&timer_, &QTimer::timeout, this, [this] { TimAutoBackTimer(); });
    // The reader is never shown: painting what it reads back would cost
    // more than the reading, on the event loop.
    reader_.BeginUpdate();
    crashTestStop_ = CrashTestStop();
}

void TAutoBackup::StopForCrashTest(int slice) const {
    if (slice == crashTestStop_)
        std::raise(SIGSTOP);
}

QString TAutoBackup::RecoveryQuestion() const {
    const QString folder = QString::fromStdString(slot_.Folder().string());
    QString question = GMsg076 + QStringLiteral("\n\n") +
                       FormatLanguageText(ReadLanguageString(GLanguageName, LanguageKey::RecoveredKept),
                                          {folder, QString::number(TBackupSlot::kKeptRecovered)});
    const QStringList copies = slot_.RecoveredCopies();
    if (!copies.isEmpty())
        question += QStringLiteral("\n\n") + ReadLanguageString(GLanguageName, LanguageKey::RecoveredCopies);
    for (const QString& copy : copies)
        question += u'\n' + QFileInfo(copy).fileName();
    return question;
}

void TAutoBackup::OfferRecovery() {
    TVersion version(dataFolder_);
    const bool flagged = version.GetAutoBackError();
    QStringList unkept;
    for (const QString& backup : slot_.LeftBehind()) {
        const int answer =
            LangMessageDlgFramed(RecoveryQuestion(), GMsgInformation, TMsgDlgType::mtInformation, {}, mbOK | mbCancel);
        // Put aside either way: an opened drawing needs it until it is saved,
        // and our own slot is written anew at once.
        const QString kept = slot_.KeepAsRecovered(backup);
        if (kept.isEmpty())
            unkept << backup;
        if (answer == mrOk)
            OpenRecovered(kept.isEmpty() ? backup : kept, kept);
    }
    slot_.TrimRecovered();
    // A copy that could not be put aside is the only one there is: our own
    // backups go elsewhere, and it is offered again at the next start.
    const QString own = QFileInfo(slot_.BackupPath()).fileName();
    if (std::ranges::any_of(unkept, [&](const QString& left) { return QFileInfo(left).fileName() == own; }))
        slot_.MoveOn();
    if (!unkept.isEmpty())
        LangMessageDlg(LanguageMessage(LanguageKey::BackupNotKeptAside, {unkept.join(QStringLiteral(", "))}),
                       GMainTitle, TMsgDlgType::mtWarning, {}, mbOK);
    if (flagged)
        Guarded([&] { version.SetAutoBackError(false); });
}

void TAutoBackup::OpenRecovered(const QString& file, const QString& kept) {
    IDrawing* window = nullptr;
    const bool opened = Guarded([&] {
        window = main_.NewDrawing();
        // Untitled, so that Save asks for a name instead of writing into the backup.
        Check(window->Control().LoadFromFile(Wide(file)));
        window->Recovered(kept);
    });
    if (!opened && window)
        main_.DropDrawing(*window);
}

void TAutoBackup::Warn(const QString& cause, const QString& reason) {
    const QString key = reason.isEmpty() ? cause : reason;
    if (warned_.contains(key))
        return;
    warned_.insert(key);
    LangMessageDlg(FormatLanguageText(ReadLanguageString(GLanguageName, LanguageKey::BackupFailed), {cause}),
                   GMainTitle, TMsgDlgType::mtWarning, {}, mbOK);
}

bool TAutoBackup::DrawingsFault() {
    const QString problem = slot_.Held() ? slot_.FolderProblem() : slot_.Problem();
    if (problem.isEmpty())
        return true;
    Warn(problem);
    return false;
}

void TAutoBackup::StartAutoBackup() {
    const TVersion version(dataFolder_);
    SetUpTimer(timer_, version.GetAutoBack(), version.GetTimeInv());
    if (slot_.Held())
        WriteBackup();
    else
        Warn(slot_.Problem());
    // A step of minutes is too long to wait for in a test.
    if (crashTestStop_ >= 0)
        QTimer::singleShot(2000, this, [this] { TimAutoBackTimer(); });
}

bool TAutoBackup::WriteBackup() {
    IDrawing* window = main_.ActiveDrawing();
    if (!window || !slot_.Held())
        return false;
    try {
        Check(window->Control().SaveCopyToFile(Wide(slot_.BackupPath())));
        return true;
    } catch (const THostError& error) {
        const QString problem = slot_.FolderProblem();
        Warn(problem.isEmpty() ? QString::fromUtf8(error.what()) : problem);
        return false;
    }
}

bool TAutoBackup::WriteTemporary(vecdraft::IVecdraft& control) {
    const QString temporary = slot_.TemporaryPath();
    // Whatever an earlier run left there must not pass for this copy.
    QFile::remove(temporary);
    return slot_.Held() && control.SaveCopyToFile(Wide(temporary)) == com::S_OK && NonEmptyFile(temporary);
}

bool TAutoBackup::ReadBack() {
    const QString temporary = slot_.TemporaryPath();
    // A missing file would read as nothing at all and pass.
    return NonEmptyFile(temporary) && reader_.LoadFromFile(Wide(temporary)) == com::S_OK;
}

bool TAutoBackup::Commit() {
    // The backup becomes exactly the bytes that were read back.
    const QByteArray from = QFile::encodeName(slot_.TemporaryPath());
    const QByteArray to = QFile::encodeName(slot_.BackupPath());
    return std::rename(from.constData(), to.constData()) == 0;
}

void TAutoBackup::Discard() {
    QFile::remove(slot_.TemporaryPath());
}

bool TAutoBackup::CheckDrawingRoundTrip(IDrawing& window) {
    return WriteTemporary(window.Control()) && ReadBack();
}

bool TAutoBackup::AutoBackupStep(IDrawing& window) {
    // The failure branch closes every window, whose saves come back here.
    if (ending_)
        return true;
    // A timer step waiting between its slices shares the temporary file.
    ++generation_;
    slicing_ = false;
    if (CheckDrawingRoundTrip(window) && Commit())
        return true;
    Discard();
    return !DrawingsFault() || FailureBranch(window);
}

void TAutoBackup::TimAutoBackTimer() {
    if (slicing_ || ending_)
        return;
    IDrawing* window = main_.ActiveDrawing();
    if (!window)
        return;
    slicing_ = true;
    slicedWindow_ = dynamic_cast<QObject*>(window);
    slicedDrawing_ = window;
    RunSlice(++generation_, 0);
}

void TAutoBackup::RunSlice(int generation, int slice) {
    if (generation != generation_ || !slicing_)
        return;
    bool done = false;
    bool ok = true;
    StopForCrashTest(slice);
    switch (slice) {
    case 0:
        ok = slicedWindow_ && WriteTemporary(slicedDrawing_->Control());
        break;
    case 1:
        ok = ReadBack();
        break;
    default:
        ok = Commit();
        done = true;
        break;
    }
    if (ok && !done) {
        QTimer::singleShot(0, this, [this, generation, slice] { RunSlice(generation, slice + 1); });
        return;
    }
    slicing_ = false;
    if (ok) {
        StopForCrashTest(slice + 1);
        return;
    }
    Discard();
    // A window closed meanwhile took its drawing with it: nothing to keep.
    if (slicedWindow_ && DrawingsFault())
        FailureBranch(*slicedDrawing_);
}

bool TAutoBackup::FailureBranch(IDrawing& window) {
    if (ending_)
        return true;
    const QString name =
        window.FileName().isEmpty() ? QStringLiteral("Circuit1") : QFileInfo(window.FileName()).completeBaseName();
    const QDir bak(QString::fromStdString(slot_.Folder().string()));
    vecdraft::IVecdraft& control = window.Control();
    const QString drawingCopy = bak.filePath(QStringLiteral("E") + BackupTimeStamp() + QStringLiteral(".zord"));
    // The drawing cannot be written at all: the warning names the file, and
    // nothing else is tried. Its reason is said once, whatever the time in
    // the copy's name.
    try {
        Check(control.SaveCopyToFile(Wide(drawingCopy)));
    } catch (const THostError& error) {
        const QString text = QString::fromUtf8(error.what());
        Warn(text, QString(text).replace(drawingCopy, bak.filePath(QStringLiteral("E.zord"))));
        return true;
    }
    // Only now is it true that a copy was written.
    LangMessageDlg(GMsg075, GMsgInformation, TMsgDlgType::mtInformation, {}, mbOK);
    control.SelectAll();
    com::Variant lineTypes = DxfLineTypesVariant(DefaultDxfLineTypeNames());
    control.ExportDXF(Wide(bak.filePath(QStringLiteral("E") + BackupTimeStamp() + QStringLiteral(".dxf"))), &lineTypes);

    const QString chosen = FileDialogs().SaveFileName(&main_.Window(), LanguageMessage(LanguageKey::DrawingFileFilter, {}),
                                                       QStringLiteral("zord"), bak.filePath(name + QStringLiteral("_Bak.zord")));
    if (chosen.isEmpty())
        return true;
    if (!Guarded([&] { CopyOver(slot_.BackupPath(), chosen); }))
        return true;

    TVersion version(dataFolder_);
    if (!Guarded([&] { version.SetAutoBackError(true); }))
        return true;
    ending_ = true;
    timer_.stop();
    // Every window asks about its unsaved work; one refusal keeps the program running.
    if (!main_.Window().close()) {
        ending_ = false;
        Guarded([&] { version.SetAutoBackError(false); });
        return true;
    }
    Shell().RestartThis();
    return false;
}

void TAutoBackup::Finish(bool keepBackup) {
    timer_.stop();
    ++generation_;
    slicing_ = false;
    slot_.Finish(ending_ || keepBackup);
}

} // namespace zor::app
