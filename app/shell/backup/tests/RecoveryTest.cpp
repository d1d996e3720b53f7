/*
 * Tests of recovery at start. A backup left behind by a run that ended badly is offered once, in
 * the program's dialog frame, and put aside as a "Recovered <time>.zord" copy. That copy is kept
 * until its drawing is saved or closed without keeping its changes, and only the newest ten stay.
 * Running programs' slots, links in place of lock files, and the half-written files of a killed
 * program are covered too. Most cases place a Bak.zord before Shown and script the message
 * answers.
 */
#include "BackupFixture.h"

#include "skin/FormShell.h"
#include "skin/SkinButton.h"

#include <QDateTime>
#include <QMdiArea>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <iterator>

namespace zor::app::test {
namespace {

class RecoveryTest : public BackupTest {
protected:
    // The bytes of a saved drawing with two elements.
    std::string TwoElements() {
        // A separate program run makes the drawing's bytes, so the run under test starts without
        // it.
        const auto main = Shown();
        TFrmDrawCAD& window = *main->ActiveDrawingWindow();
        AddSocket(window, 10);
        AddSocket(window, 30);
        const std::string bytes = CopyBytes(window);
        CloseWithoutSaving(*main);
        return bytes;
    }
};

// A left-behind backup is offered whether the failure branch set the flag or the program was
// killed, and is always kept as a Recovered copy. Opening it adds a second window; a backup that
// is not a drawing adds a second message and no window.
TEST_F(RecoveryTest, ABackupLeftBehindIsOfferedOnceAndNeverLost) {
    const std::string drawing = TwoElements();
    const struct {
        const char* name;
        std::string left;
        bool flag;
        QMessageBox::StandardButton answer;
        int windows;
        int messages;
        bool keptAfterClose; // closed without saving, an opened drawing lets go of its copy
    } cases[] = {
        {"after the failure branch, opened", drawing, true, QMessageBox::Ok, 2, 1, false},
        {"after the failure branch, declined", drawing, true, QMessageBox::Cancel, 1, 1, true},
        {"the program was killed, opened", drawing, false, QMessageBox::Ok, 2, 1, false},
        {"a backup that is not a drawing", "not a drawing", false, QMessageBox::Ok, 1, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Bak());
        fs::create_directories(Bak());
        // Written in binary so the bytes compare exactly with CopyBytes.
        std::ofstream(Bak() / "Bak.zord", std::ios::binary) << c.left;
        WriteVersion(c.flag ? "AutoBackError=1\r\n" : "");
        messages.texts.clear();
        messages.answers = {c.answer};
        const auto main = Shown();
        EXPECT_EQ(messages.texts.size(), c.messages);
        // The flag is cleared once asked, so a later start does not ask again.
        EXPECT_EQ(VersionText().find("AutoBackError=1"), std::string::npos) << "asked once";
        ASSERT_EQ(main->DrawingWindows().size(), c.windows);
        TFrmDrawCAD& active = *main->ActiveDrawingWindow();
        if (c.windows == 2) {
            EXPECT_EQ(Elements(active.Control()), 2);
            // A recovered drawing has no file name, so Save has to ask for one.
            EXPECT_EQ(active.FileName(), QString()) << "Save asks for a name";
        }
        const QStringList recovered = BakFiles(QStringLiteral("Recovered *.zord"));
        ASSERT_EQ(recovered.size(), 1);
        // The Recovered copy holds exactly the bytes that were left behind.
        EXPECT_EQ(zor::test::FileText(Bak() / recovered[0].toStdString()), c.left);
        // The backup now is this program's own, of the active drawing.
        EXPECT_EQ(zor::test::FileText(Bak() / "Bak.zord"), CopyBytes(active));
        CloseWithoutSaving(*main);
        // A normal end removes this run's backup.
        EXPECT_FALSE(fs::exists(Bak() / "Bak.zord"));
        // The Recovered copy goes only when its drawing was opened and then closed without saving;
        // a declined offer or a failed open keeps it.
        EXPECT_EQ(BakFiles(QStringLiteral("Recovered *.zord")).size(), c.keptAfterClose ? 1 : 0);
    }
}

// Without its language file the program still asks a whole question.
TEST_F(RecoveryTest, TheOfferAsksInEnglishWhenTheLanguageFileIsMissing) {
    const std::string drawing = TwoElements();
    const fs::path empty = Home() / "NoLanguage";
    fs::create_directories(empty);
    // Points the program at an empty language folder, so no language file can load.
    const TLanguageFolderScope languages(empty);
    std::ofstream(Bak() / "Bak.zord", std::ios::binary) << drawing;
    messages.texts.clear();
    messages.answers = {QMessageBox::Cancel};
    const auto main = Shown();
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].startsWith(QStringLiteral("The program did not end normally last time.")))
        << messages.texts[0].toStdString();
    EXPECT_TRUE(messages.texts[0].contains(QStringLiteral("is kept in"))) << messages.texts[0].toStdString();
    CloseWithoutSaving(*main);
}

