/*
 * Tests of the timed auto-save. Only drawings that have a file name are saved, one per timer turn,
 * with later drawings handed to the event loop. A failed save shows on the status label rather
 * than in a message box. The undo history is kept, and leftover ".tmp" files beside the drawing
 * are removed. Interval settings in minutes are kept within limits. Settings are written with
 * WriteVersion before Shown, and each case ends with CloseWithoutSaving.
 */
#include "BackupFixture.h"

#include "MainFrame.h"

#include <QLabel>

namespace zor::app::test {
namespace {

class AutoSaveTest : public BackupTest {
protected:
    QString Label(TFrmMain& main) const {
        return main.Frame()->Label(QStringLiteral("LblAutoSave"))->text();
    }
};

TEST_F(AutoSaveTest, OnlyDrawingsWithANameAreSavedOneAWindowAtATime) {
    const struct {
        const char* name;
        bool on;
        QString label;
    } cases[] = {
        {"on", true, QStringLiteral("Auto save Open,Auto Save Interval=5 minutes")},
        {"off", false, QStringLiteral("Auto save Close")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.texts.clear();
        // The settings are read when the window starts, so they are written before Shown.
        WriteVersion(c.on ? "AutoSave=1\r\nAutoSaveInterval=5\r\n" : "AutoSave=0\r\n");
        const auto main = Shown();
        EXPECT_EQ(Label(*main), c.label);
        TFrmDrawCAD& untitled = *main->ActiveDrawingWindow();
        // Two drawings get names and one stays untitled; only the named ones may be saved.
        TFrmDrawCAD* named[] = {main->NewDrawingWindow(), main->NewDrawingWindow()};
        std::string before[2];
        for (int i = 0; i < 2; ++i) {
            const fs::path file = Home() / ("drawing " + std::to_string(i) + ".zord");
            Check(named[i]->Control().SaveToFile(Wide(file)));
            named[i]->SetFileName(QString::fromStdString(file.string()));
            before[i] = zor::test::FileText(file);
            AddSocket(*named[i]);
        }
        AddSocket(untitled);
        TAutoSave& saver = *main->AutoSaver();
        saver.TimAutoSaveTimer();
        // With auto-save on, the first turn saves one drawing and stays busy for the other.
        EXPECT_EQ(saver.Busy(), c.on) << "the second drawing waits for the next turn";
        Until([&] { return !saver.Busy(); });
        for (int i = 0; i < 2; ++i) {
            const std::string now = zor::test::FileText(named[i]->FileName().toStdString());
            EXPECT_EQ(now, c.on ? CopyBytes(*named[i]) : before[i]);
            EXPECT_EQ(IsChange(*named[i]), !c.on);
        }
        // The untitled drawing has nowhere to go, so it stays changed.
        EXPECT_TRUE(IsChange(untitled));
        EXPECT_EQ(messages.texts, QStringList());
        CloseWithoutSaving(*main);
    }
}

TEST_F(AutoSaveTest, AFailedSaveLeavesTheDrawingChangedAndShowsOnTheLabel) {
    WriteVersion("AutoSave=1\r\nAutoSaveInterval=5\r\n");
    const auto main = Shown();
    TFrmDrawCAD& window = *main->ActiveDrawingWindow();
    // The folder "gone" does not exist, so the save must fail.
    const QString lost = QString::fromStdString((Home() / "gone" / "a.zord").string());
    window.SetFileName(lost);
    AddSocket(window);
    main->AutoSaver()->TimAutoSaveTimer();
    EXPECT_TRUE(IsChange(window));
    EXPECT_EQ(Label(*main), QStringLiteral("Auto save failed: ") + lost);
    EXPECT_EQ(messages.texts, QStringList()) << "a timer opens no message box";

    // Once the folder exists, the next turn saves and the label goes back to the interval text.
    fs::create_directories(Home() / "gone");
    main->AutoSaver()->TimAutoSaveTimer();
    EXPECT_FALSE(IsChange(window));
    EXPECT_EQ(Label(*main), QStringLiteral("Auto save Open,Auto Save Interval=5 minutes"));
}

TEST_F(AutoSaveTest, AnAutoSaveLeavesTheUndoHistory) {
    WriteVersion("AutoSave=1\r\nAutoSaveInterval=5\r\n");
    const auto main = Shown();
    TFrmDrawCAD& window = *main->ActiveDrawingWindow();
    const fs::path file = Home() / "two sockets.zord";
    // The drawing is saved first so that it has a name for auto-save to use.
    ASSERT_TRUE(main->SaveDrawing(window, QString::fromStdString(file.string()), false));
    AddSocket(window, 10);
    AddSocket(window, 30);
    const std::string edited = CopyBytes(window);
    main->AutoSaver()->TimAutoSaveTimer();
    EXPECT_EQ(zor::test::FileText(file), edited);
    EXPECT_FALSE(window.IsChanged()) << "closing has nothing to ask";

    // Undo still works after an auto-save: it brings back one element and marks the drawing
    // changed again, since it now differs from its file.
    Check(window.Control().Undo());
    EXPECT_EQ(Elements(window.Control()), 1);
    EXPECT_TRUE(window.IsChanged()) << "the drawing differs from its file again";
    Check(window.Control().Redo());
    EXPECT_EQ(CopyBytes(window), edited);
    EXPECT_FALSE(window.IsChanged());
    CloseWithoutSaving(*main);
}

TEST_F(AutoSaveTest, SavesRemoveWhatKilledSavesLeftBesideTheDrawing) {
    WriteVersion("AutoSave=1\r\nAutoSaveInterval=5\r\n");
    const auto main = Shown();
    TFrmDrawCAD& window = *main->ActiveDrawingWindow();
    const fs::path file = Home() / "pump.zord";
    const struct {
        const char* name;
        std::function<void()> save;
    } saves[] = {
        {"the save command", [&] { EXPECT_TRUE(main->SaveDrawing(window, QString::fromStdString(file.string()), false)); }},
        {"the auto-save", [&] { main->AutoSaver()->TimAutoSaveTimer(); }},
    };
    double x = 10;
    for (const auto& save : saves) {
        SCOPED_TRACE(save.name);
        AddSocket(window, x += 10);
        // A leftover named like a killed save's scratch file, with the drawing's name, digits and
        // ".tmp".
        std::ofstream(Home() / "pump.zord.1234567.tmp") << "the start of a drawing";
        save.save();
        EXPECT_EQ(zor::test::FileText(file), CopyBytes(window));
        EXPECT_FALSE(fs::exists(Home() / "pump.zord.1234567.tmp"));
    }
    CloseWithoutSaving(*main);
}

// The same minutes go to AutoSaveInterval and, through TimeInv, to the backup timer. For example,
// 5 gives 300,000 ms. 0 and -5 leave the timers stopped with interval 0. 10,000,000 is capped at
// one day, 86,400,000 ms.
TEST_F(AutoSaveTest, IntervalsInMinutesNeverMakeABusyTimer) {
    const struct {
        const char* minutes;
        bool runs;
        int interval;
    } cases[] = {
        {"5", true, 5 * 60'000},
        {"0", false, 0},
        {"-5", false, 0},
        {"10000000", true, 24 * 60 * 60'000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.minutes);
        WriteVersion(std::string("AutoSave=1\r\nAutoBack=1\r\nAutoSaveInterval=") + c.minutes + "\r\nTimeInv=" +
                     c.minutes + "\r\n");
        const auto main = Shown();
        for (QTimer* timer : {&main->AutoSaver()->TimAutoSave(), &main->AutoBackup()->TimAutoBack()}) {
            SCOPED_TRACE(timer->objectName().toStdString());
            EXPECT_EQ(timer->isActive(), c.runs);
            EXPECT_EQ(timer->interval(), c.interval);
        }
        CloseWithoutSaving(*main);
    }
}

} // namespace
} // namespace zor::app::test
