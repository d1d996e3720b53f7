/*
 * Drives the user-library pane of the shown main window against a real Userlib folder under the
 * fixture's home. The tests cover building the folder tree, listing a folder's .dat entries with
 * thumbnails, renaming, creating and deleting folders, deleting entries, dragging an entry into
 * the drawing, and rebuilding on a library-update broadcast. Folders and files are made on disk
 * before ShownWithLibrary builds the pane, or Rebuild is called after they change. The fixture
 * listens on its own message channel, so each test counts the pane's update broadcasts with Heard.
 */
#include "LibraryPanesFixture.h"
#include "MainFrame.h"
#include "Shell.h"
#include "UserLibDragDrop.h"
#include "UserLibPane.h"
#include "WindowMessages.h"

#include "channel/MessageChannel.h"

#include "ProcessStateScope.h"

#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

#include <optional>

namespace zor::app::test {
namespace {

// A shell in which every call fails. Installed through TShellScope, it makes moving a folder to
// the trash fail.
class TRefusingTrash final : public IShell {
public:
    bool OpenDocument(const QString&) override { return false; }
    bool StartProgram(const std::filesystem::path&, const QStringList&) override { return false; }
    bool MoveToTrash(const QString&) override { return false; }
    bool RestartThis() override { return false; }
};

class UserLibPaneTest : public LibraryPanesTest {
protected:
    // The library folder exists before any test builds the pane, even when the test puts nothing
    // in it.
    UserLibPaneTest() { fs::create_directories(Library()); }

