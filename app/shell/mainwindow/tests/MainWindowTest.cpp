/*
 * Checks the main window's life cycle with its drawing windows. It covers opening a drawing named
 * on the command line, numbering and naming new drawing windows, and closing all of them, which
 * removes the backup in Bak. It also covers reporting an exception from a guarded event handler
 * once through the scripted message box, and keeping everything open when a drawing window refuses
 * to close. DeleteClosed runs pending deferred deletions so that closed windows are gone before
 * the tests count them.
 */
#include "FrmDrawCAD.h"
#include "FrmMain.h"
#include "MainFrame.h"
#include "ShellFixture.h"

#include "registration/RegisterControl.h"

#include "com/WideString.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QTest>

namespace zor::app::test {
namespace {

class MainWindowTest : public MainWindowShellTest {
protected:
    // Without this, drawing windows closed with a deferred delete would still be alive and still
    // listed.
    static void DeleteClosed() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

TEST_F(MainWindowTest, TheCommandLineOpensOneExistingDrawing) {
    // A drawing whose path has blanks in it.
    const fs::path folder = Home() / "my drawings";
    fs::create_directories(folder);
    // The blanks let one case pass the path split into several arguments, which must be joined
    // back into the one path.
    const QString drawing = QString::fromStdString((folder / "pump line.zord").string());
    {
        const auto main = Main();
        main->show();
        // The main window's first drawing is saved, so that the cases have a real drawing to open.
        Check(main->ActiveDrawingWindow()->Control().SaveToFile(com::Utf8ToUtf16(drawing.toStdString())));
        // Closed, not dropped: a window that just goes leaves its backup to be offered.
        main->close();
    }
    // The file has the drawing extension but not a drawing's content.
    std::ofstream(Home() / "damaged.zord") << "not a drawing";
    const QString untitled = QStringLiteral("Diagram1-Diagram");
    struct Case {
        const char* name;
        QStringList arguments;
        QString caption;
        int messages;
    } const cases[] = {
        {"one argument, the path as given", {drawing}, drawing, 0},
        {"a path split at its blanks", drawing.split(u' '), drawing, 0},
        {"no arguments", {}, untitled, 0},
        {"a missing file", {drawing + QStringLiteral(".old")}, untitled, 0},
        {"a folder", {QString::fromStdString(folder.string())}, untitled, 0},
        {"a damaged drawing is reported", {QString::fromStdString((Home() / "damaged.zord").string())}, untitled, 1},
    };
    // Worked cases: a path, whether given whole or split, opens as its own caption with no
    // message. No arguments, a missing file or a folder all give the untitled drawing silently.
    // Only the damaged drawing shows one message, and even then the untitled window is shown.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.texts.clear();
        const auto main = Main(c.arguments);
        main->show();
        // Whether or not the file opened, each start ends with exactly one drawing window.
        ASSERT_EQ(main->DrawingWindows().size(), 1);
        TFrmDrawCAD* window = main->ActiveDrawingWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle(), c.caption);
        // The untitled drawing has no file name.
        EXPECT_EQ(window->FileName(), c.caption == untitled ? QString() : c.caption);
        EXPECT_EQ(messages.texts.size(), c.messages);
        // The program's title (from the language file when one was read) names the drawing.
        EXPECT_TRUE(main->windowTitle().endsWith(QStringLiteral(" [") + c.caption + u']')) << main->windowTitle().toStdString();
        main->close();
    }
}

TEST_F(MainWindowTest, ClosingWithTwoDrawingWindowsClosesBothAndRemovesTheBackup) {
    const auto main = Main();
    // The Bak folder already exists once the window is constructed, before it is shown.
    EXPECT_TRUE(fs::is_directory(Home() / "Bak"));
    main->show();
    // A second new window is numbered 2; a window given a name takes that name with "-Diagram"
    // after it.
    TFrmDrawCAD* second = main->NewDrawingWindow();
    EXPECT_EQ(second->windowTitle(), QStringLiteral("Diagram2-Diagram"));
    EXPECT_EQ(main->NewDrawingWindow(QStringLiteral("Pump"))->windowTitle(), QStringLiteral("Pump-Diagram"));
    EXPECT_EQ(main->CurrentDrawingControl(), &main->ActiveDrawingWindow()->Control());
    // A file in Bak lets the test check that a successful close removes it.
    std::ofstream(Home() / "Bak" / "Bak.zord") << "backup";
    EXPECT_TRUE(main->close());
    DeleteClosed();
    EXPECT_TRUE(main->DrawingWindows().isEmpty());
    EXPECT_FALSE(fs::exists(Home() / "Bak" / "Bak.zord"));
}

// The handler is wrapped by GuardedCallback: its exception ends up as one message box with the
// exception's text, the handler is not run again, and the main window stays visible.
TEST_F(MainWindowTest, AFailingEventHandlerShowsItsErrorOnce) {
    const auto main = Main();
    main->show();
    TFrmDrawCAD* window = main->ActiveDrawingWindow();
    int calls = 0;
    window->Host().Events().OnViewKeyDown = GuardedCallback<std::int32_t, std::int32_t>([&](std::int32_t, std::int32_t) {
        ++calls;
        throw THostError("The key cannot be handled.");
    });
    QTest::keyClick(window->Host().View(), Qt::Key_A);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("The key cannot be handled.")});
    EXPECT_TRUE(main->isVisible());
}

TEST_F(MainWindowTest, ADrawingWindowThatRefusesKeepsTheMainWindowOpen) {
    const auto main = Main();
    main->show();
    TFrmDrawCAD* window = main->ActiveDrawingWindow();
    struct TRefuse : QObject {
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() != QEvent::Close)
                return false;
            event->ignore();
            return true;
        }
    } refuse;
    // The filter ignores and consumes every Close event, so this drawing window refuses to close.
    window->installEventFilter(&refuse);
    std::ofstream(Home() / "Bak" / "Bak.zord") << "backup";
    // One refusing drawing window makes the main window's close fail, and the backup in Bak is
    // kept.
    EXPECT_FALSE(main->close());
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(fs::exists(Home() / "Bak" / "Bak.zord"));
    window->removeEventFilter(&refuse);
}

// The database editor is the symbol tool's alone, whatever Version.ini says.
TEST_F(MainWindowTest, TheDrawingProgramNeverOffersTheEditor) {
    // Setting EditorVisible=1 in Version.ini must still leave the editor's menu item hidden.
    WriteVersion("EditorVisible=1\r\n");
    const auto main = Shown();
    EXPECT_FALSE(main->Frame()->Action(QStringLiteral("mniEditor"))->isVisible());
}

} // namespace
} // namespace zor::app::test
