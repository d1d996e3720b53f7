#include "AutoBackup.h"
#include "DrawingWindowFixture.h"
#include "EditCommands.h"
#include "MainFrame.h"

#include "FileText.h"
#include "support/ProcessStateScope.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>
#include <functional>
#include <unistd.h>

namespace zor::app::test {
namespace {

class DocumentCommandsTest : public DrawingWindowTest {
protected:
    // A plain file where a folder is expected, so any path below it fails to be created.
    DocumentCommandsTest() { std::ofstream(Home() / "plain") << "a file where a folder should be"; }

    // Returns the command's own result, which lets the open tests expect false after a failed
    // read.
    static bool Execute(TFrmMain& main, const char* command) {
        return main.Commands().Find(QString::fromLatin1(command))->Execute();
    }
    static QStringList History() {
        QStringList paths;
        for (int i = 0; i < GFileHistory->Count(); ++i)
            paths << GFileHistory->GetFilePath(i);
        return paths;
    }
    // Each visible recent file item becomes "caption|status tip", the status tip holding the full
    // path.
    static QStringList Captions(const TFrmMain& main) {
        QStringList captions;
        for (const QAction* item : main.RecentFileItems())
            if (item->isVisible())
                captions << item->text() + u'|' + item->statusTip();
        return captions;
    }
    // A drawing file with one connector in it.
    void WriteDrawing(TFrmMain& main, const QString& path) {
        // A scratch window writes the file and is deleted, so the drawing window count seen by the
        // test is unchanged.
        TFrmDrawCAD* scratch = main.NewDrawingWindow();
        Connector(scratch->Control(), 20);
        Check(scratch->Control().SaveToFile(path.toStdU16String()));
        delete scratch;
    }
    // Lies under the plain file, so saving there always fails.
    QString Unwritable() const { return PathOf("plain") + QStringLiteral("/drawing.zord"); }

