/*
 * Drives the symbol tool's user-library pane in a shown main window. The window sits over a test
 * home whose Userlib folder starts with one empty folder, Mine. Shapes are drawn in the tool's own
 * drawing and dropped on the list through a scripted Qt drag that carries the templet MIME type. A
 * channel listening for the library-update message counts broadcasts, so each test can check how
 * many folder changes the tool announced. The second fixture runs the drawing-watch program as a
 * separate process and reads the tree and list lines it prints.
 */
#include "LibraryPanesFixture.h"
#include "MainFrame.h"
#include "UserLibPane.h"
#include "WindowMessages.h"

#include "channel/MessageChannel.h"
#include "dragdrop/DragDropConst.h"
#include "SheetFixture.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>

#include <sys/stat.h>

namespace zor::app::test {
namespace {

class SymbolToolUserLibTest : public LibraryPanesTest {
protected:
    // Every test starts with Mine on the disk, so the pane's root shows it as its only folder
    // unless a test adds more.
    SymbolToolUserLibTest() { fs::create_directories(Library() / "Mine"); }

    fs::path Library() const { return Home() / "Userlib"; }
    static QStringList Children(const QTreeWidgetItem* node) {
        QStringList texts;
        for (int i = 0; i < node->childCount(); ++i)
            texts << node->child(i)->text(0);
        return texts;
    }
    // Searches only the root's direct children and gives nullptr when no text matches, so callers
    // that dereference the result rely on the folder being listed.
    static QTreeWidgetItem* Child(TUserLibPane& pane, const QString& text) {
        for (int i = 0; i < pane.Root()->childCount(); ++i)
            if (pane.Root()->child(i)->text(0) == text)
                return pane.Root()->child(i);
        return nullptr;
    }
    // The files of a library folder, by name, with their bytes.
    std::map<std::string, std::string> FilesOf(const char* folder) const {
        // The map is keyed by file name, so its size counts every file in the folder, including a
        // leftover temporary one, which the first test relies on.
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(Library() / folder))
            files[entry.path().filename().string()] = zor::test::FileText(entry.path());
        return files;
    }
    // Element data dropped on the list with real Qt drag events.
    static void DropOnList(TUserLibPane& pane, const std::string& record, QPoint at) {
        dragdrop::test::ScriptedDragRunner runner;
        runner.Target = pane.LvUserLib->viewport();
        // The path begins and ends at the same point, so the drop lands at at.
        runner.Path = {at, at};
        auto data = std::make_unique<QMimeData>();
        data->setData(QString::fromLatin1(dragdrop::kTempletMime), QByteArray::fromStdString(record));
        runner.Run(nullptr, std::move(data), Qt::CopyAction, {});
    }
    // A shape drawn in the tool's drawing with the mouse, as its selection is dragged out.
    std::string Drawn(TFrmMain& main, const char16_t* tool, QPoint from, QPoint to) {
        vecdraft::IVecdraft& control = main.SymbolToolVecdraft()->Checked();
        Check(control.SetCurrTool(tool));
        Drag(*main.SymbolToolVecdraft(), from, to);
        // The file lies beside the library, not in it, and each call overwrites it, so only the
        // returned bytes survive.
        const std::string file = (Home() / "selection.dat").string();
        // back() is the last top-level element, the one the drag just drew; saving only that
        // element gives the record a drop carries.
        Check(TopLevel(control).back()->SaveToFile(com::Utf8ToUtf16(file)));
        return zor::test::FileText(file);
    }
    // A folder's name typed into the tree's editor that the menu item opens,
    // then Return; false when no editor opened.
    bool TypeName(TUserLibPane& pane, QAction& item, const QString& name) {
        item.trigger();
        auto* editor = pane.TvUserLib->findChild<QLineEdit*>();
        if (!editor)
            return false;
        editor->selectAll();
        QTest::keyClicks(editor, name);
        QTest::keyClick(editor, Qt::Key_Return);
        Idle();
        return true;
    }
    std::size_t Heard() {
        // Three rounds of idle processing with a 10 ms wait give a broadcast time to arrive over
        // the channel; the count is then reset, so each call reports only what came since the
        // previous one.
        for (int i = 0; i < 3; ++i) {
            Idle();
            QTest::qWait(10);
        }
        return std::exchange(heard_, 0);
    }

