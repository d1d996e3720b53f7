// The hidden File items that save elements as symbol files and lay DXF
// files out in cells, with the file chooser scripted.

#include "DrawingWindowFixture.h"
#include "FrmDrawCAD.h"
#include "MainFrame.h"
#include "SymbolBatchCommands.h"

#include <QAction>

#include <QDir>
#include <QImage>

namespace zor::app::test {

namespace {

using Element = com::ComPtr<vecdraft::IElement>;

// Each test gets a shown main window and a scripted file chooser installed for the test's length;
// the destructor closes the window. filesScope_ is declared after files because it is built from
// it, and members are initialised in declaration order.
class SymbolBatchCommandsTest : public DrawingWindowTest {
protected:
    ~SymbolBatchCommandsTest() override { main_->close(); }
    vecdraft::IVecdraft& Control() const { return main_->ActiveDrawingWindow()->Control(); }
    QAction* Item(const char* name) const { return main_->Frame()->Action(QString::fromLatin1(name)); }
    void Select(std::initializer_list<vecdraft::IElement*> elements) const {
        for (vecdraft::IElement* element : elements)
            Check(Control().Select(element, vecdraft::saSelect));
    }
    // Paths under the test's home folder; Out({}) is the home folder itself, used with mkpath to
    // make subfolders.
    QString Out(const QString& name) const { return QDir(QString::fromStdString(Home().string())).filePath(name); }
    // Folders are listed as well as files, so a folder left where a file was expected shows up in
    // the comparison.
    static QStringList Files(const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot); }
    // A socket placed at x whose name is what the symbol file name is built from.
    Element Named(const QString& name, double x) const {
        Element socket = Socket(Control(), x);
        Check(socket->put_Name(Wide(name)));
        return socket;
    }
    static QString Fixture(const char* name) {
        return QDir(QStringLiteral(ZOR_FIXTURES_DIR "/dxf")).filePath(QString::fromLatin1(name));
    }