// Shows the question as the program would and closes it by its frame's
// close glyph, noting what frame held it.
class TClosedByItsFrame final : public IMessageBoxRunner {
public:
    // The frame must be a TfrmShell; without one the question is not run and null counts as no
    // button.
    QAbstractButton* Run(QMessageBox& box) override {
        auto* frame = dynamic_cast<TfrmShell*>(box.window());
        framed = frame && frame->windowFlags().testFlag(Qt::FramelessWindowHint);
        if (!frame)
            return nullptr;
        // The zero-delay timer puts the click inside frame->exec()'s own loop, which must be
        // running for the close glyph to act.
        QTimer::singleShot(0, frame, [frame, this] {
            closeShown = frame->CloseButton()->isVisible();
            QTest::mouseClick(frame->CloseButton(), Qt::LeftButton);
        });
        frame->exec();
        // Closing by the glyph clicks no button, so this comes back as a decline.
        return box.clickedButton();
    }

    bool framed = false;
    bool closeShown = false;
};

// Asked before the main window shows, the question came in the window
// system's frame of a main window, with minimise and maximise buttons; it is
// in the program's dialog frame, whose close glyph declines as Cancel does.
TEST_F(RecoveryTest, TheQuestionIsADialogClosedOnlyByItsCloseGlyphAsCancel) {
    const std::string drawing = TwoElements();
    std::ofstream(Bak() / "Bak.zord", std::ios::binary) << drawing;
    TClosedByItsFrame closer;
    {
        const TMessageBoxRunnerScope scope(closer);
        const auto main = Shown();
        EXPECT_TRUE(closer.framed) << "in the window system's frame";
        EXPECT_TRUE(closer.closeShown);
        // A single window shows the backup was not opened.
        EXPECT_EQ(main->DrawingWindows().size(), 1) << "closing opened the backup";
        CloseWithoutSaving(*main);
    }
    const QStringList recovered = BakFiles(QStringLiteral("Recovered *.zord"));
    ASSERT_EQ(recovered.size(), 1) << "kept as Cancel keeps it";
    EXPECT_TRUE(zor::test::FileText(Bak() / recovered[0].toStdString()) == drawing);
}

// The recovered window counts as changed, so closing it asks. Its Recovered copy survives a
// refused close and another drawing's backup, and goes once the drawing is saved or closed without
// keeping its changes.
TEST_F(RecoveryTest, ARecoveredDrawingCountsAsChangedAndKeepsItsBackupUntilSavedOrNotKept) {
    const std::string drawing = TwoElements();
    const fs::path saved = Home() / "recovered.zord";
    const struct {
        const char* name;
        bool save; // or close, not keeping the changes
    } cases[] = {
        {"saved", true},
        {"closed, its changes not kept", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Bak());
        fs::create_directories(Bak());
        std::ofstream(Bak() / "Bak.zord", std::ios::binary) << drawing;
        messages.texts.clear();
        messages.answers = {QMessageBox::Ok};
        const auto main = Shown();
        ASSERT_EQ(main->DrawingWindows().size(), 2);
        // QPointer turns null if the window is deleted, which the ASSERT_TRUE after close checks.
        QPointer<TFrmDrawCAD> recovered = main->ActiveDrawingWindow();
        EXPECT_TRUE(recovered->IsChanged());

        // Closing asks, and a refusal keeps the window; another drawing's
        // backup ticks meanwhile.
        messages.answers = {QMessageBox::Cancel};
        // Cancel at the save question refuses the close.
        EXPECT_FALSE(recovered->close());
        ASSERT_TRUE(recovered);
        EXPECT_EQ(messages.texts.size(), 2) << "the save question";
        // The new drawing becomes active, so the next backup overwrites Bak.zord with it.
        ASSERT_NE(main->NewDrawingWindow(), recovered.data());
        main->AutoBackup()->TimAutoBackTimer();
        Until([&] { return !main->AutoBackup()->Busy(); });
        EXPECT_NE(zor::test::FileText(Bak() / "Bak.zord"), drawing) << "the other drawing's backup";
        const QStringList kept = BakFiles(QStringLiteral("Recovered *.zord"));
        ASSERT_EQ(kept.size(), 1);
        // The Recovered copy is separate from Bak.zord, so it still holds the recovered bytes.
        EXPECT_EQ(zor::test::FileText(Bak() / kept[0].toStdString()), drawing);

        messages.texts.clear();
        if (c.save) {
            EXPECT_TRUE(main->SaveDrawing(*recovered, QString::fromStdString(saved.string()), false));
            EXPECT_FALSE(recovered->IsChanged());
            EXPECT_EQ(zor::test::FileText(saved), CopyBytes(*recovered));
        } else {
            messages.answers = {QMessageBox::No};
            EXPECT_TRUE(recovered->close());
        }
        EXPECT_EQ(messages.texts.size(), c.save ? 0 : 1) << "the save question";
        // Saving or declining the changes lets the Recovered copy go.
        EXPECT_EQ(BakFiles(QStringLiteral("Recovered *.zord")), QStringList());
        messages.texts.clear();
        CloseWithoutSaving(*main);
        // The recovered window is already gone, so the final close asks nothing.
        EXPECT_EQ(messages.texts, QStringList()) << "nothing left to ask";
    }
}

