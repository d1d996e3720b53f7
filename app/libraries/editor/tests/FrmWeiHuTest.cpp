// The maintenance form on a copy of the starter library with a real control:
// the batch import, pictures in and out, and element data from files.
#include "editor/FrmWeiHu.h"
#include "editor/LibraryBlobs.h"

#include "EditorFixture.h"

#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlTableModel>
#include <QTableView>

namespace zor::app::test {
namespace {

// Fixture that builds the form on a copy of the starter library, puts it on a hosted control, and
// replaces its file dialogs with a queue of scripted answers.
class MaintenanceTest : public ::testing::Test {
protected:
    MaintenanceTest() {
        form_.SetView(host_.Control());
        // The open and save dialogs draw from the same queue, so a test that expects two choices
        // must queue them in the order the form asks for them.
        form_.FileChooser().open = [this](QWidget*, const QString&) { return Next(); };
        form_.FileChooser().save = [this](QWidget*, const QString&) { return Next(); };
        form_.show();
    }
    // Returns the next queued path, or a null QString once the queue is empty, which the form sees
    // as a cancelled dialog; asked_ counts every call, including those that find the queue empty.
    QString Next() {
        ++asked_;
        if (chosen_.empty())
            return {};
        const QString path = chosen_.front();
        chosen_.pop_front();
        return path;
    }
    // Writes bytes to a path relative to the library folder, creating missing parent folders
    // first; the QFile is closed when the function returns, so the data is on disk before the
    // caller uses the returned name.
    QString Write(const std::string& name, const QByteArray& bytes) {
        std::filesystem::create_directories((library_.Folder() / name).parent_path());
        QFile file(QString::fromStdString((library_.Folder() / name).string()));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    QByteArray SymbolData(qint64 id) { return library_.Blob(TLibraryFile::Symbol, "SYMBOL_DB", "SYMBOL_DATA", id); }
    // Makes the row with this ID current in the first grid by scanning the model's rows; a missing
    // ID fails the test instead of leaving the old selection.
    void SelectSymbol(qint64 id) {
        auto* model = qobject_cast<QSqlTableModel*>(form_.DBGrid1()->model());
        ASSERT_NE(model, nullptr);
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->record(row).value("ID").toLongLong() == id)
                return form_.DBGrid1()->setCurrentIndex(model->index(row, 1));
        FAIL() << "no symbol " << id;
    }

    StarterCopy library_;
    ControlHost host_;
    ScriptedMessageBoxes boxes_;
    // Declared after library_ because members are built in declaration order and the form needs
    // the library's module when it is constructed.
    TFrmWeiHu form_{library_.Module()};
    std::deque<QString> chosen_;
    int asked_ = 0;
};

// Records in ID order: a symbol with its file, one without, one whose ID
// would name a file outside the folder, one whose file fails, one after it.
TEST_F(MaintenanceTest, TheBatchImportStopsAtTheFirstFailureAndKeepsWhatWasDone) {
    const QByteArray templet = host_.Templet();
    struct Failure {
        const char* name;
        bool huge;
        const char* why;
    };
    const Failure failures[] = {{"not an element record", false, "not an element record"},
                                {"larger than 64 MB", true, "larger than 64 MB"}};
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.name);
        // Record 3 gets "../x", which would resolve to x.dat in the library folder, and record 4
        // gets C, whose file is made to fail; record 2 (B) has no file.
        const char* ids[] = {"A", "B", "../x", "C", "D"};
        for (int i = 0; i < 5; ++i)
            library_.Exec(TLibraryFile::Symbol, "UPDATE SYMBOL_DB SET SYMBOL_ID = ? WHERE ID = ?", {ids[i], i + 1});
        // before keeps each record's data blob, and rows keeps the per-row values of the whole
        // table so untouched records can be compared after the second run.
        std::map<qint64, QByteArray> before;
        for (qint64 id = 1; id <= 5; ++id)
            before[id] = SymbolData(id);
        const std::map<qint64, QByteArray> rows = library_.Rows(TLibraryFile::Symbol, "SYMBOL_DB");
        // Removes the dat folder left by the previous pass, so only the files written below exist.
        std::filesystem::remove_all(library_.Folder() / "dat");
        Write("dat/A.dat", templet);
        // x.dat holds a valid record, so an import that followed "../x" out of dat would overwrite
        // record 3, which the second run checks does not happen.
        Write("x.dat", templet);
        Write("dat/D.dat", templet);
        // The failing file is either 200 bytes that are no element record, or an empty file grown
        // to one byte past kMaxElementFileBytes.
        QFile failing(Write("dat/C.dat", failure.huge ? QByteArray() : QByteArray(200, 'q')));
        if (failure.huge) {
            ASSERT_TRUE(failing.open(QIODevice::ReadWrite));
            ASSERT_TRUE(failing.resize(kMaxElementFileBytes + 1));
            failing.close();
        }
        form_.Edit1()->setText(QString::fromStdString((library_.Folder() / "dat").string()));
        boxes_.texts.clear();

