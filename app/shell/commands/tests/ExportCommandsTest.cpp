// The export, DXF import and parts-list commands through their menu items,
// with the file chooser scripted and the written files read by outside tools.

#include "EditCommandsFixture.h"

#include "DrawingWindowFixture.h"
#include "ExportCommands.h"

#include "CheckTools.h"

#include "dialogs/SetDxfLineKind.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>

namespace zor::app::test {

namespace {

using zor::test::RunPython;
using zor::test::RunTool;

class ExportCommandsTest : public EditCommandsTest {
protected:
    // Each test starts from one connector drawn from (10,10,0) to (60,40,0); its handle is kept so
    // a test can change the connector's style before exporting.
    ExportCommandsTest() { Check(Control().DrawConnector({10, 10, 0}, {60, 40, 0}, connector_.Put())); }

    // Every file the commands write or read is placed in the test's home directory, so a test can
    // check for it or for its absence by plain name.
    QString Out(const QString& name) const { return QDir(QString::fromStdString(Home().string())).filePath(name); }
    // Clicks the item the way the menu does.
    void Click(const char* item) const {
        // ASSERT_NE inside a void helper returns only from Click, not from the calling test, so a
        // missing item is reported and the test then goes on.
        QAction* action = Item(item);
        ASSERT_NE(action, nullptr) << item;
        action->trigger();
    }
    void ChooseLineTypes(std::function<void(TFrmSetDxfLineKind&)> choose, bool ok = true) {
        dialogs.actions[QStringLiteral("FrmSetDxfLineKind")] = [choose, ok](QDialog& dialog) {
            auto& form = static_cast<TFrmSetDxfLineKind&>(dialog);
            choose(form);
            if (!ok)
                return int(QDialog::Rejected);
            form.BtnOk->click();
            return int(QDialog::Accepted);
        };
    }

