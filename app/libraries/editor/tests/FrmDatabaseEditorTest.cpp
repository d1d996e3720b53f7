// The database editor on a copy of the starter library with a real control:
// drops through real Qt drag events, the record written by rowid, double
// clicks into the drawing and the search.
#include "editor/FrmDatabaseEditor.h"

#include "EditorFixture.h"

#include "language/LanguageFile.h"
#include "language/LanguageForm.h"
#include "language/LanguageKeys.h"
#include "language/LanguageStrings.h"

#include "com/StreamToVariant.h"
#include "io/MemoryStream.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <atomic>
#include <thread>

namespace zor::app::test {
namespace {

using TTab = TFrmDatabaseEditor::TTab;
// Indexed by the tab's number, so entry i belongs to tab i: symbols, circuits, parts.
const QString kTables[] = {"SYMBOL_DB", "Circuit_DB", "PARTS_DB"};
const QString kColumns[] = {"SYMBOL_DATA", "CIRCUIT_DATA", "PARTS_DATA"};
const TLibraryFile kFiles[] = {TLibraryFile::Symbol, TLibraryFile::Circuit, TLibraryFile::Parts};

class DatabaseEditorTest : public ::testing::Test {
protected:
    // Each call replaces the editor with a new one. view false leaves it without a drawing
    // control, and notice sets whether a drop asks before writing.
    void Open(TTab tab, bool notice = false, bool view = true) {
        editor_ = std::make_unique<TFrmDatabaseEditor>(library_.Module());
        if (view)
            editor_->SetView(host_.Control());
        editor_->chkUpdateNotice()->setChecked(notice);
        editor_->resize(640, 420);
        editor_->show();
        editor_->TabControl1()->setCurrentIndex(tab);
        tab_ = tab;
    }
    void Select(int row) {
        QTableView* grid = editor_->DBGrid1();
        // Column 1 is the first data column; column 0 holds the rowid.
        grid->setCurrentIndex(grid->model()->index(row, 1));
    }
    // Read through a separate connection, so only committed bytes are seen; "<missing>" marks a
    // record that is gone.
    QByteArray Stored(qint64 rowId) {
        const auto i = static_cast<std::size_t>(tab_);
        return library_.Blob(kFiles[i], kTables[i], kColumns[i], rowId);
    }
    std::map<qint64, QByteArray> Rows() {
        const auto i = static_cast<std::size_t>(tab_);
        return library_.Rows(kFiles[i], kTables[i]);
    }
    // The tab's payload under its own format.
    std::map<std::string_view, QByteArray> Payload() {
        if (tab_ == TFrmDatabaseEditor::tabCircuit)
            return {{dragdrop::kElementsMime, host_.Circuit()}};
        return {{dragdrop::kTempletMime, host_.Templet()}};
    }
    // Both sides are RGB32 at the shown size, so only the pixels decide.
    bool PreviewIsBlank() {
        const QImage shown = editor_->img()->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
        return shown == BlankLibraryImage(shown.size());
    }
    std::int32_t ElementCount() {
        com::ComPtr<vecdraft::IElements> elements;
        std::int32_t count = -1;
        EXPECT_EQ(host_.Control()->get_Elements(elements.Put()), com::S_OK);
        EXPECT_EQ(elements->get_Count(&count), com::S_OK);
        return count;
    }

    // The centre of every element in the drawing, used to compare where records land.
    vecdraft::TxCADPoint ElementsCenter() {
        com::ComPtr<vecdraft::IElements> elements;
        vecdraft::TxCADPoint center{};
        EXPECT_EQ(host_.Control()->get_Elements(elements.Put()), com::S_OK);
        EXPECT_EQ(elements->get_Center(&center), com::S_OK);
        return center;
    }