    std::size_t heard_ = 0;
    // Listens in the test's own channel folder, the same folder the peer process is told to send
    // to.
    channel::TMessageChannel ear_{{std::string(kUpdateLibMessage)}, folder_.Path() / "channel"};
    // This member is initialised after ear_ because it is declared after it; the handler is set
    // before Listen, and the result records whether listening began.
    bool listening_ = [this] {
        ear_.OnMessage = [this](const std::string&) { ++heard_; };
        return ear_.Listen();
    }();
};

TEST_F(SymbolToolUserLibTest, TheDrawingsSelectionDroppedOnTheListIsKept) {
    const auto main = ShownWithLibrary();
    TUserLibPane& pane = *main->UserLib();
    EXPECT_TRUE(pane.Editable());
    EXPECT_EQ(pane.LvUserLib->contextMenuPolicy(), Qt::CustomContextMenu);
    const std::string rectangle = Drawn(*main, u"RectangleTool", {20, 20}, {60, 50});
    const std::string ellipse = Drawn(*main, u"EllipseTool", {80, 20}, {130, 60});
    ASSERT_NE(rectangle, ellipse);
    // Mine starts with one entry holding the rectangle's bytes, so a replacing drop shows up as
    // changed bytes in old.dat.
    std::ofstream(Library() / "Mine" / "old.dat", std::ios::binary) << rectangle;
    pane.TvUserLib->setCurrentItem(Child(pane, QStringLiteral("Mine")));
    ASSERT_EQ(pane.LvUserLib->count(), 1);
    const QPoint onEntry = pane.LvUserLib->visualItemRect(pane.LvUserLib->item(0)).center();
    // Four pixels in from the viewport's bottom-right corner, a point below the single entry where
    // no item lies.
    const QPoint empty = pane.LvUserLib->viewport()->rect().bottomRight() - QPoint(4, 4);

    // Data that is no element the drawing can show is refused: nothing written, nothing replaced.
    const struct {
        const char* what;
        std::string record;
        QPoint at;
        int listed;
        std::string old;
    } drops[] = {
        {"a short block", "tiny", empty, 1, rectangle},
        {"bytes no drawing reads", std::string(200, 'x'), empty, 1, rectangle},
        {"bytes no drawing reads, on the entry", std::string(200, 'x'), onEntry, 1, rectangle},
        {"the ellipse, on the entry", ellipse, onEntry, 1, ellipse},
        {"the rectangle, off the entries", rectangle, empty, 2, ellipse},
    };
    // The cases run in order and build on each other: once the ellipse has replaced old.dat, the
    // last row expects old.dat to stay the ellipse while the rectangle is added as a second file.
    for (const auto& drop : drops) {
        SCOPED_TRACE(drop.what);
        DropOnList(pane, drop.record, drop.at);
        EXPECT_EQ(pane.LvUserLib->count(), drop.listed);
        const auto files = FilesOf("Mine");
        EXPECT_EQ(int(files.size()), drop.listed) << "no temporary file is left";
        EXPECT_EQ(files.at("old.dat"), drop.old);
    }
    // The added entry: named by the time, its bytes the selection's, listed with its picture.
    const TUserLibData& added = *pane.Entry(pane.LvUserLib->item(1));
    const QString name = QFileInfo(added.dataPath).fileName();
    // The pattern allows only E, exactly fifteen digits and .dat, with nothing before or after.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^E\\d{15}\\.dat$")).match(name).hasMatch()) << name.toStdString();
    EXPECT_EQ(FilesOf("Mine").at(name.toStdString()), rectangle);
    const QImage picture = pane.LvUserLib->item(1)->icon().pixmap(48, 48).toImage();
    int drawn = 0;
    // Counts non-white pixels in the 40 by 40 square from 4 to 43 of the 48 by 48 icon; at least
    // one must be drawn.
    for (int y = 4; y < 44; ++y)
        for (int x = 4; x < 44; ++x)
            drawn += picture.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_GT(drawn, 0);
    // Listed again from the disk, the entries are the same.
    pane.TvUserLib->setCurrentItem(pane.Root());
    pane.TvUserLib->setCurrentItem(Child(pane, QStringLiteral("Mine")));
    EXPECT_EQ(pane.LvUserLib->count(), 2);
    EXPECT_EQ(Heard(), 0u) << "an entry is no folder change";
    SaveShot(*main, "symbol_tool_user_library");
}

// A folder made from the menu and named in the tree's editor takes the first
// drop at once, and the entry's permissions are the umask's like any file's.
TEST_F(SymbolToolUserLibTest, ANewFolderListsItsFirstDroppedEntry) {
    // With umask 027, a file asked for with 0666 gets 0666 & ~027 = 0640, which is owner read and
    // write plus group read, as checked below.
    const mode_t umaskBefore = ::umask(027);
    const auto main = ShownWithLibrary();
    TUserLibPane& pane = *main->UserLib();
    const std::string rectangle = Drawn(*main, u"RectangleTool", {20, 20}, {60, 50});
    QTest::mouseClick(pane.TvUserLib->viewport(), Qt::LeftButton, {},
                      pane.TvUserLib->visualItemRect(pane.Root()).center());
    ASSERT_EQ(pane.TvUserLib->currentItem(), pane.Root());
    ASSERT_TRUE(TypeName(pane, *pane.New1, QStringLiteral("Valves")));
    ASSERT_TRUE(fs::is_directory(Library() / "Valves"));
    ASSERT_EQ(pane.TvUserLib->currentItem(), Child(pane, QStringLiteral("Valves")));

    // The drop comes straight after naming, with no relisting in between, so the new folder must
    // already be the list's folder.
    DropOnList(pane, rectangle, {10, 10});
    ASSERT_EQ(pane.LvUserLib->count(), 1);
    const QString path = pane.Entry(pane.LvUserLib->item(0))->dataPath;
    EXPECT_EQ(QFileInfo(path).absolutePath() + u'/',
              QString::fromStdString((Library() / "Valves").string()) + u'/');
    EXPECT_EQ(FilesOf("Valves").at(QFileInfo(path).fileName().toStdString()), rectangle);
    EXPECT_EQ(fs::status(path.toStdString()).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ::umask(umaskBefore);
    SaveShot(*main, "symbol_tool_new_folder_entry");
}

// Renaming a folder another program removed says so and makes nothing.
TEST_F(SymbolToolUserLibTest, RenamingAFolderThatIsGoneSaysSo) {
    const auto main = ShownWithLibrary();
    TUserLibPane& pane = *main->UserLib();
    QTreeWidgetItem* mine = Child(pane, QStringLiteral("Mine"));
    pane.Root()->setExpanded(true);
    QTest::mouseClick(pane.TvUserLib->viewport(), Qt::LeftButton, {}, pane.TvUserLib->visualItemRect(mine).center());
    ASSERT_EQ(pane.TvUserLib->currentItem(), mine);
    // The folder is removed straight from the disk, so the tool hears nothing and its tree still
    // shows Mine.
    fs::remove_all(Library() / "Mine");
    // Drains any count left over from showing the window, so the final check sees only what the
    // rename sends.
    Heard();
    ASSERT_TRUE(TypeName(pane, *pane.ReName1, QStringLiteral("Theirs")));
    EXPECT_FALSE(fs::exists(Library() / "Theirs"));
    EXPECT_EQ(mine->text(0), QStringLiteral("Mine"));
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.texts[0], QStringLiteral("The folder %1 no longer exists.")
                                     .arg(QString::fromStdString((Library() / "Mine").string())));
    EXPECT_EQ(Heard(), 0u);
}

TEST_F(SymbolToolUserLibTest, FolderChangesAreBroadcastAndOthersChangesIgnored) {
    const auto main = ShownWithLibrary();
    TUserLibPane& pane = *main->UserLib();
    ASSERT_TRUE(listening_);
    EXPECT_TRUE(main->MessageSocket().empty()) << "the tool takes no broadcasts";

    // Another program's change: a folder on the disk and its broadcast.
    fs::create_directories(Library() / "Theirs");
    // The peer sends WM_UPDATELIB into the test's channel folder from a separate process, and the
    // ear must count it exactly once.
    QProcess peer;
    peer.start(QStringLiteral(ZOR_CHANNEL_PEER),
               {QStringLiteral("send"), QString::fromStdString((folder_.Path() / "channel").string()),
                QStringLiteral("WM_UPDATELIB")});
    ASSERT_TRUE(peer.waitForFinished(10000));
    EXPECT_EQ(peer.readAllStandardOutput().trimmed(), "1") << "only the test's own ear takes it";
    EXPECT_EQ(Heard(), 1u);
    // The main window's handler returns false for the library-update message, and its tree still
    // lists only Mine even though Theirs exists on the disk.
    EXPECT_FALSE(main->WndProc(RegisterWindowMessage(kUpdateLibMessage)));
    EXPECT_EQ(Children(pane.Root()), QStringList{"Mine"});

    // The tool's own changes: a new folder, a rename, a delete, each told once.
    pane.TvUserLib->setCurrentItem(pane.Root());
    // The new node is made under the root; EndEdit with a name commits it, after which Valves is
    // on the disk and one broadcast has gone out.
    pane.actUserLibNewExecute();
    pane.EndEdit(pane.TvUserLib->currentItem(), QStringLiteral("Valves"));
    EXPECT_TRUE(fs::is_directory(Library() / "Valves"));
    EXPECT_EQ(Heard(), 1u);
    pane.EndEdit(Child(pane, QStringLiteral("Valves")), QStringLiteral("Pumps"));
    EXPECT_TRUE(fs::is_directory(Library() / "Pumps"));
    EXPECT_EQ(Heard(), 1u);
    pane.TvUserLib->setCurrentItem(Child(pane, QStringLiteral("Pumps")));
    // The queued Yes answers the message box the delete raises, so the removal goes ahead.
    messages.answers.push_back(QMessageBox::Yes);
    pane.actUserLibDeleteExecute();
    EXPECT_FALSE(fs::exists(Library() / "Pumps"));
    EXPECT_EQ(Heard(), 1u);
}

// A drawing program in a process of its own beside the tool, listing "Mine",
// and the last state it printed.
class SymbolToolWithDrawingTest : public SymbolToolUserLibTest {
protected:
    // Only the watch's standard output is read; its standard error is passed on to the test's own.
    SymbolToolWithDrawingTest() {
        drawing.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        drawing.start(QStringLiteral(ZOR_DRAWING_WATCH), {QString::fromStdString(Home().string()), QStringLiteral("Mine")});
    }
    ~SymbolToolWithDrawingTest() override {
        drawing.kill();
        drawing.waitForFinished(5000);
    }
    // Polls for up to 20 s: each round waits at most 5 ms for output, keeps the last complete line
    // in seen, and succeeds when that line equals state. The watch prints only when something
    // changes, so its last line is its current state.
    bool Shows(const QString& state) {
        return QTest::qWaitFor(
            [&] {
                drawing.waitForReadyRead(5);
                while (drawing.canReadLine())
                    seen = QString::fromUtf8(drawing.readLine()).trimmed();
                return seen == state;
            },
            20000);
    }