// Eleven Recovered copies plus the new one made from Bak.zord make twelve; keeping the newest ten
// removes the two oldest. The question is asked before the trim, so it names all eleven.
TEST_F(RecoveryTest, TheQuestionListsTheRecoveredCopiesOfWhichTheNewestTenStay) {
    fs::create_directories(Bak());
    // Eleven copies of earlier ends, an hour apart, the oldest first.
    QStringList earlier;
    const auto now = fs::file_time_type::clock::now();
    for (int i = 0; i < 11; ++i) {
        // Names run "Recovered 2020-01-01 100000.zord" to "... 200000.zord" as i goes 0 to 10.
        const QString name = QStringLiteral("Recovered 2020-01-01 %1.zord").arg(100000 + i * 10000);
        std::ofstream(Bak() / name.toStdString()) << i;
        // i = 0 is 24 hours old and i = 10 is 14, so the names' order matches their ages.
        fs::last_write_time(Bak() / name.toStdString(), now - std::chrono::hours(24 - i));
        earlier << name;
    }
    std::ofstream(Bak() / "Bak.zord") << "not a drawing either";
    messages.answers = {QMessageBox::Cancel};
    const auto main = Shown();
    ASSERT_EQ(messages.texts.size(), 1);
    const QString& question = messages.texts[0];
    EXPECT_TRUE(question.startsWith(GMsg076));
    EXPECT_TRUE(question.contains(QString::fromStdString(Bak().string()))) << question.toStdString();
    // "newest 10" is kKeptRecovered as the question states it.
    EXPECT_TRUE(question.contains(QStringLiteral("newest 10"))) << question.toStdString();
    for (const QString& name : earlier)
        EXPECT_TRUE(question.contains(name)) << name.toStdString();

    QStringList kept = BakFiles(QStringLiteral("Recovered *.zord"));
    EXPECT_EQ(kept.size(), 10);
    // Removing the nine earlier copies that should stay leaves only the copy made at this start.
    for (const QString& name : earlier.mid(2))
        kept.removeOne(name);
    ASSERT_EQ(kept.size(), 1) << "the two oldest went";
    EXPECT_EQ(zor::test::FileText(Bak() / kept[0].toStdString()), "not a drawing either");
    CloseWithoutSaving(*main);
}

// Answers the recovery question, but first puts a file in the way of every
// name a recovered copy could take in the next half minute (a loaded
// sanitizer run may take seconds to get there), so the copy cannot be put aside.
class TNamesInTheWay final : public IMessageBoxRunner {
public:
    // Wraps the scripted answers so that the blocking files are made at the moment the recovery
    // question is asked.
    TNamesInTheWay(TScriptedMessages& answers, fs::path bak) : answers_(answers), bak_(std::move(bak)) {}