    fs::path Library() const { return Home() / "Userlib"; }
    QString Folder(const std::string& relative) const {
        // Paths end in a slash, as NodePath and entry paths are compared below; an empty relative
        // path gives the library root itself.
        return QString::fromStdString((relative.empty() ? Library() : Library() / relative).string()) + u'/';
    }
    fs::path Channel() const { return folder_.Path() / "channel"; }
    void Folders(std::initializer_list<const char*> paths) const {
        for (const char* path : paths)
            fs::create_directories(Library() / path);
    }
    void File(const std::string& relative, const std::vector<std::uint8_t>& bytes) const {
        // Binary mode writes the bytes unchanged on every platform.
        std::ofstream(Library() / relative, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // A real Templet record: the starter library's double-acting cylinder.
    std::vector<std::uint8_t> Record() {
        // Loads the stored data of the CYL-DA symbol through the fixture's database; the EXPECTs
        // report a failed load without stopping the test.
        io::MemoryStream data;
        EXPECT_TRUE(database_.OpenDatabases());
        EXPECT_TRUE(database_.LoadSymbolDataBySymbolID(QStringLiteral("CYL-DA"), data));
        return data.Bytes();
    }
    static QStringList Children(const QTreeWidgetItem* node) {
        QStringList texts;
        for (int i = 0; i < node->childCount(); ++i)
            texts << node->child(i)->text(0);
        return texts;
    }
    // Walks down from the root, matching one child text per step. The result is null as soon as a
    // step finds no match, and it stays null because the inner loop checks node. With duplicate
    // texts, the last matching child wins.
    static QTreeWidgetItem* NodeAt(TUserLibPane& pane, const QStringList& texts) {
        QTreeWidgetItem* node = pane.Root();
        for (const QString& text : texts) {
            QTreeWidgetItem* next = nullptr;
            for (int i = 0; node && i < node->childCount(); ++i)
                if (node->child(i)->text(0) == text)
                    next = node->child(i);
            node = next;
        }
        return node;
    }
    // Reads each list item's dataPath through the pane's Entry, in list order.
    static QStringList EntryPaths(TUserLibPane& pane) {
        QStringList paths;
        for (int i = 0; i < pane.LvUserLib->count(); ++i)
            paths << pane.Entry(pane.LvUserLib->item(i))->dataPath;
        return paths;
    }
    // Lists only the top level of the library, sorted, so the rows compare regardless of directory
    // order.
    QStringList DiskFolders() const {
        QStringList names;
        for (const auto& entry : fs::directory_iterator(Library()))
            names << QString::fromStdString(entry.path().filename().string());
        names.sort();
        return names;
    }
    // Broadcasts the test hears, after the event loop ran.
    std::size_t Heard() {
        Idle();
        QTest::qWait(20);
        Idle();
        return std::exchange(heard_, 0);
    }

    // The language is English for the test's lifetime, so message texts compare against English
    // strings.
    zor::test::ValueScope<QString> language_{GLanguageName, QStringLiteral("English")};
    std::size_t heard_ = 0;
    // Listens only for kUpdateLibMessage on the test's channel.
    channel::TMessageChannel ear_{{std::string(kUpdateLibMessage)}, Channel()};
    // Members are initialised in declaration order, so heard_ and ear_ exist before this lambda
    // hooks OnMessage and starts listening. The result is kept so a test can assert it.
    bool listening_ = [this] {
        ear_.OnMessage = [this](const std::string&) { ++heard_; };
        return ear_.Listen();
    }();
};

TEST_F(UserLibPaneTest, FoldersNestSortedAndAFolderListsItsOwnEntries) {
    Folders({"A/B/C", "beta", "Gamma"});
    // Links are not followed: a loop ends, a link to a folder is no folder.
    fs::create_directory_symlink(Library() / "A", Library() / "A" / "B" / "loop");
    // TWO.DAT has an upper-case extension and is not a record, yet it is still listed; one.bmp and
    // b.dat, which sits one level up, are not.
    File("A/B/C/one.dat", Record());
    File("A/B/C/TWO.DAT", zor::test::Bytes("not a record of any kind"));
    File("A/B/C/one.bmp", zor::test::Bytes("BM"));
    File("A/B/b.dat", Record());
    const auto main = ShownWithLibrary();
    TUserLibPane& pane = *main->UserLib();
    ASSERT_TRUE(listening_);

    ASSERT_EQ(pane.TvUserLib->topLevelItemCount(), 1);
    EXPECT_EQ(pane.Root()->text(0), QStringLiteral("Userlib"));
    // The order ignores case: beta comes before Gamma, although by character code G sorts before
    // b.
    EXPECT_EQ(Children(pane.Root()), (QStringList{"A", "beta", "Gamma"}));
    QTreeWidgetItem* c = NodeAt(pane, {"A", "B", "C"});
    ASSERT_TRUE(c);
    // B lists only C, because the link named loop does not count as a folder.
    EXPECT_EQ(Children(c->parent()), QStringList{"C"});
    // NodePath gives the folder that holds a node, ending in a slash: C gives A/B/, and A gives
    // the library root.
    EXPECT_EQ(pane.NodePath(c), Folder("A/B"));
    EXPECT_EQ(pane.NodePath(pane.Root()->child(0)), Folder(""));

    pane.TvUserLib->setCurrentItem(c);
    EXPECT_EQ(EntryPaths(pane), (QStringList{Folder("A/B/C") + "one.dat", Folder("A/B/C") + "TWO.DAT"}));
    const TUserLibData& entry = *pane.Entry(pane.LvUserLib->item(1));
    // The picture path keeps the upper-case stem and takes .bmp, although no TWO.bmp exists.
    EXPECT_EQ(entry.picturePath, Folder("A/B/C") + "TWO.bmp");
    // itemIndex follows the item's row in the list.
    EXPECT_EQ(entry.itemIndex, 1);
    EXPECT_EQ(entry.nodeIndex, 0);
    // Both framed; the record drawn inside the frame, the damaged one left white and named.
    for (int i = 0; i < 2; ++i) {
        const QImage thumbnail = pane.LvUserLib->item(i)->icon().pixmap(48, 48).toImage();
        ASSERT_EQ(thumbnail.size(), QSize(48, 48));
        // At row 20 of the 48 by 48 icon, column 2 is on the black frame and column 0 is white.
        EXPECT_EQ(thumbnail.pixel(2, 20), qRgb(0, 0, 0)) << i;
        EXPECT_EQ(thumbnail.pixel(0, 20), qRgb(255, 255, 255)) << i;
        int drawn = 0;
        // Counts the non-white pixels in the inner 40 by 40 square; only the valid record in row 0
        // may draw anything.
        for (int y = 4; y < 44; ++y)
            for (int x = 4; x < 44; ++x)
                drawn += thumbnail.pixel(x, y) != qRgb(255, 255, 255);
        EXPECT_EQ(drawn > 0, i == 0) << i;
    }
    // The hint label names the entry that could not be read.
    EXPECT_TRUE(main->Frame()->Label(QStringLiteral("labHint"))->text().contains(QStringLiteral("TWO.DAT")));
    // Where ZOR_SCREENSHOTS names a folder, the page is saved there to be looked at.
    if (const QByteArray shots = qgetenv("ZOR_SCREENSHOTS"); !shots.isEmpty()) {
        c->parent()->parent()->setExpanded(true);
        c->parent()->setExpanded(true);
        main->findChild<QAbstractButton*>(QStringLiteral("BtnSelect7"))->click();
        pane.LvUserLib->item(0)->setSelected(true);
        Idle();
        EXPECT_TRUE(main->grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/user_library.png")));
    }
    // Read-only here: no editor, no menus.
    pane.TvUserLib->editItem(c);
    EXPECT_FALSE(pane.TvUserLib->findChild<QLineEdit*>());
    EXPECT_EQ(pane.TvUserLib->contextMenuPolicy(), Qt::NoContextMenu);
    // Building and browsing the pane sends no broadcast.
    EXPECT_EQ(Heard(), 0u);
}

TEST_F(UserLibPaneTest, TheEndOfAnEdit) {
    const auto main = ShownWithLibrary();
    TUserLibPane& pane = *main->UserLib();
    main->SetUserLibEditable(true);
    // 300 characters, a length the rename refuses with one message.
    const QString tooLong(300, u'x');
    // Each row gives the node edited, the text typed, the text the node keeps, the library's
    // folders afterwards, the broadcasts heard and the messages shown. The same name or a change
    // of case alone does nothing. A sibling's name keeps the old one and brings one message. Blank
    // text, .., separators, a tab and NUL are refused without a message. A new node that gets a
    // refused name stays a single space with no folder, and the last row expects one broadcast and
    // one message.
    const struct {
        const char* node; // an existing folder, or null for a new blank node
        QString typed;
        QString kept;
        QStringList disk;
        std::size_t broadcasts;
        int messages;
    } rows[] = {
        {"Valves", "Valves", "Valves", {"Pumps", "Valves"}, 0, 0},
        {"Valves", "VALVES", "Valves", {"Pumps", "Valves"}, 0, 0},
        {"Valves", "Pumps", "Valves", {"Pumps", "Valves"}, 0, 1},
        {"Valves", "  ", "Valves", {"Pumps", "Valves"}, 0, 0},
        {"Valves", "..", "Valves", {"Pumps", "Valves"}, 0, 0},
        {"Valves", "a/b", "Valves", {"Pumps", "Valves"}, 0, 0},
        {"Valves", "a\\b", "Valves", {"Pumps", "Valves"}, 0, 0},
        {"Valves", "tab\there", "Valves", {"Pumps", "Valves"}, 0, 0},
        {"Valves", QStringLiteral("nul") + QChar(0), "Valves", {"Pumps", "Valves"}, 0, 0},
        {"Valves", "Cylinders", "Cylinders", {"Cylinders", "Pumps"}, 1, 0},
        {"Valves", tooLong, "Valves", {"Pumps", "Valves"}, 0, 1},
        {nullptr, " ", " ", {"Pumps", "Valves"}, 0, 0},
        {nullptr, "Fresh", "Fresh", {"Fresh", "Pumps", "Valves"}, 1, 0},
        {nullptr, "..", " ", {"Pumps", "Valves"}, 0, 0},
        {nullptr, tooLong, " ", {"Pumps", "Valves"}, 1, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE((row.node ? row.node : "new") + std::string(" <- ") + row.typed.left(20).toStdString());
        // Each row starts from just Valves and Pumps on disk, rebuilt into the tree, with no
        // messages recorded.
        fs::remove_all(Library());
        Folders({"Valves", "Pumps"});
        pane.Rebuild();
        messages.texts.clear();
        QTreeWidgetItem* node = NodeAt(pane, {"Valves"});
        if (!row.node) {
            pane.TvUserLib->setCurrentItem(pane.Root());
            // A new folder node starts with the text of a single space and becomes the current
            // item under the root.
            pane.actUserLibNewExecute();
            node = pane.TvUserLib->currentItem();
            ASSERT_EQ(node->parent(), pane.Root());
            ASSERT_EQ(node->text(0), QStringLiteral(" "));
        }
        // Drops broadcasts left over from earlier rows, so the count below belongs to this row
        // alone.
        Heard();
        pane.EndEdit(node, row.typed);
        EXPECT_EQ(node->text(0), row.kept);
        EXPECT_EQ(DiskFolders(), row.disk);
        EXPECT_EQ(Heard(), row.broadcasts);
        EXPECT_EQ(messages.texts.size(), row.messages);
        // Only the clash row checks the text, which names the full path of the existing folder.
        if (row.typed == QStringLiteral("Pumps")) {
            EXPECT_EQ(messages.texts.value(0), QStringLiteral("The folder %1 already exists.").arg(Folder("") + row.typed));
        }
    }
}

TEST_F(UserLibPaneTest, TheEditorRenamesButNeverTheRootAndTheListFollows) {
    Folders({"Valves/Small", "Userlib"});
    File("Valves/Small/e.dat", Record());
    const auto main = ShownWithLibrary();
    TUserLibPane& pane = *main->UserLib();
    main->SetUserLibEditable(true);

    pane.TvUserLib->editItem(pane.Root());
    // The root opens no editor, even when the pane is editable.
    EXPECT_FALSE(pane.TvUserLib->findChild<QLineEdit*>());
    // Only the root is the library's own folder; a folder named like it is an ordinary one.
    EXPECT_TRUE(pane.TvUserLibEditing(NodeAt(pane, {"Userlib"})));

    QTreeWidgetItem* small = NodeAt(pane, {"Valves", "Small"});
    pane.TvUserLib->setCurrentItem(small);
    ASSERT_EQ(pane.LvUserLib->count(), 1);
    QTreeWidgetItem* valves = small->parent();
    pane.TvUserLib->editItem(valves);
    auto* editor = pane.TvUserLib->findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    editor->setText(QStringLiteral("Large"));
    // Return commits the edit through the editor, the way a user does, rather than through a
    // direct call to EndEdit.
    QTest::keyClick(editor, Qt::Key_Return);
    Idle();
    EXPECT_EQ(valves->text(0), QStringLiteral("Large"));
    EXPECT_TRUE(fs::is_directory(Library() / "Large" / "Small"));
    // The rename is broadcast once.
    EXPECT_EQ(Heard(), 1u);
    // The listed entries were re-listed under the new name.
    EXPECT_EQ(EntryPaths(pane), QStringList{Folder("Large/Small") + "e.dat"});

    // A rebuild keeps the listed folder listed and highlighted; one without it empties the list.
    pane.Rebuild();
    // Both the tree's current item and the remembered node are the rebuilt Large/Small node.
    EXPECT_EQ(pane.TvUserLib->currentItem(), NodeAt(pane, {"Large", "Small"}));
    EXPECT_EQ(main->LibraryPanes()->RememberedNode().Node(), NodeAt(pane, {"Large", "Small"}));
    EXPECT_EQ(pane.LvUserLib->count(), 1);
    fs::remove_all(Library() / "Large");
    pane.Rebuild();
    EXPECT_EQ(pane.LvUserLib->count(), 0);
    // ListedFolder is empty once its folder no longer exists.
    EXPECT_TRUE(pane.ListedFolder().isEmpty());
}

TEST_F(UserLibPaneTest, DeletingFoldersAndEntries) {
    const zor::test::TempFolder data("zor_trash");
    // XDG_DATA_HOME points the trash into the temp folder, so folders moved to the trash land
    // under its Trash/files.
    const zor::test::ScopedEnv trashHome("XDG_DATA_HOME", data.Path().c_str());
    Folders({"Valves/Small"});
    for (const char* name : {"a.dat", "b.dat", "c.dat", "a.bmp", "b.bmp"})
        File(std::string("Valves/") + name, Record());
    const auto main = ShownWithLibrary();
    TUserLibPane& pane = *main->UserLib();
    main->SetUserLibEditable(true);

    // With no current node, the menu's New is disabled.
    pane.TvUserLib->setCurrentItem(nullptr);
    pane.UserLibPopupMenu1Popup();
    EXPECT_FALSE(pane.New1->isEnabled());
    pane.TvUserLib->setCurrentItem(pane.Root());
    pane.UserLibPopupMenu1Popup();
    EXPECT_TRUE(pane.New1->isEnabled() && pane.ReName1->isEnabled() && pane.Delete1->isEnabled());
    // Deleting the root does nothing.
    pane.actUserLibDeleteExecute();
    EXPECT_TRUE(messages.texts.isEmpty()) << "the root is refused without a question";

    QTreeWidgetItem* small = NodeAt(pane, {"Valves", "Small"});
    // No, Cancel and no queued answer each keep the folder. Yes with a shell whose trash refuses
    // keeps it and adds a second message. Only Yes with the real shell moves the folder to the
    // trash, takes its node away and broadcasts once.
    const struct {
        std::optional<QMessageBox::StandardButton> answer;
        bool trashRefuses;
        bool deleted;
    } rows[] = {{QMessageBox::No, false, false},
                {QMessageBox::Cancel, false, false},
                {std::nullopt, false, false},
                {QMessageBox::Yes, true, false},
                {QMessageBox::Yes, false, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(int(row.answer.value_or(QMessageBox::NoButton)));
        pane.TvUserLib->setCurrentItem(small);
        messages.texts.clear();
        if (row.answer)
            messages.answers.push_back(*row.answer);
        // Declared before the scope so it outlives it. It is installed only when the row asks, and
        // the scope ends with the pass.
        TRefusingTrash refusing;
        std::optional<TShellScope> shell;
        if (row.trashRefuses)
            shell.emplace(refusing);
        pane.actUserLibDeleteExecute();
        ASSERT_GE(messages.texts.size(), 1);
        // chopped(1) drops Folder's trailing slash, so the question names the folder as a plain
        // path.
        EXPECT_EQ(messages.texts[0], QStringLiteral("Delete the folder %1 and everything in it?").arg(Folder("Valves/Small").chopped(1)));
        EXPECT_EQ(messages.texts.size(), row.trashRefuses ? 2 : 1);
        EXPECT_EQ(fs::exists(Library() / "Valves" / "Small"), !row.deleted);
        EXPECT_EQ(NodeAt(pane, {"Valves", "Small"}) == nullptr, row.deleted);
        EXPECT_EQ(Heard(), row.deleted ? 1u : 0u);
    }
    // The folder that the last row deleted sits in the trash under its own name.
    EXPECT_TRUE(fs::is_directory(data.Path() / "Trash" / "files" / "Small"));

    // Two of three entries: their ".dat" files and items go, nothing else, and nobody is told.
    pane.TvUserLib->setCurrentItem(NodeAt(pane, {"Valves"}));
    ASSERT_EQ(pane.LvUserLib->count(), 3);
    pane.LvUserLib->item(0)->setSelected(true);
    pane.LvUserLib->item(1)->setSelected(true);
    pane.ActDelSymbolExecute();
    // The list keeps only the unselected c.dat.
    EXPECT_EQ(EntryPaths(pane), QStringList{Folder("Valves") + "c.dat"});
    for (const char* gone : {"a.dat", "b.dat"})
        EXPECT_FALSE(fs::exists(Library() / "Valves" / gone));
    for (const char* kept : {"c.dat", "a.bmp", "b.bmp"})
        EXPECT_TRUE(fs::exists(Library() / "Valves" / kept));
    EXPECT_EQ(Heard(), 0u);
}

TEST_F(UserLibPaneTest, AnEntryIsDraggedIntoTheDrawingAsItIs) {
    Folders({"Valves"});
    File("Valves/good.dat", Record());
    // 200 bytes of x stand in the place of a record that cannot be read.
    File("Valves/zbad.dat", zor::test::Bytes(std::string(200, 'x')));
    const auto main = ShownWithLibrary();
    TUserLibPane& pane = *main->UserLib();
    TFrmDrawCAD& window = *main->ActiveDrawingWindow();
    pane.SetDragRunner(RunnerInto(window));
    pane.TvUserLib->setCurrentItem(NodeAt(pane, {"Valves"}));
    ASSERT_EQ(pane.LvUserLib->count(), 2);

    QListWidgetItem* good = pane.LvUserLib->item(0);
    // With no current item, starting a drag returns false.
    EXPECT_FALSE(pane.LvUserLibDrag(good)) << "nothing selected";
    pane.LvUserLib->setCurrentItem(good);
    QWidget* viewport = pane.LvUserLib->viewport();
    const QPoint at = pane.LvUserLib->visualItemRect(good).center();
    // A press, a move past the start-drag distance and a release make the list start a drag.
    Mouse(viewport, QEvent::MouseButtonPress, at, Qt::LeftButton);
    Mouse(viewport, QEvent::MouseMove, at + QPoint(QApplication::startDragDistance() + 2, 0));
    Mouse(viewport, QEvent::MouseButtonRelease, at, Qt::LeftButton);
    // Afterwards the drawing holds exactly one top-level element.
    ASSERT_EQ(TopLevel(window.Control()).size(), 1u);
    EXPECT_EQ(KindOf(*TopLevel(window.Control()).front().Get()), vecdraft::etElement);
    EXPECT_EQ(main->UserLibDragDrop()->Control(), nullptr) << "bound for the drag only";

    QListWidgetItem* bad = pane.LvUserLib->item(1);
    pane.LvUserLib->setCurrentItem(bad);
    // The unreadable record refuses the drag, adds nothing to the drawing and puts its name in the
    // hint.
    EXPECT_FALSE(pane.LvUserLibDrag(bad));
    EXPECT_EQ(TopLevel(window.Control()).size(), 1u);
    EXPECT_TRUE(main->Frame()->Label(QStringLiteral("labHint"))->text().contains(QStringLiteral("zbad.dat")));
}

TEST_F(UserLibPaneTest, AnotherProgramsBroadcastRebuildsTheTree) {
    Folders({"Valves"});
    const auto main = ShownWithLibrary();
    TUserLibPane& pane = *main->UserLib();
    // The window has its own message socket, so a peer process can reach it.
    ASSERT_FALSE(main->MessageSocket().empty());
    // A highlighted user-library folder, then the rebuild, then a class highlighted.
    pane.Root()->setExpanded(true);
    NodeAt(pane, {"Valves"})->setExpanded(true);
    ASSERT_EQ(main->LibraryPanes()->RememberedNode().Node(), NodeAt(pane, {"Valves"}));
    Folders({"Pumps"});

    // Runs the channel peer program to send one message name on the test channel. It waits up to
    // ten seconds and returns what the peer prints.
    const auto send = [&](const QString& name) {
        QProcess peer;
        peer.start(QStringLiteral(ZOR_CHANNEL_PEER),
                   {QStringLiteral("send"), QString::fromStdString(Channel().string()), name});
        EXPECT_TRUE(peer.waitForFinished(10000));
        return peer.readAllStandardOutput().trimmed();
    };
    // The window and the test's own ear each take a known name.
    EXPECT_EQ(send(QStringLiteral("WM_UPDATELIBX")), "2");
    EXPECT_EQ(send(QStringLiteral("WM_CHANGESELECT")), "2");
    // Neither name rebuilds the tree: Pumps, already made on disk, is still missing from it.
    Heard();
    EXPECT_EQ(Children(pane.Root()), QStringList{"Valves"});
    EXPECT_EQ(send(QStringLiteral("WM_UPDATELIB")), "2");
    // The rebuild comes through the event loop, so the test waits up to ten seconds for Pumps to
    // appear.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pane.Root()->childCount() == 2; }, 10000));
    EXPECT_EQ(Children(pane.Root()), (QStringList{"Pumps", "Valves"}));

    TLibraryPanes& panes = Panes(*main);
    // After the rebuild, highlighting a class in the library tree moves the remembered node to it.
    panes.TreeView1->setCurrentItem(Node(panes.TreeView1, QStringLiteral("C111")));
    EXPECT_EQ(panes.RememberedNode().Node(), Node(panes.TreeView1, QStringLiteral("C111")));
}

} // namespace
} // namespace zor::app::test