        // First run: record 1 is imported, B gives no message, and C stops the run with exactly
        // one message naming ID 4; record 5 keeps its old data even though D.dat exists.
        form_.Button(3)->click();
        ASSERT_EQ(boxes_.texts.size(), 1);
        EXPECT_TRUE(boxes_.texts[0].contains("ID 4 (C)")) << boxes_.texts[0].toStdString();
        EXPECT_TRUE(boxes_.texts[0].contains(failure.why)) << boxes_.texts[0].toStdString();
        EXPECT_EQ(form_.Label2()->text(), QStringLiteral("正在导入ID:4"));
        EXPECT_EQ(SymbolData(1), templet);
        for (qint64 id = 2; id <= 5; ++id)
            EXPECT_EQ(SymbolData(id), before[id]) << "ID " << id;

        // Without the failing file the import runs to the end.
        std::filesystem::remove(library_.Folder() / "dat/C.dat");
        // With C.dat gone the run reaches record 5, and the box count staying at 1 shows it
        // finished without a new message.
        form_.Button(3)->click();
        EXPECT_EQ(boxes_.texts.size(), 1);
        EXPECT_EQ(SymbolData(5), templet);
        EXPECT_EQ(SymbolData(3), before[3]) << "../x is never read";
        // Every row except 1 and 5 must match the snapshot taken before the first run, including
        // record 3, whose ID points outside the folder.
        std::map<qint64, QByteArray> after = library_.Rows(TLibraryFile::Symbol, "SYMBOL_DB");
        for (qint64 id : {1, 5})
            after.erase(id);
        for (const auto& [id, hash] : after)
            EXPECT_EQ(hash, rows.at(id)) << "ID " << id;
        // The label ends on the last ID in the table, so the run visited every record and not just
        // the five renamed ones.
        EXPECT_EQ(form_.Label2()->text(), QStringLiteral("正在导入ID:%1").arg(rows.rbegin()->first));
    }
}

TEST_F(MaintenanceTest, APictureStoredForASymbolComesBackAsABitmap) {
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(QColor(10, 120, 200));
    const QString png = QString::fromStdString((library_.Folder() / "picture.png").string());
    ASSERT_TRUE(picture.save(png, "PNG"));

    // Button 4 loads the queued PNG, puts its path in the folder edit and makes it the form's
    // picture.
    chosen_ = {png};
    form_.Button(4)->click();
    EXPECT_EQ(form_.Edit1()->text(), png);
    ASSERT_EQ(form_.Picture().size(), picture.size());
    SelectSymbol(3);
    form_.Button(1)->click();
    EXPECT_TRUE(boxes_.texts.isEmpty()) << boxes_.texts.join("; ").toStdString();

    QImage loaded;
    ASSERT_TRUE(library_.Module().LoadSymbolImage(3, loaded));
    EXPECT_EQ(loaded.convertToFormat(QImage::Format_RGB32), picture);
    // A click on the symbol shows it again.
    form_.DBGrid1CellClick();
    EXPECT_EQ(form_.Picture().convertToFormat(QImage::Format_RGB32), picture);

    // Copies the stored SYMBOL_IMAGE blob to a file so that a reader outside the program can
    // confirm it is a 40 by 30 BMP.
    const QString stored = Write("stored.bmp", library_.Blob(TLibraryFile::Symbol, "SYMBOL_DB", "SYMBOL_IMAGE", 3));
    QProcess pil;
    // The script exits with 3 when PIL cannot be imported, which becomes a skip; the save through
    // button 7 below is then skipped too.
    pil.start("/usr/bin/python3", {"-c", "import sys\ntry:\n from PIL import Image\nexcept ImportError:\n sys.exit(3)\n"
                                         "im = Image.open(sys.argv[1]); print(im.format, im.size[0], im.size[1])",
                                   stored});
    ASSERT_TRUE(pil.waitForFinished(30000));
    if (pil.exitCode() == 3)
        GTEST_SKIP() << "python3-pil is missing";
    EXPECT_EQ(pil.readAllStandardOutput().trimmed(), "BMP 40 30");

    // Saved to the file the user names, as a bitmap.
    const QString saved = QString::fromStdString((library_.Folder() / "saved.bmp").string());
    chosen_ = {saved};
    // Button 7 takes its target from the save dialog and must write a BMP whatever the file name
    // says.
    form_.Button(7)->click();
    QImageReader reader(saved);
    EXPECT_EQ(reader.format(), "bmp");
    EXPECT_EQ(reader.read().convertToFormat(QImage::Format_RGB32), picture);
}