    QAbstractButton* Run(QMessageBox& box) override {
        // Only the recovery question, which starts with GMsg076, gets the files; other boxes are
        // just answered.
        if (box.text().startsWith(GMsg076))
            for (int second = 0; second < 30; ++second)
                for (int n = 1; n <= 64; ++n) {
                    // The stamp uses the "yyyy-MM-dd HHmmss" form of BackupTimeStamp, for each of
                    // the next 30 seconds.
                    const QString stamp = QDateTime::currentDateTime().addSecs(second).toString(u"yyyy-MM-dd HHmmss");
                    // n = 1 is the bare name and 2 to 64 add " (n)", giving 64 names per second
                    // and 1,920 files in all.
                    const QString name = QStringLiteral("Recovered ") + stamp +
                                         (n == 1 ? QString() : QStringLiteral(" (%1)").arg(n)) + QStringLiteral(".zord");
                    std::ofstream(bak_ / name.toStdString());
                }
        return answers_.Run(box);
    }

private:
    TScriptedMessages& answers_;
    fs::path bak_;
};

// When no Recovered name is free, the left-behind backup is neither overwritten nor deleted, and
// the message about it is shown once. This run backs up to a slot of its own. After the blocking
// names are cleared, the next start offers the backup again and keeps it.
TEST_F(RecoveryTest, ABackupThatCannotBePutAsideIsNeitherOverwrittenNorDeleted) {
    const std::string drawing = TwoElements();
    const struct {
        const char* name;
        std::string left;
        QMessageBox::StandardButton answer;
    } cases[] = {
        {"declined", drawing, QMessageBox::Cancel},
        {"opened, but not a drawing", "not a drawing", QMessageBox::Ok},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Bak());
        fs::create_directories(Bak());
        std::ofstream(Bak() / "Bak.zord", std::ios::binary) << c.left;
        {
            TNamesInTheWay inTheWay(messages, Bak());
            const TMessageBoxRunnerScope scope(inTheWay);
            messages.texts.clear();
            messages.answers = {c.answer};
            const auto main = Shown();
            EXPECT_EQ(messages.texts.filter(QStringLiteral("Bak.zord")).size(), 1) << "said once";
            EXPECT_TRUE(zor::test::FileText(Bak() / "Bak.zord") == c.left) << "the left-behind copy changed";
            // This run's backups go to a slot of their own.
            EXPECT_TRUE(zor::test::FileText(Bak() / "Bak-2.zord") == CopyBytes(*main->ActiveDrawingWindow()));
            CloseWithoutSaving(*main);
        }
        EXPECT_TRUE(zor::test::FileText(Bak() / "Bak.zord") == c.left) << "the left-behind copy changed";
        // The normal end removes this run's own slot backup.
        EXPECT_FALSE(fs::exists(Bak() / "Bak-2.zord"));

        // With the names free again, the next start offers it and keeps it.
        for (const QString& name : BakFiles(QStringLiteral("Recovered *.zord")))
            fs::remove(Bak() / name.toStdString());
        messages.answers = {QMessageBox::Cancel};
        const auto main = Shown();
        // With the names free, the same bytes become a single Recovered copy.
        const QStringList recovered = BakFiles(QStringLiteral("Recovered *.zord"));
        ASSERT_EQ(recovered.size(), 1);
        EXPECT_TRUE(zor::test::FileText(Bak() / recovered[0].toStdString()) == c.left);
        CloseWithoutSaving(*main);
    }
}

TEST_F(RecoveryTest, ARunningProgramsBackupIsNeverTouched) {
    // A slot held in this process stands for another running program holding "Bak".
    const TBackupSlot running(Bak());
    ASSERT_TRUE(running.Held());
    std::ofstream(Bak() / "Bak.zord") << "the other program's drawing";
    const auto main = Shown();
    // A backup whose lock is held is not offered.
    EXPECT_EQ(messages.texts, QStringList());
    // The shown program takes the next slot, Bak-2.zord.
    EXPECT_EQ(main->AutoBackup()->Slot().BackupPath(), QString::fromStdString((Bak() / "Bak-2.zord").string()));
    EXPECT_TRUE(fs::exists(Bak() / "Bak-2.zord"));
    CloseWithoutSaving(*main);
    EXPECT_FALSE(fs::exists(Bak() / "Bak-2.zord"));
    // The other program's backup is left unchanged after this run ends.
    EXPECT_EQ(zor::test::FileText(Bak() / "Bak.zord"), "the other program's drawing");
}