    StarterCopy library_;
    ControlHost host_;
    ScriptedMessageBoxes boxes_;
    std::unique_ptr<TFrmDatabaseEditor> editor_;
    TTab tab_ = TFrmDatabaseEditor::tabSymbol;
};

// Each tab takes only its own format: the circuit tab the element list, the
// others a templet; a drag that offers both is read in the tab's format.
TEST_F(DatabaseEditorTest, EachTabAcceptsOnlyItsOwnFormat) {
    const QByteArray templet = host_.Templet();
    const QByteArray circuit = host_.Circuit();
    struct Offer {
        const char* name;
        bool templet;
        bool elements;
    };
    // Three tabs times four offers make twelve drops. Each drop also carries a plain-text format,
    // which no tab takes.
    const Offer offers[] = {{"templet only", true, false}, {"elements only", false, true}, {"both", true, true},
                            {"neither", false, false}};
    for (TTab tab : {TFrmDatabaseEditor::tabSymbol, TFrmDatabaseEditor::tabCircuit, TFrmDatabaseEditor::tabParts}) {
        for (const Offer& offer : offers) {
            // Names the table and the offer, so a failure says which pair broke.
            SCOPED_TRACE(std::string(kTables[tab].toStdString()) + ", " + offer.name);
            Open(tab);
            Select(1);
            const qint64 rowId = editor_->CurrentRowID();
            const QByteArray before = Stored(rowId);
            std::map<std::string_view, QByteArray> formats;
            if (offer.templet)
                formats[dragdrop::kTempletMime] = templet;
            if (offer.elements)
                formats[dragdrop::kElementsMime] = circuit;
            formats["text/plain"] = "not elements";
            // The circuit tab takes only the element list; the other two take only the templet.
            const bool accepted = tab == TFrmDatabaseEditor::tabCircuit ? offer.elements : offer.templet;
            EXPECT_EQ(DragOnto(editor_->pnlImg(), formats), accepted ? Qt::CopyAction : Qt::IgnoreAction);
            // A refused drop leaves the stored bytes as they were.
            EXPECT_EQ(Stored(rowId), accepted ? (tab == TFrmDatabaseEditor::tabCircuit ? circuit : templet) : before);
            EXPECT_TRUE(boxes_.texts.isEmpty()) << boxes_.texts.join("; ").toStdString();
        }
    }
}

// The record the user sees takes the dragged bytes as they are; every other
// row stays as it was.
TEST_F(DatabaseEditorTest, ADropWithoutNoticeStoresTheDraggedBytesInTheRecordShown) {
    for (TTab tab : {TFrmDatabaseEditor::tabSymbol, TFrmDatabaseEditor::tabCircuit, TFrmDatabaseEditor::tabParts}) {
        SCOPED_TRACE(kTables[tab].toStdString());
        Open(tab);
        Select(2);
        const qint64 rowId = editor_->CurrentRowID();
        // Hashes of every row before the drop; all but the written row must match afterwards.
        std::map<qint64, QByteArray> rows = Rows();
        const auto payload = Payload();
        ASSERT_EQ(DragOnto(editor_->pnlImg(), payload), Qt::CopyAction);
        EXPECT_EQ(Stored(rowId), payload.begin()->second);
        if (tab == TFrmDatabaseEditor::tabCircuit) {
            // The host's circuit ends in 24 zero bytes, and the stored record must end with them
            // too.
            EXPECT_EQ(Stored(rowId).right(24), QByteArray(24, '\0')) << "the circuit keeps its drag point";
        }
        const std::map<qint64, QByteArray> after = Rows();
        rows.erase(rowId);
        for (const auto& [id, hash] : rows)
            EXPECT_EQ(after.at(id), hash) << "row " << id;
        // The grid was read again and still shows the record written.
        EXPECT_EQ(editor_->CurrentRowID(), rowId);
        EXPECT_FALSE(PreviewIsBlank());
    }
    EXPECT_TRUE(boxes_.texts.isEmpty()) << boxes_.texts.join("; ").toStdString();
}

TEST_F(DatabaseEditorTest, WithTheNoticeNoKeepsTheRecordAndTheDroppedPictureYesStoresIt) {
    Open(TFrmDatabaseEditor::tabSymbol, true);
    Select(3);
    const qint64 rowId = editor_->CurrentRowID();
    const QByteArray before = Stored(rowId);
    const QImage original = editor_->img()->pixmap().toImage();
    const QByteArray templet = host_.Templet();

    // The single answer, No, goes to the update question.
    boxes_.answers = {QMessageBox::No};
    DragOnto(editor_->pnlImg(), {{dragdrop::kTempletMime, templet}});
    ASSERT_EQ(boxes_.texts, QStringList{"Do you want to update it?"});
    // The question's default button is No, so pressing Enter keeps the record.
    EXPECT_EQ(boxes_.defaults.value(0), QMessageBox::No);
    EXPECT_EQ(Stored(rowId), before);
    // Moving off the row and back reloads the preview from the unchanged record.
    EXPECT_NE(editor_->img()->pixmap().toImage(), original) << "the dropped picture stays until the next scroll";
    Select(4);
    Select(3);
    EXPECT_EQ(editor_->img()->pixmap().toImage(), original);

    boxes_.answers = {QMessageBox::Yes};
    DragOnto(editor_->pnlImg(), {{dragdrop::kTempletMime, templet}});
    EXPECT_EQ(Stored(rowId), templet);
    // The second drop asks again, so two questions were recorded.
    EXPECT_EQ(boxes_.texts.size(), 2);
}

// The grid read again while the question is up (another row current, the
// rows renumbered) does not move the write to another record.
TEST_F(DatabaseEditorTest, TheRecordWrittenIsTheOneShownWhenTheDropWasMade) {
    Open(TFrmDatabaseEditor::tabSymbol, true);
    Select(6);
    const qint64 rowId = editor_->CurrentRowID();
    const QByteArray templet = host_.Templet();
    std::map<qint64, QByteArray> rows = Rows();
    boxes_.answers = {QMessageBox::Yes};
    // Runs while the question is up. It removes the record with ID 1 through the module's
    // connection, reads the grid again so the rows are renumbered, and makes row 0 current.
    boxes_.meanwhile = [this] {
        library_.Exec(TLibraryFile::Symbol, "DELETE FROM SYMBOL_DB WHERE ID = 1");
        editor_->ADOQuery1().Refresh();
        Select(0);
    };
    DragOnto(editor_->pnlImg(), {{dragdrop::kTempletMime, templet}});
    EXPECT_EQ(Stored(rowId), templet);
    const std::map<qint64, QByteArray> after = Rows();
    // The deleted record and the written one are left out of the comparison.
    rows.erase(1);
    rows.erase(rowId);
    for (const auto& [id, hash] : rows)
        EXPECT_EQ(after.at(id), hash) << "row " << id;
    // After the write the grid is read again, and the written record is current once more.
    EXPECT_EQ(editor_->CurrentRowID(), rowId);
}

// Data that the control does not read as the tab's record never reaches the
// library, and without a control nothing is previewed or dropped.
TEST_F(DatabaseEditorTest, DataThatIsNoRecordOrNoControlIsRefusedAndTheRecordKept) {
    const QByteArray templet = host_.Templet();
    const QByteArray circuit = host_.Circuit();
    struct Case {
        const char* name;
        TTab tab;
        std::string_view mime;
        QByteArray bytes;
        bool view;
        bool message;
    };
    // Every case is refused and leaves all rows alone. All but the last also show one message;
    // with no control nothing is said.
    const Case cases[] = {
        {"garbage as a templet", TFrmDatabaseEditor::tabSymbol, dragdrop::kTempletMime, QByteArray(300, 'x'), true, true},
        {"a templet cut short", TFrmDatabaseEditor::tabParts, dragdrop::kTempletMime, templet.left(templet.size() / 2), true, true},
        {"a circuit without its point", TFrmDatabaseEditor::tabCircuit, dragdrop::kElementsMime, circuit.chopped(24).left(30), true, true},
        {"a circuit with a point that is no number", TFrmDatabaseEditor::tabCircuit, dragdrop::kElementsMime,
         circuit.chopped(8) + QByteArray("\xff\xff\xff\xff\xff\xff\xff\x7f", 8), true, true},
        {"no control", TFrmDatabaseEditor::tabSymbol, dragdrop::kTempletMime, templet, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared per case, so each message count belongs to one drop.
        boxes_.texts.clear();
        Open(c.tab, false, c.view);
        Select(1);
        const qint64 rowId = editor_->CurrentRowID();
        const std::map<qint64, QByteArray> rows = Rows();
        DragOnto(editor_->pnlImg(), {{c.mime, c.bytes}});
        EXPECT_EQ(Rows(), rows);
        EXPECT_EQ(boxes_.texts.size(), c.message ? 1 : 0) << boxes_.texts.join("; ").toStdString();
        if (!c.view) {
            EXPECT_TRUE(PreviewIsBlank()) << "no control, no preview";
        }
        // A refused drop does not move the grid.
        EXPECT_EQ(editor_->CurrentRowID(), rowId);
    }
}

// The question before a drop is written and the refusal of data that is no
// record come in the program's language.
TEST_F(DatabaseEditorTest, ItsQuestionAndRefusalSpeakTheProgramsLanguage) {
    // Language files come from the build's folder while this scope lives.
    const TLanguageFolderScope languages(ZOR_LANGUAGE_DIR);
    const QString before = GLanguageName;
    GLanguageName = QStringLiteral("Russian");
    const TLanguageFile russian = TLanguageFile::Open(GLanguageName);
    Open(TFrmDatabaseEditor::tabSymbol, true);
    Select(1);
    boxes_.answers = {QMessageBox::No};
    DragOnto(editor_->pnlImg(), {{dragdrop::kTempletMime, host_.Templet()}});
    DragOnto(editor_->pnlImg(), {{dragdrop::kTempletMime, QByteArray(300, 'x')}});
    // Restored before the checks, so a failing expectation cannot leave Russian set for later
    // tests.
    GLanguageName = before;
    EXPECT_EQ(boxes_.texts, (QStringList{russian.Read(LanguageKey::EditorAskUpdate), russian.Read(LanguageKey::EditorDropRefused)}));
    EXPECT_EQ(boxes_.texts.value(0), QStringLiteral("Обновить запись?"));
}

// Its captions come from the language it is made in and follow a switch of
// the window it is docked in, as the language switch translates that window.
TEST_F(DatabaseEditorTest, ItsCaptionsSpeakTheProgramsLanguageWhereverItIsDocked) {
    const TLanguageFolderScope languages(ZOR_LANGUAGE_DIR);
    const QString before = GLanguageName;
    QWidget main;
    main.setObjectName(QStringLiteral("FrmMain"));
    auto* dock = new QVBoxLayout(&main);
    // Chinese applies only while the editor is built, since its captions come from the language
    // current at construction.
    GLanguageName = QStringLiteral("Chinese");
    auto* editor = new TFrmDatabaseEditor(library_.Module(), &main);
    dock->addWidget(editor);
    GLanguageName = before;
    const auto captions = [editor] {
        QStringList shown{editor->Button2()->text(), editor->chkUpdateNotice()->text(), editor->Button1()->text()};
        for (int i = 0; i < editor->TabControl1()->count(); ++i)
            shown << editor->TabControl1()->tabText(i);
        return shown;
    };
    const auto fromFile = [](const QString& language) {
        const TLanguageFile file = TLanguageFile::Open(language);
        QStringList texts;
        for (const char* key : {"Button2.Caption", "chkUpdateNotice.Caption", "Button1.Caption",
                                "TabControl1.Tabs.Strings[0]", "TabControl1.Tabs.Strings[1]", "TabControl1.Tabs.Strings[2]"})
            texts << file.Read("FrmDatabaseEditor", key, {});
        return texts;
    };
    EXPECT_EQ(captions(), fromFile(QStringLiteral("Chinese")));
    EXPECT_EQ(editor->Button2()->text(), QStringLiteral("定位"));
    // Switching the main window also switches the editor docked in it, and no Chinese caption is
    // left over.
    for (const QString language : {"Russian", "German", "English"}) {
        LoadFormLanguage(&main, language);
        EXPECT_EQ(captions(), fromFile(language)) << language.toStdString();
        EXPECT_EQ(captions().filter(QStringLiteral("定位")), QStringList()) << language.toStdString();
    }
    // English was the last language loaded.
    EXPECT_EQ(editor->TabControl1()->tabText(0), QStringLiteral("Symbol library"));
}

// Offers an element list but fails to render it, as a source that went away.
class FailingElements : public dragdrop::TDataObject {
public:
    FailingElements() { SetData(dragdrop::InitElementsFormatEtc(), false); }

protected:
    // Every render fails, as if the source had gone away.
    com::HRESULT RenderData(const dragdrop::FormatEtc&, dragdrop::Medium&) override { return com::E_FAIL; }
};

// A drop on the symbol tab that offered both formats leaves the element list
// unused; a later drop on the circuit tab must not store it.
TEST_F(DatabaseEditorTest, ADropThatRendersNothingNeverStoresAnEarlierDropsBytes) {
    Open(TFrmDatabaseEditor::tabSymbol);
    Select(1);
    // Both formats are offered on the symbol tab, so that drop leaves the element list unused.
    ASSERT_EQ(DragOnto(editor_->pnlImg(),
                       {{dragdrop::kTempletMime, host_.Templet()}, {dragdrop::kElementsMime, host_.Circuit()}}),
              Qt::CopyAction);
    editor_->TabControl1()->setCurrentIndex(TFrmDatabaseEditor::tabCircuit);
    tab_ = TFrmDatabaseEditor::tabCircuit;
    Select(2);
    const std::map<qint64, QByteArray> rows = Rows();
    FailingElements data;
    dragdrop::DropEffects effect = dragdrop::DROPEFFECT_COPY;
    // The drop target is driven directly because this data object does not travel through Qt drag
    // events. Enter is accepted since the format is offered.
    ASSERT_EQ(editor_->DropTarget().DragEnter(data, 0, 5, 5, effect), com::S_OK);
    ASSERT_EQ(effect, dragdrop::DROPEFFECT_COPY);
    // The drop renders nothing, and no earlier bytes may be written in its place.
    editor_->DropTarget().Drop(data, 0, 5, 5, effect);
    EXPECT_EQ(Rows(), rows);
}

TEST_F(DatabaseEditorTest, ADamagedBlobPreviewsBlankAndIsNeverWrittenBack) {
    // Gives record ID 2 fifty bytes the control cannot read, through the module's connection.
    library_.Exec(TLibraryFile::Symbol, "UPDATE SYMBOL_DB SET SYMBOL_DATA = ? WHERE ID = 2", {QByteArray(50, 'z')});
    Open(TFrmDatabaseEditor::tabSymbol);
    // Row 0 previews normally, so the blank preview below comes from the damaged data.
    Select(0);
    EXPECT_FALSE(PreviewIsBlank());
    const std::map<qint64, QByteArray> rows = Rows();
    Select(1);
    EXPECT_TRUE(PreviewIsBlank());
    // The control refuses it: said, and nothing written.
    QTest::mouseDClick(editor_->img(), Qt::LeftButton);
    EXPECT_EQ(boxes_.texts.size(), 1);
    Select(0);
    EXPECT_EQ(Rows(), rows);
}

// A reader on another connection sees the old blob or the new one, never a
// mix, while the editor writes; the module then reads the new data.
TEST_F(DatabaseEditorTest, AConcurrentReaderSeesTheOldOrTheNewBlob) {
    Open(TFrmDatabaseEditor::tabSymbol);
    Select(5);
    const qint64 rowId = editor_->CurrentRowID();
    const QByteArray before = Stored(rowId);
    const QByteArray templet = host_.Templet();
    const std::string path = (library_.Folder() / LibraryFileName(TLibraryFile::Symbol)).string();
    // Shared between the test and the reader thread.
    std::atomic<bool> stop{false};
    std::atomic<int> reads{0};
    std::atomic<int> torn{0};
    // The reader has its own connection, opened and used only in its own thread. The inner scope
    // ends the query and the handle before removeDatabase.
    std::thread reader([&] {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "editor_reader");
            db.setDatabaseName(QString::fromStdString(path));
            // A reader that meets the writer's lock waits up to five seconds instead of failing at
            // once.
            db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=5000");
            db.open();
            QSqlQuery query(db);
            query.prepare("SELECT SYMBOL_DATA FROM SYMBOL_DB WHERE ID = ?");
            // Keeps reading until stopped and until at least one read has succeeded, so reads > 0
            // does not depend on timing.
            while (!stop || reads == 0) {
                query.addBindValue(rowId);
                if (query.exec() && query.next()) {
                    const QByteArray seen = query.value(0).toByteArray();
                    if (seen != before && seen != templet)
                        ++torn;
                    ++reads;
                }
                // Ends each read, so it holds no lock between writes.
                query.finish();
            }
        }
        QSqlDatabase::removeDatabase("editor_reader");
    });
    for (int i = 0; i < 20; ++i) {
        // Even i writes the templet and odd i the old bytes. i = 19 leaves the old bytes stored,
        // hence the final drop below.
        DragOnto(editor_->pnlImg(), {{dragdrop::kTempletMime, i % 2 ? before : templet}});
        // Each write is visible to another connection as soon as the drop returns.
        ASSERT_EQ(Stored(rowId), i % 2 ? before : templet);
    }
    DragOnto(editor_->pnlImg(), {{dragdrop::kTempletMime, templet}});
    stop = true;
    reader.join();
    EXPECT_GT(reads, 0);
    EXPECT_EQ(torn, 0);
    io::MemoryStream read;
    // The module's own read sees the new blob.
    ASSERT_TRUE(library_.Module().LoadSymbolDataByID(rowId, read));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(read.Bytes().data()), static_cast<qsizetype>(read.Size())), templet);
    EXPECT_TRUE(boxes_.texts.isEmpty()) << boxes_.texts.join("; ").toStdString();
}