    // Sets GLanguageName to English for the fixture's lifetime, so the expected texts are the
    // English ones.
    zor::test::ValueScope<QString> language_{GLanguageName, QStringLiteral("English")};
};

TEST_F(DocumentCommandsTest, TheCloseQuestionKeepsTheDrawingUnlessItIsSavedOrGivenUp) {
    enum class Name { None, Good, Failing };
    const auto Yes = QMessageBox::Yes, No = QMessageBox::No, Cancel = QMessageBox::Cancel;
    // Each case gives whether the drawing was changed, how it is named, the queued box and dialog
    // answers, and the expected closing, writing and count of shown messages.
    struct Case {
        const char* name;
        bool changed;
        Name named;
        std::vector<QMessageBox::StandardButton> answers;
        std::vector<QString> dialog;
        bool closed, saved;
        int messages;
    } const cases[] = {
        {"unchanged", false, Name::Good, {}, {}, true, false, 0},
        {"No", true, Name::Good, {No}, {}, true, false, 1},
        {"Cancel", true, Name::Good, {Cancel}, {}, false, false, 1},
        {"the box closed without an answer", true, Name::Good, {}, {}, false, false, 1},
        {"Yes saves under the name", true, Name::Good, {Yes}, {}, true, true, 1},
        {"Yes with a failing save", true, Name::Failing, {Yes}, {}, false, false, 2},
        {"Yes asks an unnamed drawing's name", true, Name::None, {Yes}, {PathOf("chosen.zord")}, true, true, 1},
        {"Yes with the dialog cancelled", true, Name::None, {Yes}, {QString()}, false, false, 1},
        {"Yes with a chosen name that fails", true, Name::None, {Yes}, {Unwritable()}, false, false, 2},
    };
    // All cases run on one main window, each with a new drawing window.
    const auto main = Shown();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removed before each case, so its existence shows whether this case saved under the
        // chosen name.
        fs::remove(Home() / "chosen.zord");
        const QString named = PathOf("named.zord");
        QPointer<TFrmDrawCAD> window = main->NewDrawingWindow();
        Check(window->Control().SaveToFile(named.toStdU16String()));
        // Snapshot of the saved empty drawing; a later difference means the close wrote the file.
        const std::string before = zor::test::FileText(Home() / "named.zord");
        if (c.named != Name::None)
            window->Named(c.named == Name::Good ? named : Unwritable());
        if (c.changed)
            Connector(window->Control(), 20);
        messages.texts.clear();
        messages.answers.assign(c.answers.begin(), c.answers.end());
        files.answers.assign(c.dialog.begin(), c.dialog.end());
        EXPECT_EQ(window->close(), c.closed);
        // Idle gives queued events a turn before the QPointer is checked, and the check expects a
        // closed window to be gone by then.
        Idle();
        EXPECT_EQ(window.isNull(), c.closed);
        EXPECT_EQ(messages.texts.size(), c.messages);
        // An unnamed drawing can only have been saved to chosen.zord; a named one only to
        // named.zord.
        const bool written = c.named == Name::None ? fs::exists(Home() / "chosen.zord")
                                                   : zor::test::FileText(Home() / "named.zord") != before;
        EXPECT_EQ(written, c.saved);
        EXPECT_TRUE(!window || window->IsChanged()) << "a drawing kept open keeps its changes";
    }
}

TEST_F(DocumentCommandsTest, CloseInPreviewOnlyLeavesThePreview) {
    const auto main = Shown();
    TFrmDrawCAD* window = main->ActiveDrawingWindow();
    Connector(window->Control(), 20);
    // Puts the control into print preview with editing off, as the window's own preview does.
    Check(window->Control().PrintPreview(com::VARIANT_TRUE, 0));
    Check(window->Control().put_EnabledEdit(com::VARIANT_FALSE));
    window->SetPreview(true);
    // In preview, ActClose ends the preview and asks nothing, even though the drawing has changed.
    EXPECT_TRUE(Execute(*main, "ActClose"));
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_FALSE(window->Preview());
    com::VARIANT_BOOL editing = com::VARIANT_FALSE;
    Check(window->Control().get_EnabledEdit(&editing));
    EXPECT_NE(editing, com::VARIANT_FALSE);
    // The drawing still has its changes, so the next close asks and Cancel keeps the window open.
    messages.answers = {QMessageBox::Cancel};
    EXPECT_FALSE(window->close());
    EXPECT_EQ(messages.texts.size(), 1) << "the second close asks";
}

TEST_F(DocumentCommandsTest, TheQuestionNamesTheDrawingWhateverPlaceholdersTheLanguageGives) {
    const QTemporaryDir folder;
    // Points the language reading at the temporary folder, where each case rewrites English.ini.
    const TLanguageFolderScope languages(folder.path().toStdString());
    struct Case {
        const char* text;
        QString shown;
    } const cases[] = {
        {"Save %s?", "Save Diagram1-Diagram?"},
        {"Save %?", "Save Diagram1-Diagram?"},
        {"Save %d?", "Save Diagram1-Diagramd?"},
        {"Save %s and %s?", "Save Diagram1-Diagram and %s?"},
        {"Save %s%", "Save Diagram1-Diagram%"},
        {"", "Save changes to Diagram1-Diagram?"},
    };
    const auto main = Shown();
    TFrmDrawCAD* window = main->ActiveDrawingWindow();
    Connector(window->Control(), 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Rewritten before each close, so each case's SaveChangeTo text is the one read.
        std::ofstream(folder.path().toStdString() + "/English.ini") << "[String]\nSaveChangeTo=" << c.text << "\n";
        messages.texts.clear();
        // Cancel keeps the changed window open for the next case.
        messages.answers = {QMessageBox::Cancel};
        EXPECT_FALSE(window->close());
        EXPECT_EQ(messages.texts, QStringList{c.shown});
    }
}

TEST_F(DocumentCommandsTest, SaveNamesTheWindowAndPutsTheFileFirstOnlyWhenItWrote) {
    const auto main = Shown();
    TFrmDrawCAD* window = main->ActiveDrawingWindow();
    Connector(window->Control(), 20);
    const QString caption = window->windowTitle();
    // Cancelled: nothing changes.
    files.answers = {QString()};
    EXPECT_TRUE(Execute(*main, "ActSave"));
    // The first save of an unnamed drawing proposes its caption with the drawing file filter.
    EXPECT_EQ(files.proposed, QStringList{QStringLiteral("Circuit1")});
    EXPECT_EQ(files.filters, QStringList{QStringLiteral("ZOR Drawing Files(*.zord)")});
    EXPECT_EQ(window->windowTitle(), caption);
    EXPECT_TRUE(window->IsChanged());
    EXPECT_TRUE(History().isEmpty());

    const QString path = PathOf("pump & valve.zord");
    files.answers = {path};
    EXPECT_TRUE(Execute(*main, "ActSave"));
    EXPECT_EQ(window->windowTitle(), path);
    EXPECT_EQ(window->FileName(), path);
    EXPECT_FALSE(window->IsChanged());
    EXPECT_EQ(History(), QStringList{path});
    // The & in the file name is doubled in the menu caption so it is not taken as a shortcut mark.
    EXPECT_EQ(Captions(*main), QStringList{QStringLiteral("1 pump && valve.zord|") + path});
    EXPECT_TRUE(main->windowTitle().endsWith(QStringLiteral(" [") + path + u']'));

    // A save that fails says so and keeps the name, the list and the old file.
    const std::string saved = zor::test::FileText(Home() / "pump & valve.zord");
    Connector(window->Control(), 40);
    files.answers = {Unwritable()};
    EXPECT_TRUE(Execute(*main, "ActSaveAs"));
    // Save As proposes the name the drawing was saved under.
    EXPECT_EQ(files.proposed.last(), path) << "the dialog proposes the name it had last";
    EXPECT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(window->windowTitle(), path);
    EXPECT_EQ(History(), QStringList{path});
    EXPECT_EQ(zor::test::FileText(Home() / "pump & valve.zord"), saved);
    EXPECT_TRUE(window->IsChanged());

    // A named drawing saves without asking; the list keeps the path once.
    EXPECT_TRUE(Execute(*main, "ActSave"));
    // Three proposals in all come from the cancelled save, the first save and the Save As; this
    // save added none.
    EXPECT_EQ(files.proposed.size(), 3) << "no dialog";
    EXPECT_EQ(History(), QStringList{path});
    // The connector added at 40 is now on disk.
    EXPECT_NE(zor::test::FileText(Home() / "pump & valve.zord"), saved);
}

TEST_F(DocumentCommandsTest, OpenGivesEachFileAWindowAndTheRecentFilesKeepTheLastFive) {
    const auto main = Shown();
    QStringList paths;
    for (int i = 0; i < 5; ++i) {
        paths << PathOf("d" + std::to_string(i) + ".zord");
        WriteDrawing(*main, paths.last());
    }
    const qsizetype windows = main->DrawingWindows().size();
    // Path 0 is opened twice; each open makes its own window, six windows in all.
    for (int i : {0, 1, 0, 2, 3, 4}) {
        files.answers = {paths[i]};
        EXPECT_TRUE(Execute(*main, "ActOpen"));
        EXPECT_EQ(main->ActiveDrawingWindow()->windowTitle(), paths[i]);
        EXPECT_EQ(main->ActiveDrawingWindow()->FileName(), paths[i]);
        EXPECT_EQ(TopLevel(main->ActiveDrawingWindow()->Control()).size(), 1u);
        EXPECT_FALSE(main->ActiveDrawingWindow()->IsChanged());
    }
    EXPECT_EQ(main->DrawingWindows().size(), windows + 6);
    // The most recent open comes first, a reopened path moves to the front rather than appearing
    // twice, and five entries are kept: the order 0, 1, 0, 2, 3, 4 gives 4, 3, 2, 0, 1.
    EXPECT_EQ(History(), (QStringList{paths[4], paths[3], paths[2], paths[0], paths[1]}));
    const QStringList captions = Captions(*main);
    ASSERT_EQ(captions.size(), 5);
    EXPECT_EQ(captions[0], QStringLiteral("1 d4.zord|") + paths[4]);
    EXPECT_EQ(captions[4], QStringLiteral("5 d1.zord|") + paths[1]);
    // Cancelled: nothing opens.
    files.answers = {QString()};
    EXPECT_TRUE(Execute(*main, "ActOpen"));
    EXPECT_EQ(main->DrawingWindows().size(), windows + 6);
}

TEST_F(DocumentCommandsTest, ARecentFileComesToTheFrontOpensOrIsReportedMissing) {
    const auto main = Shown();
    const QString open = PathOf("open.zord"), closed = PathOf("closed.zord"), gone = PathOf("gone.zord");
    for (const QString& path : {gone, closed, open})
        WriteDrawing(*main, path);
    // Added in this order, so the list reads open, closed, gone, the last added first.
    for (const QString& path : {gone, closed, open})
        GFileHistory->AddFile(path);
    main->UpdateRecentFilesMenu();
    main->OpenDrawing(open, true);
    TFrmDrawCAD* openWindow = main->ActiveDrawingWindow();
    TFrmDrawCAD* other = main->NewDrawingWindow();
    fs::remove(Home() / "gone.zord");
    const QStringList history = History(); // open, closed, gone
    const qsizetype windows = main->DrawingWindows().size();

    // A file already open activates its window instead of opening a second one.
    main->RecentFileItems()[0]->trigger();
    EXPECT_EQ(main->ActiveDrawingWindow(), openWindow);
    EXPECT_EQ(main->DrawingWindows().size(), windows);

    // The removed file is reported and its entry stays in place.
    main->RecentFileItems()[2]->trigger();
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("The file %1 cannot be found.").arg(gone)});
    EXPECT_EQ(History(), history);
    EXPECT_EQ(main->DrawingWindows().size(), windows);

    // A file that is not open gets a new window rather than reusing the empty one made above.
    main->RecentFileItems()[1]->trigger();
    EXPECT_EQ(main->DrawingWindows().size(), windows + 1);
    EXPECT_EQ(main->ActiveDrawingWindow()->FileName(), closed);
    EXPECT_NE(main->ActiveDrawingWindow(), other);
}

