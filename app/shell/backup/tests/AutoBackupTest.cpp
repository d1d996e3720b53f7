/*
 * Tests of the automatic backup. A backup is made by the timer in event-loop slices or in one go
 * by the step before a save, and each must end as a copy-save of the drawing with the drawing
 * still changed and its undo history kept. A write or read-back that fails is reported once, with
 * its reason. The failure branch keeps an E copy and a DXF, offers the last good backup and
 * restarts only when asked to. Each case shows a main window from the fixture and turns the event
 * loop with Until until the backup is no longer Busy.
 */
#include "BackupFixture.h"

#include "OutsideReader.h"
#include "ProcessStateScope.h"

#include <QPushButton>

#include <csignal>
#include <optional>
#include <sys/resource.h>

namespace zor::app::test {
namespace {

class AutoBackupTest : public BackupTest {
protected:
    // The first free slot is "Bak.zord" while no other program holds one, so this reads this run's
    // own backup.
    std::string Backup() const { return zor::test::FileText(Bak() / "Bak.zord"); }
};

TEST_F(AutoBackupTest, ABackupIsTheCopyReadBackAndLeavesTheDrawingsHistoryAlone) {
    const auto main = Shown();
    TFrmDrawCAD& window = *main->ActiveDrawingWindow();
    TAutoBackup& backup = *main->AutoBackup();
    // Each way must leave the same result, so the checks after way.run() are shared.
    const struct {
        const char* name;
        std::function<void()> run;
    } ways[] = {
        {"the timer, in slices",
         [&] {
             // The first slice starts the round trip and returns at once; the rest runs from the
             // event loop.
             backup.TimAutoBackTimer();
             EXPECT_TRUE(backup.Busy()) << "the first slice hands back to the event loop";
             Until([&] { return !backup.Busy(); });
         }},
        {"the step before a save, in one go", [&] { EXPECT_TRUE(backup.AutoBackupStep(window)); }},
        {"the step before saving a window that is not the active one",
         [&] {
             main->NewDrawingWindow();
             ASSERT_NE(main->ActiveDrawingWindow(), &window);
             EXPECT_TRUE(backup.AutoBackupStep(window));
         }},
    };
    // x goes 20, 30, 40 over the three ways, so each pass adds a socket at a new place and changes
    // the drawing again.
    double x = 10;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        AddSocket(window, x += 10);
        ASSERT_TRUE(IsChange(window));
        way.run();
        // The backup is only a copy, so the drawing's own changed flag must survive it.
        EXPECT_TRUE(IsChange(window)) << "closing must still ask to save";
        EXPECT_TRUE(CanUndo(window));
        EXPECT_EQ(Backup(), CopyBytes(window));
        // Nothing matching *temp* may stay once a backup has succeeded.
        EXPECT_EQ(BakFiles(QStringLiteral("*temp*")), QStringList());
        EXPECT_EQ(messages.texts, QStringList());
    }
}

TEST_F(AutoBackupTest, TheProofFailsWhenTheCopyCannotBeWrittenOrReadBack) {
    {
        SCOPED_TRACE("the disk is full and a good temporary file is left from before");
        const auto main = Shown();
        TFrmDrawCAD& window = *main->ActiveDrawingWindow();
        AddSocket(window);
        const std::string before = Backup();
        // The good temporary file from before must not count as proof: the round trip has to write
        // its own copy, and here it cannot.
        std::ofstream(Bak() / "Bak.temp.zord", std::ios::binary) << CopyBytes(window);
        bool proved = true;
        {
            const zor::test::FullDiskScope full;
            proved = main->AutoBackup()->CheckDrawingRoundTrip(window);
        }
        EXPECT_FALSE(proved);
        // A failed proof leaves the last good backup untouched.
        EXPECT_EQ(Backup(), before);
        EXPECT_TRUE(IsChange(window));
        CloseWithoutSaving(*main);
    }
    {
        SCOPED_TRACE("the copy does not read back: the failure branch, the backup kept");
        messages.texts.clear();
        const auto main = Shown();
        TFrmDrawCAD& window = *main->ActiveDrawingWindow();
        AddSocket(window);
        const std::string before = Backup();
        TAutoBackup& backup = *main->AutoBackup();
        // Only the first slice runs here, so the temporary file can be damaged before the
        // remaining slices read it back.
        backup.TimAutoBackTimer();
        // Damaged between the copy and its reading back.
        std::ofstream(Bak() / "Bak.temp.zord", std::ios::binary) << "not a drawing";
        Until([&] { return !backup.Busy(); });
        EXPECT_EQ(messages.texts.size(), 1) << "the failure message";
        // The chooser is shown exactly once, offering the last good backup.
        EXPECT_EQ(files.proposed.size(), 1) << "the last good backup offered";
        // Exactly one kept copy named E*.zord shows that the failure branch ran.
        EXPECT_EQ(BakFiles(QStringLiteral("E*.zord")).size(), 1);
        EXPECT_EQ(Backup(), before);
        EXPECT_EQ(BakFiles(QStringLiteral("*temp*")), QStringList());
        EXPECT_TRUE(IsChange(window));
        CloseWithoutSaving(*main);
    }
}

// Each reason is reported once, even though the timer runs twice and a save step follows. Nothing
// is offered, nothing is kept, and no restart happens. A normal save still works afterwards.
TEST_F(AutoBackupTest, ABackupThatCannotBeWrittenIsSaidOnceForEachReasonAndNothingUntrue) {
    const QString folder = QString::fromStdString(Bak().string());
    const struct {
        const char* name;
        bool fromTheStart; // else the folder goes once the program runs
        bool diskFull;
        QString reason;
    } cases[] = {
        {"a regular file in the backup folder's place", true, false, QStringLiteral("Cannot create the folder ") + folder},
        {"the backup folder taken away from a running program", false, false,
         QStringLiteral("Cannot write in the folder ") + folder},
        {"the disk full", false, true, QStringLiteral("Cannot write the file ") + folder + QStringLiteral("/E")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without a backup folder, so the slot is taken afresh.
        fs::remove_all(Bak());
        if (c.fromTheStart)
            std::ofstream(Bak()) << "a file";
        messages.texts.clear();
        files.proposed.clear();
        const auto main = Shown();
        TFrmDrawCAD& window = *main->ActiveDrawingWindow();
        AddSocket(window);
        // In the middle case the program already holds its slot when the folder is moved away and
        // a regular file is put in its place.
        if (!c.fromTheStart && !c.diskFull) {
            fs::rename(Bak(), Home() / "Bak gone");
            std::ofstream(Bak()) << "a file";
        }
        TAutoBackup& backup = *main->AutoBackup();
        const fs::path target = Home() / "still saved.zord";
        {
            // The full disk lasts only through the ticks and the save step; the save checked after
            // it has room.
            std::optional<zor::test::FullDiskScope> full;
            if (c.diskFull)
                full.emplace();
            // Two ticks show that a second failure for the same reason adds no message.
            for (int tick = 0; tick < 2; ++tick) {
                backup.TimAutoBackTimer();
                Until([&] { return !backup.Busy(); });
            }
            EXPECT_TRUE(main->AutoBackupStep(window)) << "a save goes on";
        }
        ASSERT_EQ(messages.texts.size(), 1) << messages.texts.join(u'\n').toStdString();
        EXPECT_TRUE(messages.texts[0].startsWith(QStringLiteral("The drawing cannot be backed up: ") + c.reason))
            << messages.texts[0].toStdString();
        EXPECT_EQ(files.proposed, QStringList()) << "nothing to offer";
        // No E copy is kept when the backup could not even be written.
        EXPECT_EQ(BakFiles(QStringLiteral("E*")), QStringList());
        EXPECT_EQ(shell.restarts, 0);
        EXPECT_TRUE(main->SaveDrawing(window, QString::fromStdString(target.string()), false));
        EXPECT_EQ(zor::test::FileText(target), CopyBytes(window));
        // The successful save adds nothing to the one message.
        EXPECT_EQ(messages.texts.size(), 1);
        CloseWithoutSaving(*main);
        // The moved folder is removed so the next case starts without it.
        fs::remove_all(Home() / "Bak gone");
    }
}

// The failure branch is started through the hidden "Button1". A restart is expected only when a
// copy is chosen and the save question is answered No. Any other answer leaves the window open and
// the restart flag unset.
TEST_F(AutoBackupTest, TheFailureBranchKeepsCopiesOffersTheBackupAndStartsAgain) {
    const fs::path named = Home() / "pump line.zord";
    const struct {
        const char* name;
        bool saved;
        bool choose;
        QMessageBox::StandardButton saveQuestion; // the answer when closing asks
        QString proposed;
    } cases[] = {
        {"an untitled drawing", false, true, QMessageBox::No, QStringLiteral("Circuit1_Bak.zord")},
        {"a saved drawing", true, true, QMessageBox::No, QStringLiteral("pump line_Bak.zord")},
        {"the chooser cancelled", false, false, QMessageBox::No, QStringLiteral("Circuit1_Bak.zord")},
        {"closing cancelled at the save question", false, true, QMessageBox::Cancel,
         QStringLiteral("Circuit1_Bak.zord")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Bak());
        // Clears an AutoBackError flag written by the case before.
        WriteVersion("");
        shell.restarts = 0;
        messages.texts.clear();
        const auto main = Shown();
        TFrmDrawCAD& window = *main->ActiveDrawingWindow();
        if (c.saved) {
            Check(window.Control().SaveToFile(Wide(named)));
            window.SetFileName(QString::fromStdString(named.string()));
        }
        AddSocket(window);
        const std::string lastGood = Backup();
        const fs::path chosen = folder_.Path() / "kept.zord";
        // The older text in the chosen file shows whether the branch replaced it: only when a copy
        // was chosen.
        std::ofstream(chosen) << "an older file of that name";
        files.proposed.clear();
        // An empty answer stands for the chooser being cancelled.
        files.answers = {c.choose ? QString::fromStdString(chosen.string()) : QString()};
        // Ok answers the failure message; the second answer is for the save question asked while
        // closing.
        messages.answers = {QMessageBox::Ok, c.saveQuestion};
        main->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
        const bool restarts = c.choose && c.saveQuestion == QMessageBox::No;

        // The offered name is the drawing's name, or "Circuit1" when untitled, plus "_Bak.zord",
        // in the backup folder: for example, "pump line.zord" gives "pump line_Bak.zord".
        EXPECT_EQ(files.proposed, QStringList{QString::fromStdString((Bak()).string()) + u'/' + c.proposed});
        EXPECT_EQ(BakFiles(QStringLiteral("E*.zord")).size(), 1);
        const QStringList dxf = BakFiles(QStringLiteral("E*.dxf"));
        ASSERT_EQ(dxf.size(), 1);
        // The DXF is checked only where the DXF checker is available; "entity " shows that the
        // drawing's elements were written.
        if (zor::test::HaveDXFChecker()) {
            const std::string checked = zor::test::CheckDXF((Bak() / dxf[0].toStdString()).string());
            EXPECT_NE(checked.find("errors 0"), std::string::npos) << checked;
            EXPECT_NE(checked.find("entity "), std::string::npos) << "the drawing's own elements: " << checked;
        }
        EXPECT_EQ(Backup(), lastGood) << "the backup is kept for the next start";
        EXPECT_EQ(zor::test::FileText(chosen), c.choose ? lastGood : "an older file of that name");
        // A chosen copy leads on to closing, which asks the save question; a cancelled chooser
        // stops after the failure message.
        EXPECT_EQ(messages.texts.size(), c.choose ? 2 : 1) << "the failure message, then the save question";
        // The flag in the version file is what makes the next start offer the backup.
        EXPECT_EQ(VersionText().find("AutoBackError=1") != std::string::npos, restarts);
        EXPECT_EQ(main->isVisible(), !restarts);
        EXPECT_EQ(shell.restarts, restarts ? 1 : 0);
        // After a restart the window has already closed itself.
        if (!restarts)
            CloseWithoutSaving(*main);
    }
}

// A save that goes through the backup step must not fail because its backup fails. It fails only
// when a copy is chosen, which ends the program instead.
TEST_F(AutoBackupTest, ASaveThatFailsItsBackupGoesOnUnlessTheProgramEnds) {
    const fs::path target = Home() / "saved.zord";
    const fs::path chosen = folder_.Path() / "kept.zord";
    const struct {
        const char* name;
        QString chosen;
        bool saved;
    } cases[] = {
        {"the chooser cancelled: the save goes on", QString(), true},
        {"a copy chosen: the program ends instead", QString::fromStdString(chosen.string()), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(target);
        shell.restarts = 0;
        const auto main = Shown();
        TFrmDrawCAD& window = *main->ActiveDrawingWindow();
        AddSocket(window);
        // A folder where the copy goes makes the proof fail.
        fs::create_directories(Bak() / "Bak.temp.zord" / "in the way");
        files.answers = {c.chosen};
        messages.answers = {QMessageBox::Ok, QMessageBox::No};
        // SaveDrawing answers false, and writes nothing, when the program is about to restart.
        EXPECT_EQ(main->SaveDrawing(window, QString::fromStdString(target.string()), false), c.saved);
        EXPECT_EQ(fs::exists(target), c.saved);
        EXPECT_EQ(shell.restarts, c.saved ? 0 : 1);
        // The obstacle is removed so the next case's proof meets it only by its own setup.
        fs::remove_all(Bak() / "Bak.temp.zord");
        if (c.saved)
            CloseWithoutSaving(*main);
    }
}

} // namespace
} // namespace zor::app::test