TEST_F(DatabaseEditorTest, ADoubleClickPutsTheRecordIntoTheDrawing) {
    host_.Control()->New();
    // With the parts table empty, a double click has no record to add.
    library_.Exec(TLibraryFile::Parts, "DELETE FROM PARTS_DB");
    Open(TFrmDatabaseEditor::tabParts);
    QTest::mouseDClick(editor_->img(), Qt::LeftButton);
    EXPECT_EQ(ElementCount(), 0) << "an empty table adds nothing";

    // Where the record lands when dropped at the view's centre by hand.
    Open(TFrmDatabaseEditor::tabSymbol);
    Select(3);
    io::MemoryStream data;
    ASSERT_TRUE(library_.Module().LoadSymbolDataByID(editor_->CurrentRowID(), data));
    vecdraft::TxCADPoint viewCenter{};
    ASSERT_EQ(host_.Control()->get_Center(&viewCenter), com::S_OK);
    ASSERT_EQ(host_.Control()->SetTempletElement(com::StreamToVariant(data), nullptr, vecdraft::etElement), com::S_OK);
    com::ComPtr<vecdraft::IElement> dropped;
    ASSERT_EQ(host_.Control()->Drop(viewCenter, dropped.Put()), com::S_OK);
    // The centre of the record dropped by hand, measured before New clears the drawing.
    const vecdraft::TxCADPoint expected = ElementsCenter();
    host_.Control()->New();

    QTest::mouseDClick(editor_->img(), Qt::LeftButton);
    const std::int32_t symbolElements = ElementCount();
    ASSERT_GT(symbolElements, 0);
    const vecdraft::TxCADPoint landed = ElementsCenter();
    // The double click must land exactly where the hand drop did, and within 5 units of the view's
    // centre.
    EXPECT_NEAR(landed.x, expected.x, 1e-9);
    EXPECT_NEAR(landed.y, expected.y, 1e-9);
    EXPECT_NEAR(landed.x, viewCenter.x, 5.0);
    EXPECT_NEAR(landed.y, viewCenter.y, 5.0);

    Open(TFrmDatabaseEditor::tabCircuit);
    Select(0);
    QTest::mouseDClick(editor_->img(), Qt::LeftButton);
    // The circuit adds to the symbol already in the drawing.
    EXPECT_GT(ElementCount(), symbolElements) << "the circuit's elements were added";
    EXPECT_TRUE(boxes_.texts.isEmpty()) << boxes_.texts.join("; ").toStdString();
}