// File > Open, a recent file and the command line: each lists the file once,
// first, and backs the opened drawing up.
TEST_F(DocumentCommandsTest, EveryWayOfOpeningListsTheFileOnceAndBacksItUp) {
    const QString a = PathOf("a.zord"), b = PathOf("b.zord");
    {
        // A separate session writes a with one connector and b with three, then closes before the
        // session under test starts.
        const auto writer = Shown();
        WriteDrawing(*writer, a);
        TFrmDrawCAD* scratch = writer->NewDrawingWindow();
        for (double y : {20.0, 40.0, 60.0})
            Connector(scratch->Control(), y);
        Check(scratch->Control().SaveToFile(b.toStdU16String()));
        delete scratch;
        writer->close();
    }
    const auto backedUp = [](TFrmMain& main) {
        // The process id keeps parallel test runs from sharing the copy.
        const QString copy = QDir::temp().filePath(QStringLiteral("zor-open-copy-%1.zord").arg(getpid()));
        Check(main.ActiveDrawingWindow()->Control().SaveCopyToFile(copy.toStdU16String()));
        const std::string expected = zor::test::FileText(copy.toStdString());
        QFile::remove(copy);
        // The backup counts as made when its bytes match a fresh copy of the active drawing.
        return zor::test::FileText(main.AutoBackup()->Slot().BackupPath().toStdString()) == expected;
    };
    // b is listed before the session starts, so opening a puts a first and b second.
    GFileHistory->AddFile(b);
    const auto main = Shown();
    files.answers = {a};
    ASSERT_TRUE(Execute(*main, "ActOpen"));
    EXPECT_TRUE(backedUp(*main)) << "File > Open";
    ASSERT_EQ(History(), (QStringList{a, b}));

    ASSERT_TRUE(main->RecentFileItems()[1]->isVisible());
    main->RecentFileItems()[1]->trigger();
    ASSERT_EQ(main->ActiveDrawingWindow()->FileName(), b);
    EXPECT_EQ(History(), (QStringList{b, a}));
    EXPECT_EQ(Captions(*main), (QStringList{QStringLiteral("1 b.zord|") + b, QStringLiteral("2 a.zord|") + a}));
    EXPECT_TRUE(backedUp(*main)) << "a recent file";
    main->close();

    // A window started with a on its command line opens it, backs it up and moves it to the front
    // again.
    const auto started = Main({a});
    started->show();
    ASSERT_EQ(started->ActiveDrawingWindow()->FileName(), a);
    EXPECT_TRUE(backedUp(*started)) << "the command line";
    EXPECT_EQ(History(), (QStringList{a, b}));
}