TEST_F(MaintenanceTest, LoadingAPictureAfterACancelledChoiceUsesTheNameInTheFolderEdit) {
    QImage picture(12, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString png = QString::fromStdString((library_.Folder() / "red.png").string());
    ASSERT_TRUE(picture.save(png, "PNG"));
    form_.Edit1()->setText(png);
    // The queue is empty, so the dialog answers as cancelled; asked_ being 1 shows it was still
    // asked, and the picture comes from the path already in the edit.
    form_.Button(4)->click();
    EXPECT_EQ(asked_, 1);
    EXPECT_EQ(form_.Picture().convertToFormat(QImage::Format_RGB32), picture);

    // A file that is no picture: said, and the picture stays.
    chosen_ = {Write("not.png", "no picture here")};
    form_.Button(4)->click();
    // A file that does not decode gives one message and leaves the earlier picture in place.
    EXPECT_EQ(boxes_.texts.size(), 1);
    EXPECT_EQ(form_.Picture().convertToFormat(QImage::Format_RGB32), picture);
}

// A chosen file becomes a record's data only when the control reads it as a
// record of that library.
TEST_F(MaintenanceTest, AChosenFileIsStoredOnlyWhenItIsARecordOfItsLibrary) {
    const QByteArray templet = host_.Templet();
    const QByteArray circuit = host_.Circuit();
    const QString good = Write("good.dat", templet);
    const QString goodCircuit = Write("circuit.dat", circuit);
    const QString bad = Write("bad.dat", QByteArray(100, 'b'));
    // Button 2 writes symbol data, 5 circuit data and 6 parts data; each case pairs a button with
    // the file it picks and whether that file should be stored.
    struct Case {
        const char* name;
        int button;
        QString file;
        bool stored;
    };
    const Case cases[] = {
        {"symbol, not a record", 2, bad, false},         {"symbol, a templet", 2, good, true},
        {"circuit, a templet", 5, good, false},          {"circuit, an element list", 5, goodCircuit, true},
        {"part, an element list", 6, goodCircuit, false}, {"part, a templet", 6, good, true},
        {"symbol, cancelled", 2, QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes_.texts.clear();
        // Symbol 4 and the second row of the matching grid are made current, so the target row is
        // known before the click.
        SelectSymbol(4);
        QTableView* grid = c.button == 5 ? form_.DBGrid2() : form_.DBGrid3();
        grid->setCurrentIndex(grid->model()->index(1, 1));
        // For the circuit and part buttons, the expected row ID is read from the query behind that
        // grid at row 1.
        const qint64 rowId = c.button == 2 ? 4 : (c.button == 5 ? form_.ADOQuery1() : form_.ADOQuery2()).RowID(1);
        const auto [file, table, column] =
            c.button == 2   ? std::tuple{TLibraryFile::Symbol, "SYMBOL_DB", "SYMBOL_DATA"}
            : c.button == 5 ? std::tuple{TLibraryFile::Circuit, "Circuit_DB", "CIRCUIT_DATA"}
                            : std::tuple{TLibraryFile::Parts, "PARTS_DB", "PARTS_DATA"};
        // A stored case checks the target blob against the file and the row count; a refused or
        // cancelled case requires the whole table to be unchanged.
        const std::map<qint64, QByteArray> rows = library_.Rows(file, table);
        if (!c.file.isNull())
            chosen_ = {c.file};
        form_.Button(c.button)->click();
        const std::map<qint64, QByteArray> after = library_.Rows(file, table);
        if (c.stored) {
            QFile chosenFile(c.file);
            ASSERT_TRUE(chosenFile.open(QIODevice::ReadOnly));
            EXPECT_EQ(library_.Blob(file, table, column, rowId), chosenFile.readAll());
            EXPECT_TRUE(boxes_.texts.isEmpty()) << boxes_.texts.join("; ").toStdString();
            EXPECT_EQ(after.size(), rows.size());
        } else {
            EXPECT_EQ(after, rows);
            // A refused file gives one message; a cancelled choice gives none.
            EXPECT_EQ(boxes_.texts.size(), c.file.isNull() ? 0 : 1);
        }
    }
}

TEST_F(MaintenanceTest, AnElementFileOver64MBIsRefusedUnread) {
    // The file is empty and grown by resize to one byte past the limit; the check is one message
    // and unchanged data for symbol 2.
    QFile file(Write("huge.dat", {}));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.resize(kMaxElementFileBytes + 1));
    file.close();
    SelectSymbol(2);
    const QByteArray before = SymbolData(2);
    chosen_ = {file.fileName()};
    form_.Button(2)->click();
    ASSERT_EQ(boxes_.texts.size(), 1);
    EXPECT_TRUE(boxes_.texts[0].contains("larger than 64 MB"));
    EXPECT_EQ(SymbolData(2), before);
}

} // namespace
} // namespace zor::app::test