    // Members are built in declaration order, so files exists before filesScope_ takes it, and the
    // scope ends before files is destroyed.
    TScriptedFileDialogs files;
    TFileDialogsScope filesScope_{files};
    com::ComPtr<vecdraft::IConnectorElement> connector_;
};

TEST_F(ExportCommandsTest, EachPictureIsWrittenUnderTheConfirmedNameAndReadsBack) {
    struct Case {
        const char* item;
        const char* answer;
        const char* written;
        const char* filter;
    };
    // answer is what the chooser returns and written is the file expected on disk: "plain" and
    // "meta" gain the filter's extension, while "x.tiff" and "A.JPG" keep theirs, so an upper-case
    // extension counts as already present.
    const Case cases[] = {
        {"IFF1", "x.tiff", "x.tiff", "tiff (*.tiff)"},
        {"JPEG1", "A.JPG", "A.JPG", "jpg (*.jpg)"},
        {"NBmp2", "plain", "plain.bmp", "bmp (*.bmp)"},
        {"WMF1", "meta", "meta.wmf", "wmf (*.wmf)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // Filters are cleared per case so the check below sees only the one filter offered by this
        // item's chooser.
        files.filters.clear();
        files.answers = {Out(QString::fromLatin1(c.answer))};
        Click(c.item);
        EXPECT_EQ(files.filters, QStringList{QString::fromLatin1(c.filter)});
        const QString written = Out(QString::fromLatin1(c.written));
        ASSERT_TRUE(QFile::exists(written));
        // A name with two dots, such as x.tiff.tiff, would mean an extension was added twice; none
        // may appear.
        EXPECT_EQ(QDir(QString::fromStdString(Home().string())).entryList({QStringLiteral("*.*.*")}, QDir::Files),
                  QStringList());
    }
    // The outside readers are optional, and each check runs only when its tool or module is found.
    if (!QStandardPaths::findExecutable(QStringLiteral("tiffinfo")).isEmpty()) {
        const auto run = RunTool(QStringLiteral("tiffinfo"), {Out(QStringLiteral("x.tiff"))});
        ASSERT_TRUE(run);
        EXPECT_EQ(run->exitCode, 0) << run->err.toStdString();
    }
    if (zor::test::HasPythonModule(QStringLiteral("PIL"))) {
        // The script prints the formats space-separated in argument order, hence "JPEG BMP" for
        // the JPEG file first and the bitmap second.
        const auto formats = RunPython(QStringLiteral("import sys\nfrom PIL import Image\n"
                                                      "print(*[Image.open(p).format for p in sys.argv[1:]])"),
                                       {Out(QStringLiteral("A.JPG")), Out(QStringLiteral("plain.bmp"))});
        ASSERT_TRUE(formats);
        EXPECT_EQ(formats->trimmed(), QStringLiteral("JPEG BMP"));
    }
    if (!QStandardPaths::findExecutable(QStringLiteral("emf2svg-conv")).isEmpty()) {
        const auto run = RunTool(QStringLiteral("emf2svg-conv"),
                                 {QStringLiteral("-i"), Out(QStringLiteral("meta.wmf")), QStringLiteral("-o"),
                                  Out(QStringLiteral("meta.svg"))});
        ASSERT_TRUE(run);
        EXPECT_EQ(run->exitCode, 0) << run->err.toStdString();
    }
}

TEST_F(ExportCommandsTest, AnExportTargetThatCannotBeWrittenLeavesNoFile) {
    // The chosen path lies in a directory that does not exist; the command must neither create
    // that directory nor leave a file.
    files.answers = {Out(QStringLiteral("missing/x.bmp"))};
    Click("BMP1");
    EXPECT_FALSE(QFile::exists(Out(QStringLiteral("missing/x.bmp"))));
    EXPECT_FALSE(QDir(Out(QStringLiteral("missing"))).exists());
}

TEST_F(ExportCommandsTest, TheLineTypeCombosOpenOnTheirOwnTypesAndTheChoiceReachesTheDxf) {
    ZOR_REQUIRE_PYTHON_MODULE("ezdxf", "python3-ezdxf");
    com::ComPtr<vecdraft::IStyle> style;
    Check(connector_->get_Style(style.Put()));
    // Line type 1 is the one the first export is expected to write as DOT.
    Check(style->put_LineType(1));
    // Prints the sorted set of line-type names used by the model-space entities of the DXF given
    // as the first argument.
    const QString linetypes = QStringLiteral("import sys, ezdxf\n"
                                             "print(*sorted({e.dxf.linetype for e in ezdxf.readfile(sys.argv[1]).modelspace()}))");
    QStringList opened;
    ChooseLineTypes([&](TFrmSetDxfLineKind& form) {
        for (std::size_t i = 0; i < form.Combos.size(); ++i)
            opened << form.Combos[i]->currentText();
    });
    files.answers = {Out(QStringLiteral("plain"))};
    Click("DXF1");
    // The form opens with one combo per line type, each on its own name, which takes exactly the
    // first nine entries of GLineTypeNames in order.
    EXPECT_EQ(opened, QStringList(GLineTypeNames.begin(), GLineTypeNames.begin() + 9));
    const auto before = RunPython(linetypes, {Out(QStringLiteral("plain.dxf"))});
    ASSERT_TRUE(before);
    EXPECT_TRUE(before->contains(QStringLiteral("DOT"))) << before->toStdString();

    // Changing only the second combo, the one for line type 1, must remove DOT from the output and
    // put BYLAYER in its place.
    ChooseLineTypes([](TFrmSetDxfLineKind& form) { form.Combos[1]->setCurrentIndex(1); });
    files.answers = {Out(QStringLiteral("bylayer.DXF"))};
    Click("NDXF2");
    const auto after = RunPython(linetypes, {Out(QStringLiteral("bylayer.DXF"))});
    ASSERT_TRUE(after);
    EXPECT_FALSE(after->contains(QStringLiteral("DOT"))) << after->toStdString();
    EXPECT_TRUE(after->contains(QStringLiteral("BYLAYER"))) << after->toStdString();

    // Cancelling the line types ends the command before the chooser.
    ChooseLineTypes([](TFrmSetDxfLineKind&) {}, false);
    // Filters are cleared so that an empty list afterwards proves the chooser never opened.
    files.filters.clear();
    files.answers = {Out(QStringLiteral("never.dxf"))};
    Click("DXF1");
    EXPECT_TRUE(files.filters.isEmpty());
    EXPECT_FALSE(QFile::exists(Out(QStringLiteral("never.dxf"))));
}

TEST_F(ExportCommandsTest, TheSizeTestAcceptsUpToTheLimitAndPassesUnreadableFiles) {
    struct Case {
        const char* name;
        qint64 size;
        bool accepted;
    };
    // The boundary cases: exactly kMaxDxfFileSize bytes passes, one byte more is refused with the
    // overflow message, and a path with no file (size -1, nothing created) passes.
    const Case cases[] = {{"at.dxf", TExportCommands::kMaxDxfFileSize, true},
                          {"over.dxf", TExportCommands::kMaxDxfFileSize + 1, false},
                          {"none.dxf", -1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Out(QString::fromLatin1(c.name));
        if (c.size >= 0) {
            QFile file(path);
            // resize sets the file to the exact size without the test writing any content.
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(c.size));
        }
        messages.texts.clear();
        EXPECT_EQ(TExportCommands::CheckDxfFileSize(path), c.accepted);
        EXPECT_EQ(messages.texts, c.accepted ? QStringList() : QStringList{GMsgFileSizeOverFlow});
    }
}

TEST_F(ExportCommandsTest, ImportGoesOnAfterARefusedOrUnreadableFile) {
    // A file the program wrote is one it can read back.
    ChooseLineTypes([](TFrmSetDxfLineKind&) {});
    files.answers = {Out(QStringLiteral("good.dxf"))};
    Click("DXF1");
    ASSERT_TRUE(QFile::exists(Out(QStringLiteral("good.dxf"))));
    {
        QFile big(Out(QStringLiteral("big.dxf")));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly) && big.resize(TExportCommands::kMaxDxfFileSize + 1));
    }
    // Elements are counted before the import so the test can show that good.dxf still added
    // elements after the two failures.
    const std::int32_t before = CountOf(*ElementsOf(Control()).Get());
    // A file that cannot be opened passes the size test; the import names it.
    files.multiple = {Out(QStringLiteral("big.dxf")), Out(QStringLiteral("gone.dxf")), Out(QStringLiteral("good.dxf"))};
    Click("NDXFfile");
    EXPECT_EQ(files.filters.last(), QStringLiteral("dxf (*.dxf)"));
    // One message per bad file, in the chosen order: the size refusal for big.dxf, then a message
    // naming gone.dxf.
    ASSERT_EQ(messages.texts.size(), 2);
    EXPECT_EQ(messages.texts[0], GMsgFileSizeOverFlow);
    EXPECT_TRUE(messages.texts[1].contains(QStringLiteral("gone.dxf"))) << messages.texts[1].toStdString();
    EXPECT_GT(CountOf(*ElementsOf(Control()).Get()), before);
}

TEST_F(ExportCommandsTest, ADamagedFileBetweenTwoGoodOnesIsNamedAndLeavesTheDrawingAsItWas) {
    ChooseLineTypes([](TFrmSetDxfLineKind&) {});
    files.answers = {Out(QStringLiteral("good.dxf"))};
    Click("DXF1");
    QFile good(Out(QStringLiteral("good.dxf")));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray whole = good.readAll();
    const QList<QByteArray> lines = whole.split('\n');
    // Lines end in "\r" after splitting on '\n', so the written file uses CRLF endings and
    // ENTITIES is matched with its carriage return.
    const qsizetype entities = lines.indexOf(QByteArray("ENTITIES\r"));
    ASSERT_GT(entities, 0);
    ASSERT_GT(lines.size(), entities + 6);
    // The first n lines, so the cut falls after a value line or after a code line.
    const auto firstLines = [&](qsizetype n) { return lines.mid(0, n).join('\n') + '\n'; };
    // Cutting at the last "EOF" gives a file whole except for its end marker.
    const qsizetype end = whole.lastIndexOf("EOF");

    // The number of elements one import of good.dxf adds is measured first, so each case can
    // expect exactly two copies of it.
    std::int32_t added = CountOf(*ElementsOf(Control()).Get());
    files.multiple = {good.fileName()};
    Click("NDXFfile");
    ASSERT_EQ(messages.texts, QStringList());
    added = CountOf(*ElementsOf(Control()).Get()) - added;
    ASSERT_GT(added, 0);

    struct Case {
        const char* name;
        QByteArray bytes;
        bool oversize;
    };
    const Case cases[] = {
        {"in a section", firstLines(entities + 5), false},
        {"in a pair", firstLines(entities + 6), false},
        {"before its end marker", whole.left(end), false},
        {"binary garbage", QByteArray("\x00\x01\xfe\xff garbage\r\n\x7f\x80", 16).repeated(64), false},
        {"over the size limit", whole + QByteArray(TExportCommands::kMaxDxfFileSize, '\n'), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString damaged = Out(QStringLiteral("damaged %1.dxf").arg(QString::fromLatin1(c.name)));
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(c.bytes) == c.bytes.size());
        file.close();
        messages.texts.clear();
        const std::int32_t before = CountOf(*ElementsOf(Control()).Get());
        files.multiple = {good.fileName(), damaged, good.fileName()};
        Click("NDXFfile");
        ASSERT_EQ(messages.texts.size(), 1);
        if (c.oversize)
            EXPECT_EQ(messages.texts[0], GMsgFileSizeOverFlow);
        else
            EXPECT_TRUE(messages.texts[0].contains(damaged)) << messages.texts[0].toStdString();
        // The good files on both sides of the damaged one are still imported, and the damaged one
        // adds nothing.
        EXPECT_EQ(CountOf(*ElementsOf(Control()).Get()), before + 2 * added);
    }
}

TEST_F(ExportCommandsTest, PartsListExportsOnlyAGridSelectedFirst) {
    Symbol("CYL-DA", 20, 20, QStringLiteral("A1"));
    Click("NPartsList");
    // Selecting everything is only a way to find the grid and the symbol the parts-list command
    // placed.
    const std::vector<Element> all = [&] {
        Check(Control().SelectAll());
        return Selected();
    }();
    Element grid, symbol;
    for (const Element& element : all) {
        if (KindOf(*element.Get()) == vecdraft::etGrid)
            grid = element;
        if (KindOf(*element.Get()) == vecdraft::etElement)
            symbol = element;
    }
    ASSERT_TRUE(grid && symbol);

    // With the symbol selected before the grid, the export must stop before the chooser opens.
    Select({symbol.Get(), grid.Get()});
    files.answers = {Out(QStringLiteral("never"))};
    Click("CSV2");
    EXPECT_TRUE(files.filters.isEmpty());

    Select({grid.Get(), symbol.Get()});
    // The three answers are used in turn by the three clicks: "parts" gains .csv, "parts.TXT"
    // keeps its upper-case extension, and the last "parts" gains .xls.
    files.answers = {Out(QStringLiteral("parts")), Out(QStringLiteral("parts.TXT")), Out(QStringLiteral("parts"))};
    Click("CSV1");
    Click("XT1");
    Click("XLS2");
    EXPECT_EQ(files.filters, (QStringList{"csv (*.csv)", "txt (*.txt)", "xls (*.xls)"}));
    for (const char* name : {"parts.csv", "parts.TXT", "parts.xls"})
        EXPECT_TRUE(QFile::exists(Out(QString::fromLatin1(name)))) << name;
    const QString csv = QString::fromUtf8(zor::test::ReadAll(Out(QStringLiteral("parts.csv"))));
    EXPECT_TRUE(csv.startsWith(QStringLiteral("Code,"))) << csv.toStdString();
    if (zor::test::HasPythonModule(QStringLiteral("xlrd"))) {
        // The script prints every cell row by row, space-separated, so the sheet's first cell must
        // be the "Code" heading, as in the CSV.
        const auto cells = RunPython(QStringLiteral("import sys, xlrd\ns = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                                                    "print(*[c.value for r in range(s.nrows) for c in s.row(r)])"),
                                     {Out(QStringLiteral("parts.xls"))});
        ASSERT_TRUE(cells);
        EXPECT_TRUE(cells->startsWith(QStringLiteral("Code "))) << cells->toStdString();
    }
}

} // namespace

} // namespace zor::app::test