TEST_F(DocumentCommandsTest, ADrawingThatCannotBeReadChangesNothing) {
    const auto main = Shown();
    const QString good = PathOf("good.zord");
    WriteDrawing(*main, good);
    const std::string bytes = zor::test::FileText(Home() / "good.zord");
    // Half of a valid file, cut mid-stream.
    std::ofstream(Home() / "truncated.zord", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    // A DXF text under a drawing file name.
    std::ofstream(Home() / "drawing.dxf.zord", std::ios::binary)
        << "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n10\n21\n10\n0\nENDSEC\n0\nEOF\n";
    TFrmDrawCAD* window = main->ActiveDrawingWindow();
    Connector(window->Control(), 20);
    const QString caption = window->windowTitle();
    for (const char* name : {"truncated.zord", "drawing.dxf.zord"}) {
        SCOPED_TRACE(name);
        const QString path = PathOf(name);
        const qsizetype windows = main->DrawingWindows().size();
        messages.texts.clear();
        files.answers = {path};
        // A failed open returns false, shows one message, leaves no new window behind and adds
        // nothing to the list.
        EXPECT_FALSE(Execute(*main, "ActOpen"));
        Idle();
        EXPECT_EQ(messages.texts.size(), 1);
        EXPECT_EQ(main->DrawingWindows().size(), windows) << "no window is left behind";
        EXPECT_TRUE(History().isEmpty());
        // Into the open window: its drawing stays.
        messages.texts.clear();
        // Opening into the existing window must leave its one connector and its caption as they
        // were.
        EXPECT_FALSE(Guarded([&] { main->OpenDrawing(path, false); }));
        EXPECT_EQ(messages.texts.size(), 1);
        EXPECT_EQ(window->windowTitle(), caption);
        EXPECT_EQ(TopLevel(window->Control()).size(), 1u);
        EXPECT_TRUE(History().isEmpty());
    }
}

// The control's own text is the engine's, here in Chinese: the message is
// the program's, in its language, and names the file.
TEST_F(DocumentCommandsTest, AFileThatCannotBeOpenedIsNamedInTheProgramsLanguage) {
    const auto main = Shown();
    WriteDrawing(*main, PathOf("good.zord"));
    std::string bytes = zor::test::FileText(Home() / "good.zord");
    // The first mark of a properties record, as the file stores it.
    const std::string mark("\xE8\x98\xC1\xA4\xBE\x93\x85\x47\x98\xCB\x69\x71\xE5\xE5\xDA\x64", 16);
    // The test needs the file to contain the mark, or the damage below would miss its target.
    const std::size_t at = bytes.find(mark);
    ASSERT_NE(at, std::string::npos);
    // Flipping the lowest bit of the mark's first byte makes the properties record unreadable
    // while the rest of the file stays intact.
    bytes[at] = static_cast<char>(bytes[at] ^ 1);
    std::ofstream(Home() / "properties.zord", std::ios::binary) << bytes;
    // A folder under a drawing name, so reading it fails with a reason the system supplies.
    fs::create_directories(Home() / "folder.zord");
    struct Case {
        const char* language;
        const char* file;
        const char* text; // the whole message, or how it starts for a reason of the system's
        bool whole;
    } const cases[] = {
        {"English", "properties.zord", "The file %1 cannot be opened: it is damaged or is not a drawing.", true},
        {"German", "properties.zord",
         "Die Datei %1 kann nicht geöffnet werden: Sie ist beschädigt oder keine Zeichnung.", true},
        {"English", "folder.zord", "The file %1 cannot be read: ", false},
        {"Chinese", "folder.zord", "无法读取文件 %1：", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.file);
        GLanguageName = QString::fromLatin1(c.language);
        const QString path = PathOf(c.file);
        const QString expected = QString::fromUtf8(c.text).arg(path);
        messages.texts.clear();
        files.answers = {path};
        EXPECT_FALSE(Execute(*main, "ActOpen"));
        EXPECT_FALSE(Guarded([&] { main->OpenDrawing(path, false); }));
        // One message for the dialog open and one for the open into the active window.
        ASSERT_EQ(messages.texts.size(), 2);
        for (const QString& text : messages.texts) {
            // The engine's own text must never reach the user.
            EXPECT_FALSE(text.contains(QStringLiteral("自定义属性流格式错误")));
            if (c.whole)
                EXPECT_EQ(text, expected);
            else
                EXPECT_TRUE(text.startsWith(expected) && text.size() > expected.size()) << text.toStdString();
        }
    }
    EXPECT_TRUE(History().isEmpty());
}

TEST_F(DocumentCommandsTest, ARecentFilesListThatCannotBeKeptIsToldOnceAndWorksInMemory) {
    std::ofstream(Home() / "plain.txt") << "a file";
    struct Case {
        const char* name;
        std::function<void()> prepare;
    } const cases[] = {
        {"a folder at its name", [this] { fs::create_directories(Home() / "FileHistory.txt"); }},
        {"a link that cannot lead to a file",
         [this] { fs::create_symlink(Home() / "plain.txt" / "FileHistory.txt", Home() / "FileHistory.txt"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The settings are freed and recreated around each case so the history file is looked up
        // again at the prepared path.
        FreeSettingsGlobals();
        fs::remove_all(Home() / "FileHistory.txt");
        c.prepare();
        CreateSettingsGlobals(Home(), true);
        messages.texts.clear();
        const auto main = Shown();
        // The problem is told once, when the window is shown.
        ASSERT_EQ(messages.texts.size(), 1);
        EXPECT_TRUE(messages.texts[0].startsWith(
            QStringLiteral("The list of recent files cannot be kept in %1: ").arg(PathOf("FileHistory.txt"))))
            << messages.texts[0].toStdString();
        const QString path = PathOf("d.zord");
        WriteDrawing(*main, path);
        files.answers = {path};
        EXPECT_TRUE(Execute(*main, "ActOpen"));
        EXPECT_EQ(History(), QStringList{path});
        EXPECT_EQ(Captions(*main), QStringList{QStringLiteral("1 d.zord|") + path});
        EXPECT_TRUE(main->close());
        // Closing, which would write the list, adds no second message.
        EXPECT_EQ(messages.texts.size(), 1) << messages.texts.join(u'\n').toStdString();
        EXPECT_NO_THROW(FreeSettingsGlobals());
        // Recreated so the next case and the fixture's teardown find settings in place.
        CreateSettingsGlobals(Home(), true);
    }
}

TEST_F(DocumentCommandsTest, OpeningIntoTheActiveWindowPassesOverTheFocusedClipboardPage) {
    const auto main = Shown();
    const QString path = PathOf("one.zord");
    WriteDrawing(*main, path);
    QApplication::setActiveWindow(main.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    // Focusing the clipboard page makes its control the current one, as the assertion below
    // checks.
    main->Vecdraft1()->View()->setFocusPolicy(Qt::StrongFocus);
    main->Vecdraft1()->View()->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(main->CurrentDrawingControl(), main->Vecdraft1()->Control());
    // Opening into the active window still targets the active drawing window, not the focused
    // clipboard control.
    main->OpenDrawing(path, false);
    EXPECT_EQ(TopLevel(main->ActiveDrawingWindow()->Control()).size(), 1u);
    EXPECT_EQ(main->ActiveDrawingWindow()->FileName(), path);
    EXPECT_TRUE(TopLevel(*main->Vecdraft1()->Control()).empty());
}

TEST_F(DocumentCommandsTest, NewAddsAWindowAndExitClosesTheMainWindow) {
    const auto main = Shown();
    const qsizetype windows = main->DrawingWindows().size();
    main->Frame()->Action(QStringLiteral("TbtnNew"))->trigger();
    EXPECT_EQ(main->DrawingWindows().size(), windows + 1);
    main->Frame()->Action(QStringLiteral("NClose"))->trigger();
    // Idle lets the closed window go before the count is taken.
    Idle();
    EXPECT_EQ(main->DrawingWindows().size(), windows);
    main->Frame()->Action(QStringLiteral("NExit"))->trigger();
    EXPECT_FALSE(main->isVisible());
}

} // namespace
} // namespace zor::app::test

namespace zor::app::test {
namespace {

// Keys pressed while a text is typed on the sheet, on the real window: Return
// breaks the text's line and Ctrl+Z takes back typing, both in the text, with
// the drawing left alone; Ctrl+S saves the drawing with the text as typed.
TEST_F(DocumentCommandsTest, KeysPressedWhileATextIsTypedOnTheSheet) {
    const auto main = Shown();
    QApplication::setActiveWindow(main.get());
    TFrmDrawCAD* window = main->ActiveDrawingWindow();
    QWidget* view = window->Host().View();
    const auto elements = [&] { return CountOf(*ElementsOf(window->Control()).Get()); };
    main->EditCommands()->Item(QStringLiteral("NText"))->trigger();
    // A press and release at the same point place a text with the NText tool and bring up the
    // inline editor.
    for (auto [type, held] : {std::pair{QEvent::MouseButtonPress, Qt::MouseButtons(Qt::LeftButton)},
                              {QEvent::MouseButtonRelease, Qt::MouseButtons()}}) {
        QMouseEvent event(type, QPointF(120, 100), view->mapToGlobal(QPointF(120, 100)), Qt::LeftButton, held,
                          Qt::NoModifier);
        QApplication::sendEvent(view, &event);
    }
    auto* editor = view->findChild<QPlainTextEdit*>();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isVisible());
    editor->setFocus();
    QTest::keyClicks(editor, QStringLiteral("Valve"));
    // Return breaks the line inside the editor instead of finishing the text.
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, QStringLiteral("1A1"));
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("Valve\n1A1"));
    EXPECT_TRUE(editor->isVisible());
    // No element exists while the text is still being typed.
    EXPECT_EQ(elements(), 0);

    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(editor->isVisible());
    // Ctrl+Z takes back some typing inside the editor, leaving a shorter prefix of what was typed,
    // and the drawing stays untouched.
    EXPECT_TRUE(QStringLiteral("Valve\n1A1").startsWith(editor->toPlainText())) << editor->toPlainText().toStdString();
    EXPECT_NE(editor->toPlainText(), QStringLiteral("Valve\n1A1"));
    EXPECT_EQ(elements(), 0);

    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Pump"));
    const QString path = PathOf("typed.zord");
    files.answers = {path};
    // Ctrl+S from inside the editor saves the drawing through the queued dialog answer.
    QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(window->FileName(), path);
    EXPECT_FALSE(window->IsChanged());
    // The typed text became the drawing's one element and is stored in the saved file.
    EXPECT_EQ(elements(), 1);
    EXPECT_NE(zor::test::FileText(Home() / "typed.zord").find("Pump"), std::string::npos);
}

} // namespace
} // namespace zor::app::test