    QProcess drawing;
    QString seen;
};

// The drawing program runs as its own process beside the tool and follows
// each folder change the tool makes, and with it the entries dropped there.
TEST_F(SymbolToolWithDrawingTest, ARunningDrawingProgramFollowsTheTool) {
    const auto shows = [this](const QString& state) { return Shows(state); };
    ASSERT_TRUE(shows(QStringLiteral("tree=Mine list="))) << seen.toStdString();

    const auto main = ShownWithLibrary();
    TUserLibPane& pane = *main->UserLib();
    pane.TvUserLib->setCurrentItem(Child(pane, QStringLiteral("Mine")));
    // Adding the entry tells the watch nothing; the first state checked with the entry in it is
    // the one after the new folder below.
    DropOnList(pane, Drawn(*main, u"RectangleTool", {20, 20}, {60, 50}), {10, 10});
    ASSERT_EQ(pane.LvUserLib->count(), 1);
    const QString entry = QFileInfo(pane.Entry(pane.LvUserLib->item(0))->dataPath).fileName();

    pane.TvUserLib->setCurrentItem(pane.Root());
    pane.actUserLibNewExecute();
    pane.EndEdit(pane.TvUserLib->currentItem(), QStringLiteral("Valves"));
    // The watch's tree gains Valves, and its list, still Mine's, now holds the dropped entry.
    EXPECT_TRUE(shows(QStringLiteral("tree=Mine,Valves list=") + entry)) << seen.toStdString();
    pane.EndEdit(Child(pane, QStringLiteral("Valves")), QStringLiteral("Pumps"));
    EXPECT_TRUE(shows(QStringLiteral("tree=Mine,Pumps list=") + entry)) << seen.toStdString();
    pane.TvUserLib->setCurrentItem(Child(pane, QStringLiteral("Pumps")));
    messages.answers.push_back(QMessageBox::Yes);
    pane.actUserLibDeleteExecute();
    EXPECT_TRUE(shows(QStringLiteral("tree=Mine list=") + entry)) << seen.toStdString();
}

// A large selection: thousands of elements, most of them group members, a
// record of more than a megabyte, kept while the drawing program runs.
TEST_F(SymbolToolWithDrawingTest, ALargeDroppedSelectionReachesTheDrawingProgram) {
    const std::vector<std::uint8_t> bytes = bench::TopLevelTemplet(bench::SheetOfElements(5000));
    const std::string record(bytes.begin(), bytes.end());
    ASSERT_GT(record.size(), 1'000'000u);
    ASSERT_TRUE(Shows(QStringLiteral("tree=Mine list="))) << seen.toStdString();

    const auto main = ShownWithLibrary();
    TUserLibPane& pane = *main->UserLib();
    pane.TvUserLib->setCurrentItem(Child(pane, QStringLiteral("Mine")));
    // Timing starts before the drop and ends when the watch shows the new folder with the entry,
    // so it covers writing the record and the broadcast.
    const auto start = std::chrono::steady_clock::now();
    DropOnList(pane, record, {10, 10});
    ASSERT_EQ(pane.LvUserLib->count(), 1);
    const QString entry = QFileInfo(pane.Entry(pane.LvUserLib->item(0))->dataPath).fileName();
    EXPECT_EQ(FilesOf("Mine").at(entry.toStdString()), record);
    // An entry is no folder change: a new folder tells the drawing program.
    pane.TvUserLib->setCurrentItem(pane.Root());
    pane.actUserLibNewExecute();
    pane.EndEdit(pane.TvUserLib->currentItem(), QStringLiteral("Valves"));
    EXPECT_TRUE(Shows(QStringLiteral("tree=Mine,Valves list=") + entry)) << seen.toStdString();
    std::fprintf(stderr, "drop until listed elsewhere: %lld ms\n",
                 (long long)std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
    // A drawing program started afterwards lists it from the disk.
    drawing.kill();
    drawing.waitForFinished(5000);
    // A new watch process reads Userlib from the disk at start and must show the same folders and
    // entry.
    drawing.start(QStringLiteral(ZOR_DRAWING_WATCH), {QString::fromStdString(Home().string()), QStringLiteral("Mine")});
    EXPECT_TRUE(Shows(QStringLiteral("tree=Mine,Valves list=") + entry)) << seen.toStdString();
}

} // namespace
} // namespace zor::app::test