TEST_F(DatabaseEditorTest, TheSearchFindsByAdditionalNameThenBySymbolID) {
    Open(TFrmDatabaseEditor::tabSymbol);
    QSqlQuery query("SELECT ID, SYMBOL_ID, NAME_ADD FROM SYMBOL_DB WHERE ID IN (7, 12) ORDER BY ID",
                    library_.Own(TLibraryFile::Symbol));
    ASSERT_TRUE(query.next());
    const QString name7 = query.value(2).toString();
    ASSERT_TRUE(query.next());
    const QString symbol12 = query.value(1).toString();

    // Padded with spaces and in upper case: the search trims the text and ignores case.
    editor_->Edit1()->setText("  " + name7.toUpper() + " ");
    QTest::keyClick(editor_->Edit1(), Qt::Key_Return);
    EXPECT_EQ(editor_->CurrentRowID(), 7);

    // By SYMBOL_ID only while the grid's first data column is current.
    editor_->Edit1()->setText(symbol12.toLower());
    QTableView* grid = editor_->DBGrid1();
    // With column 3 current, the text is tried only as a name; that fails, and the first record is
    // shown.
    grid->setCurrentIndex(grid->model()->index(2, 3));
    editor_->Button2()->click();
    EXPECT_EQ(editor_->CurrentRowID(), 1) << "not found by name: the first record";
    // With column 1 current, the same text is also tried as a SYMBOL_ID and finds record 12.
    grid->setCurrentIndex(grid->model()->index(2, 1));
    editor_->Button2()->click();
    EXPECT_EQ(editor_->CurrentRowID(), 12);
    EXPECT_TRUE(boxes_.texts.isEmpty());

    // The circuit table has no additional name: the error is shown.
    editor_->TabControl1()->setCurrentIndex(TFrmDatabaseEditor::tabCircuit);
    // The search error on the circuit tab is shown in one message box.
    editor_->Button2()->click();
    EXPECT_EQ(boxes_.texts.size(), 1);
}

TEST_F(DatabaseEditorTest, ThePreviewIsCentredInItsPanel) {
    Open(TFrmDatabaseEditor::tabSymbol);
    // Cleared so the panel can shrink to 100 pixels wide.
    editor_->pnlImg()->setMinimumSize(0, 0);
    editor_->pnlImg()->resize(201, 300);
    // Called directly, so the position is checked right after each resize.
    editor_->pnlImgResize();
    // Each offset is half of the panel's spare room along that axis.
    EXPECT_EQ(editor_->img()->pos(), QPoint(36, 86));
    editor_->pnlImg()->resize(100, 300);
    editor_->pnlImgResize();
    // At 100 wide the picture goes to the corner on both axes, not only along the narrow one.
    EXPECT_EQ(editor_->img()->pos(), QPoint(0, 0));
}

} // namespace
} // namespace zor::app::test