// Two renames within the same second get different names, by the added number, and neither
// replaces the other.
TEST_F(RecoveryTest, RecoveredCopiesNeverReplaceOneAnother) {
    const TBackupSlot slot(Bak());
    QStringList kept;
    for (const char* text : {"first", "second"}) {
        std::ofstream(Bak() / "Bak-5.zord") << text;
        kept << slot.KeepAsRecovered(QString::fromStdString((Bak() / "Bak-5.zord").string()));
    }
    ASSERT_EQ(BakFiles(QStringLiteral("Recovered *.zord")).size(), 2);
    EXPECT_EQ(zor::test::FileText(kept[0].toStdString()), "first");
    EXPECT_EQ(zor::test::FileText(kept[1].toStdString()), "second");
}

// Lays out a backup folder as a damaged-input fixture gives it: two leading
// bytes (zero, not used here), then entries of a kind (2, a symbolic link),
// a name and the link's target, these two each after a one-byte length.
void LayOut(const fs::path& folder, const std::string& fixture) {
    // Fixtures are read from the damaged-input folder under ZOR_FIXTURES_DIR.
    std::ifstream in(std::string(ZOR_FIXTURES_DIR) + "/damaged/" + fixture, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_GE(bytes.size(), 2u) << fixture;
    std::size_t at = 2;
    // Reads a one-byte length and then that many bytes. Past the end the length counts as 0, and
    // substr stops at the end, so "at" can pass the size; ASSERT_LE catches that.
    const auto text = [&] {
        const std::size_t size = at < bytes.size() ? static_cast<unsigned char>(bytes[at++]) : 0;
        const std::string read = bytes.substr(std::min(at, bytes.size()), size);
        at += size;
        return read;
    };
    while (at < bytes.size()) {
        const int kind = static_cast<unsigned char>(bytes[at++]);
        const std::string name = text();
        const std::string target = text();
        ASSERT_EQ(kind, 2) << "only links are laid out";
        ASSERT_LE(at, bytes.size()) << fixture;
        // The target is stored as written, relative or not, and is not resolved here.
        fs::create_symlink(target, folder / name);
    }
}

TEST_F(RecoveryTest, ALinkInPlaceOfALockFileIsNeverFollowed) {
    fs::create_directories(Bak());
    fs::create_directories(Home() / "outside");
    LayOut(Bak(), "backup_slot/lock-link-creates-file-outside");
    // Another slot's lock, which looking for backups left behind tries.
    fs::create_symlink("../outside/other", Bak() / "Bak-3.lock");
    std::ofstream(Bak() / "Bak-3.zord") << "left behind";
    {
        const TBackupSlot slot(Bak());
        ASSERT_TRUE(slot.Held());
        // Bak.lock, which is still a link afterwards, is passed over, so this slot is Bak-2.
        EXPECT_EQ(slot.BackupPath(), QString::fromStdString((Bak() / "Bak-2.zord").string()));
        // Bak-3's backup is not listed, because its lock link is not followed.
        EXPECT_EQ(slot.LeftBehind(), QStringList());
    }
    // The "outside" folder must stay empty: no link was followed to make a file there.
    EXPECT_EQ(fs::directory_iterator(Home() / "outside"), fs::directory_iterator()) << "a file was made outside";
    EXPECT_TRUE(fs::is_symlink(Bak() / "Bak.lock"));
}

// The slot taken here is the first one, "Bak". Its temporary and ".tmp" files are removed, while
// its Bak.zord stays to be offered. Files of slot Bak-2 and Recovered copies are kept.
TEST_F(RecoveryTest, HalfWrittenFilesOfAKilledProgramGoItsBackupStays) {
    fs::create_directories(Bak());
    const char* gone[] = {"Bak.temp.zord", "Bak.zord.123.tmp", "Bak.temp.zord.456.tmp"};
    const char* kept[] = {"Bak.zord", "Bak-2.zord.789.tmp", "Bak-2.temp.zord", "Recovered 2026-01-01 120000.zord"};
    for (const char* name : gone)
        std::ofstream(Bak() / name) << "part";
    for (const char* name : kept)
        std::ofstream(Bak() / name) << "part";
    const TBackupSlot slot(Bak());
    for (const char* name : gone)
        EXPECT_FALSE(fs::exists(Bak() / name)) << name;
    for (const char* name : kept)
        EXPECT_TRUE(fs::exists(Bak() / name)) << name;
}

} // namespace
} // namespace zor::app::test