    std::unique_ptr<TFrmMain> main_ = Shown();
    TScriptedFileDialogs files;
    TFileDialogsScope filesScope_{files};
};

TEST_F(SymbolBatchCommandsTest, CellsRunAcrossThePageRowByRow) {
    struct Case {
        vecdraft::TxCADPoint from;
        double pageWidth;
        vecdraft::TxCADPoint to;
    };
    // The cases expect a cell step of 50: from x 25 on a 420 page the next is 75, and from 370 it
    // is 420. From 375 the next x of 425 would pass 420, so a new row starts at x 25, y 75.
    const Case cases[] = {
        {{25, 25, 0}, 420, {75, 25, 0}},
        {{370, 25, 0}, 420, {420, 25, 0}}, // exactly at the edge still fits
        {{375, 25, 0}, 420, {25, 75, 0}},
        {{25, 75, 0}, 40, {25, 125, 0}},   // a page narrower than a cell: one column
    };
    for (const Case& c : cases) {
        const vecdraft::TxCADPoint next = TSymbolBatchCommands::NextCell(c.from, c.pageWidth);
        EXPECT_EQ(next.x, c.to.x) << c.from.x << " on " << c.pageWidth;
        EXPECT_EQ(next.y, c.to.y) << c.from.x << " on " << c.pageWidth;
    }
}

TEST_F(SymbolBatchCommandsTest, ASymbolsFileNameIsTheNamesFileNamePartWithoutItsExtension) {
    // The cases expect only the part after the last slash or backslash to count, with the first
    // dot and up to three characters after it cut out: a.b.dxf loses .b.d and leaves axf, and
    // short.dx loses .dx.
    const std::pair<const char*, const char*> cases[] = {
        {"/work/symbols/valve.dxf", "valve"},
        {"C:\\symbols\\pump.dxf", "pump"},
        {"../../outside.dxf", "outside"},
        {"noextension", "noextension"},
        {"short.dx", "short"},
        {"a.b.dxf", "axf"}, // the first dot and three characters after it
        {"/work/.dxf", ""},
        {"..", ""},
        {"", ""},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(TSymbolBatchCommands::SymbolFileName(QString::fromUtf8(name)), QString::fromUtf8(expected)) << name;
}

TEST_F(SymbolBatchCommandsTest, SelectedElementsAreSavedAsPictureAndDataInTheChosenFolder) {
    QDir(Out({})).mkpath(QStringLiteral("out"));
    const Element valve = Named(QStringLiteral("/elsewhere/valve.dxf"), 10);
    // Only the file name part of ../../escape.dxf is kept, so its pair lands in out and not two
    // folders up.
    const Element escape = Named(QStringLiteral("../../escape.dxf"), 40);
    // An empty name gives an empty symbol name, and the expected listing has no files for it.
    const Element unnamed = Named(QString(), 70);
    Select({valve.Get(), escape.Get(), unnamed.Get()});
    // The pair goes into the chosen path's folder; the chosen file name itself, whatever, is not
    // used.
    files.answers = {Out(QStringLiteral("out/whatever"))};
    Item("N4")->trigger();
    EXPECT_EQ(Files(Out(QStringLiteral("out"))),
              (QStringList{"escape.bmp", "escape.dat", "valve.bmp", "valve.dat"}));
    EXPECT_EQ(QImage(Out(QStringLiteral("out/valve.bmp"))).size(), QSize(32, 32));
    EXPECT_GT(QFileInfo(Out(QStringLiteral("out/valve.dat"))).size(), 0);

    // One element, under the chosen name.
    files.answers = {Out(QStringLiteral("single"))};
    Item("N92")->trigger();
    EXPECT_TRUE(QFile::exists(Out(QStringLiteral("single.bmp"))));
    EXPECT_TRUE(QFile::exists(Out(QStringLiteral("single.dat"))));
}

TEST_F(SymbolBatchCommandsTest, APairThatCannotBeWrittenLeavesNeitherFile) {
    // A folder already named valve.dat stops the data from being written; one message is expected,
    // and no picture or other file is left beside it.
    QDir(Out({})).mkpath(QStringLiteral("out/valve.dat")); // a folder where the data goes
    Select({Named(QStringLiteral("valve.dxf"), 10).Get()});
    files.answers = {Out(QStringLiteral("out/x"))};
    Item("N4")->trigger();
    EXPECT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(Files(Out(QStringLiteral("out"))), QStringList{"valve.dat"}) << "no picture, no temporary file";
}

TEST_F(SymbolBatchCommandsTest, DxfFilesAreImportedIntoCellsAndTheHoldEndsOnAnError) {
    // A page 100 wide fits two 50-wide cells per row, so the third import starts the second row at
    // 25,75.
    Check(Control().put_PageWidth(100));
    files.multiple = {Fixture("line.dxf"), Fixture("circle.dxf"), Fixture("line.dxf")};
    Item("N3")->trigger();
    std::vector<Element> groups = TopLevel(Control());
    ASSERT_EQ(groups.size(), 3u);
    const double cells[][2] = {{25, 25}, {75, 25}, {25, 75}};
    for (std::size_t i = 0; i < groups.size(); ++i) {
        vecdraft::TxCADPoint centre{};
        Check(groups[i]->get_Center(&centre));
        EXPECT_NEAR(centre.x, cells[i][0], 1e-6) << i;
        EXPECT_NEAR(centre.y, cells[i][1], 1e-6) << i;
    }

    // A file that cannot be read stops the import; the drawing is no longer held.
    files.multiple = {Fixture("line.dxf"), Out(QStringLiteral("missing.dxf")), Fixture("circle.dxf")};
    Item("N3")->trigger();
    EXPECT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(TopLevel(Control()).size(), 4u);
    int repaints = 0;
    // A refresh that repaints shows that the drawing is no longer held after the error.
    main_->ActiveDrawingWindow()->Host().Events().OnViewAfterRefresh = [&repaints] { ++repaints; };
    Check(Control().Refresh(com::VARIANT_TRUE));
    EXPECT_GT(repaints, 0);
}

} // namespace

} // namespace zor::app::test
