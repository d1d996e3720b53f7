/*
 * Tests how a TVecdraft control, shown in a container widget, saves, saves a copy, loads, starts
 * New and takes LoadElements, and what each does to the history, selection, marks, previews, the
 * change flag and an open text editor. A fresh control comes with each test. The fixture adds
 * connector sockets, takes the document record the view writes to a memory stream, and reads or
 * writes raw files in a temporary folder. Expected files are built as Record() followed by the
 * eight bytes of a grid size, so the format tests patch bytes of that layout directly. BusyDrawing
 * sets up state that points into the drawing, and UseEverything then touches all of it after a
 * replacement.
 */
#include "support/GestureDriver.h"

#include "com/ErrorInfo.h"
#include "com/SafeArray.h"
#include "com/WideString.h"
#include "control/vecdraft/DrawingFile.h"
#include "control/vecdraft/Vecdraft.h"
#include "dragdrop/DragDropConst.h"
#include "editing/service/EditService.h"
#include "exchange/files/SaveFileStream.h"
#include "io/MemoryStream.h"
#include "model/document/CADViewData.h"
#include "model/elements/ElementTrees.h"
#include "model/geometry/TextGeometry.h"
#include "tools/select/SelectTool.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace zor {
namespace {

using com::BString;
using com::S_OK;
using com::VARIANT_BOOL;

// Copies the double's in-memory bytes, in host byte order. The first test shows these eight bytes
// follow the record in a saved file.
QByteArray DoubleBytes(double value) {
    QByteArray bytes(sizeof value, '\0');
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

class ControlDocument : public ::testing::Test {
protected:
    // A new control in a shown 480 x 360 container for every test; the assertion stops the test if
    // the control cannot take the container.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        container.resize(480, 360);
        container.show();
        control = com::MakeObject<TVecdraft>();
        ASSERT_EQ(control->SetContainer(&container), S_OK);
    }

    // Paths live in the fixture's temporary folder, which goes with the fixture.
    QString Path(const char* name) const { return dir.filePath(name); }
    static BString Host(const QString& path) { return path.toStdU16String(); }
    // An unopenable file reads as an empty array, so a missing file shows up as a mismatch in the
    // caller's comparison.
    static QByteArray Read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Truncate makes sure no older, longer content survives. The size check makes sure every byte
    // was written.
    static void Write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    // Turns the control's pending error text into UTF-8 for gtest messages.
    static std::string TakeError() { return com::Utf16ToUtf8(com::TakeErrorDescription()); }

    // Each socket is drawn through the control and is a history step of its own: BusyDrawing's
    // single Undo removes exactly the last one.
    void Socket(double x, double y) {
        com::ComPtr<vecdraft::IElement> element;
        ASSERT_EQ(control->DrawConnectorSocket({x, y, 0}, element.Put()), S_OK);
        ASSERT_TRUE(element);
    }
    int Elements() const { return control->Document().GetElements().Count(); }
    bool IsChange() const {
        // Starting at 1 means a getter that writes nothing reads as changed. The check below also
        // rejects any nonzero value other than VARIANT_TRUE.
        VARIANT_BOOL changed = 1;
        EXPECT_EQ(control->get_IsChange(&changed), S_OK);
        EXPECT_TRUE(changed == com::VARIANT_TRUE || changed == com::VARIANT_FALSE) << changed;
        return changed != 0;
    }
    // The document record of the drawing as it stands, without the grid size.
    QByteArray Record() const {
        io::MemoryStream stream;
        control->View().SaveToStream(stream);
        return QByteArray(reinterpret_cast<const char*>(stream.Bytes().data()),
                          static_cast<qsizetype>(stream.Bytes().size()));
    }
    // A drawing of three sockets on a 300 x 200 page, as a record.
    QByteArray ThreeSocketRecord() {
        // The record is taken before New, so it holds the three sockets and the 300 x 200 page.
        // New leaves the control empty for the load cases to fill.
        Socket(10, 10);
        Socket(20, 10);
        Socket(30, 10);
        control->put_PageWidth(300);
        control->put_PageHeight(200);
        const QByteArray record = Record();
        control->New();
        return record;
    }
    // Three sockets, the last taken out again by an undo, the other two
    // selected: a selection, a history that can undo and redo, an element
    // waiting in the removed store, with a mark, a scratch element and a
    // preview shown.
    void BusyDrawing() {
        // Traced: three sockets, then Undo removes the third, leaving 2 elements and 1 in the
        // removed store. The mark sits at (5, 5), the scratch element is a clone of element 0, and
        // the preview shows element 1.
        Socket(10, 10);
        Socket(20, 20);
        Socket(30, 30);
        TEditService& service = control->EditService();
        service.History().Undo();
        service.SelectAll();
        ASSERT_EQ(Elements(), 2);
        ASSERT_EQ(service.RemovedElements().Count(), 1);
        service.AddMark(service.PointMarkTemplate(), MakeCADPoint(5, 5));
        service.AddScratchElement(control->Document().GetElements().GetItem(0)->Clone());
        // Kept in the fixture so replacement tests can check the preview's shown pointer
        // afterwards.
        preview = &service.NewTempElement();
        service.UpdateTempElement(control->Document().GetElements().GetItem(1), *preview);
        io::MemoryStream dragged;
        SaveElementsToStream(dragged, control->Document().GetElements());
        // A drag of both elements, serialised under the elements clipboard format, enters at view
        // point (50, 50) and must produce drag previews.
        ASSERT_TRUE(service.DragEnter({dragged.TakeBytes(), dragdrop::CFElements(), {}}, 50, 50));
        ASSERT_FALSE(service.DragPreviews().empty());
    }
    // Undo, redo and a paint reach nothing that is gone.
    void UseEverything() {
        // Undo then Redo leaves the history where it was. Together with the two repaints it
        // reaches every element, mark and preview that could still point into a replaced drawing.
        TEditService& service = control->EditService();
        service.History().Undo();
        service.History().Redo();
        container.repaint();
        control->View().repaint();
    }

    // The two ways the drawing is replaced: loading a saved drawing of one
    // socket, and New; each with the element count it leaves.
    struct Replacement {
        const char* name;
        // The element count the drawing must have once replace has run.
        int elements;
        std::function<com::HRESULT()> replace;
    };
    std::vector<Replacement> Replacements() {
        // The one-socket file gives "load" its count of 1 and "new" its 0. Callers call New before
        // each case, so this socket does not carry over.
        Socket(40, 40);
        const QString path = Path("one.zord");
        EXPECT_EQ(control->SaveToFile(Host(path)), S_OK) << TakeError();
        // The lambdas capture this and path by value, so they stay usable after this function
        // returns the vector.
        return {{"load", 1, [this, path] { return control->LoadFromFile(Host(path)); }},
                {"new", 0, [this] { return control->New(); }}};
    }

    QTemporaryDir dir;
    QWidget container;
    com::ComPtr<TVecdraft> control;
    // Points at a temp element owned by the edit service. The replacement test removes it at the
    // end of each pass, and the next BusyDrawing sets it again.
    TEditTempElement* preview = nullptr;
};

TEST_F(ControlDocument, AFileIsTheRecordThenTheGridSizeAndASaveOverALongerFileLeavesNoTail) {
    Socket(10, 10);
    control->View().SetGridSize(7.5);
    const QString path = Path("circuit.zord");
    // 1 << 20 is 1,048,576 bytes, far more than the record, so any tail the save failed to cut
    // would show in the comparison below.
    Write(path, QByteArray(1 << 20, 'x'));
    ASSERT_EQ(control->SaveToFile(Host(path)), S_OK) << TakeError();
    EXPECT_EQ(Read(path), Record() + DoubleBytes(7.5));
    // Only the target remains in the folder, so nothing written on the way to it is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"circuit.zord"});

    // The copy writes the same bytes as the save.
    ASSERT_EQ(control->SaveCopyToFile(Host(Path("backup.zord"))), S_OK) << TakeError();
    EXPECT_EQ(Read(Path("backup.zord")), Read(path));
}

// The file a save replaces says how much room to make ahead; a huge one
// (sparse, so it takes no disk) must not make the save ask for that much.
TEST_F(ControlDocument, ASaveOverAHugeFileSucceeds) {
    Socket(10, 10);
    const QString path = Path("huge.zord");
    {
        QFile huge(path);
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        // 1 << 40 bytes is 1 TiB; a sparse resize sets that length without writing it.
        ASSERT_TRUE(huge.resize(qint64(1) << 40));
    }
    ASSERT_EQ(control->SaveToFile(Host(path)), S_OK) << TakeError();
    // No grid size is set here, so the file ends with whatever size the view already has.
    EXPECT_EQ(Read(path), Record() + DoubleBytes(control->View().GetGridSize()));
}

TEST_F(ControlDocument, TheGridSizeIsReadOnlyAfterANewerRecordWhatFollowsItIsIgnoredAndAnUnusableOneIsTheDefault) {
    const QByteArray record = ThreeSocketRecord();
    QByteArray version4 = record;
    const std::int32_t four = 4;
    // The cases call the int32 at byte 16 the record's version. Writing 4 there gives the "version
    // 4" cases, and those expect the 6 set before each load to stay, so that version reads no grid
    // size.
    std::memcpy(version4.data() + 16, &four, sizeof four);
    struct Case {
        const char* name;
        QByteArray bytes;
        double grid;
    };
    const Case cases[] = {
        {"grid size", record + DoubleBytes(3), 3},
        {"tail of an older, longer file", record + DoubleBytes(2.5) + QByteArray(100, '\x7f'), 2.5},
        {"version 4", version4, 6},
        {"version 4 with bytes after it", version4 + DoubleBytes(2), 6},
        // Sizes no put takes open as the default.
        {"grid size not a number", record + DoubleBytes(std::nan("")), 10},
        {"grid size infinite", record + DoubleBytes(-std::numeric_limits<double>::infinity()), 10},
        {"grid size 0", record + DoubleBytes(0), 10},
        {"grid size negative", record + DoubleBytes(-4), 10},
    };
    for (const Case& c : cases) {
        // Reset before each case: the grid size of 6 shows whether a load kept it. The 100 x 100
        // page lets the 300 x 200 read back prove the page came from the record.
        control->View().SetGridSize(6);
        control->put_PageWidth(100);
        control->put_PageHeight(100);
        const QString path = Path("case.zord");
        Write(path, c.bytes);
        ASSERT_EQ(control->LoadFromFile(Host(path)), S_OK) << c.name << ": " << TakeError();
        EXPECT_EQ(Elements(), 3) << c.name;
        EXPECT_EQ(control->View().GetGridSize(), c.grid) << c.name;
        double width = 0, height = 0;
        control->get_PageWidth(&width);
        control->get_PageHeight(&height);
        EXPECT_EQ(width, 300) << c.name;
        EXPECT_EQ(height, 200) << c.name;
    }
}

TEST_F(ControlDocument, AFailedLoadReportsTheReadersTextAndLeavesTheDrawingItsHistoryAndSelection) {
    const QByteArray record = ThreeSocketRecord();
    QByteArray wrongGuid = record + DoubleBytes(1);
    // XOR with 0x55 always changes the byte, so the first byte can no longer match.
    wrongGuid[0] = static_cast<char>(wrongGuid[0] ^ 0x55);
    QByteArray version6 = record + DoubleBytes(1);
    const std::int32_t six = 6;
    // The same int32 at byte 16, set to 6, gives the "newer version" case and its "Ver:6" message.
    std::memcpy(version6.data() + 16, &six, sizeof six);
    struct Case {
        const char* name;
        QByteArray bytes;
        std::string message;
    };
    const Case cases[] = {
        {"wrong GUID", wrongGuid, "Invalid ZOR CAD file."},
        {"newer version", version6, "Cannot load ZOR CAD file. Ver:6"},
        {"grid size missing", record, "Invalid ZOR CAD file: the grid size is missing."},
        {"grid size cut short", record + DoubleBytes(1).left(5), "Invalid ZOR CAD file: the grid size is missing."},
        {"record cut short", record.left(record.size() - 30), ""},
    };
    // A busy drawing and a grid size of 6 give every failed load something to leave untouched.
    BusyDrawing();
    control->View().SetGridSize(6);
    TEditService& service = control->EditService();
    for (const Case& c : cases) {
        const QString path = Path("damaged.zord");
        Write(path, c.bytes);
        // Taken anew in each case, so every failed load is compared with the drawing just before
        // it.
        const QByteArray before = Record();
        EXPECT_NE(control->LoadFromFile(Host(path)), S_OK) << c.name;
        const std::string error = TakeError();
        if (!c.message.empty())
            EXPECT_EQ(error, c.message) << c.name;
        else
            EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_EQ(Record(), before) << c.name;
        EXPECT_EQ(control->View().GetGridSize(), 6) << c.name;
        EXPECT_EQ(service.Selection().Count(), 2) << c.name;
        EXPECT_FALSE(service.History().NothingToUndo()) << c.name;
        EXPECT_EQ(service.MarkCount(), 1) << c.name;
    }
    // The history still works after the failures. Redo brings back the third socket, giving 3
    // elements. Two undos take off sockets three and two, leaving 1.
    UseEverything();
    service.History().Redo();
    EXPECT_EQ(Elements(), 3);
    service.History().Undo();
    service.History().Undo();
    EXPECT_EQ(Elements(), 1);
}

TEST_F(ControlDocument, LoadingAndNewLetGoOfEverythingThatPointedIntoTheOldDrawing) {
    for (const Replacement& c : Replacements()) {
        control->New();
        BusyDrawing();
        // Set so that the false IsChange below shows the replacement cleared the flag.
        control->Document().SetModified(true);
        ASSERT_EQ(c.replace(), S_OK) << c.name << ": " << TakeError();
        TEditService& service = control->EditService();
        EXPECT_EQ(Elements(), c.elements) << c.name;
        // Both a fresh drawing and the loaded one are expected to have eight layers.
        EXPECT_EQ(control->Document().GetLayers().Count(), 8) << c.name;
        EXPECT_EQ(service.Selection().Count(), 0) << c.name;
        EXPECT_TRUE(service.History().NothingToUndo()) << c.name;
        EXPECT_TRUE(service.History().NothingToRedo()) << c.name;
        EXPECT_EQ(service.RemovedElements().Count(), 0) << c.name;
        EXPECT_EQ(service.MarkCount(), 0) << c.name;
        EXPECT_EQ(service.ScratchElementCount(), 0) << c.name;
        // The preview no longer shows any element of the old drawing.
        EXPECT_EQ(preview->shown, nullptr) << c.name;
        EXPECT_TRUE(service.DragPreviews().empty()) << c.name;
        EXPECT_FALSE(IsChange()) << c.name;
        // The view's update count is expected back at 0 after a replacement.
        EXPECT_EQ(control->View().GetUpdateCount(), 0) << c.name;
        UseEverything();
        // Removed so the next pass's BusyDrawing starts from a new preview.
        service.RemoveTempElement(*preview);
    }
}

TEST_F(ControlDocument, ASaveEndsTheHistoryAndKeepsTheSelection) {
    BusyDrawing();
    // The save must not change the drawing, only end its history.
    const QByteArray before = Record();
    ASSERT_EQ(control->SaveToFile(Host(Path("saved.zord"))), S_OK) << TakeError();
    TEditService& service = control->EditService();
    EXPECT_TRUE(service.History().NothingToUndo());
    EXPECT_TRUE(service.History().NothingToRedo());
    EXPECT_EQ(service.RemovedElements().Count(), 0);
    EXPECT_EQ(service.Selection().Count(), 2);
    EXPECT_EQ(Record(), before);
    UseEverything();
    // With the history ended, UseEverything's undo and redo do nothing, so the two selected
    // sockets stay.
    EXPECT_EQ(Elements(), 2);
}

TEST_F(ControlDocument, IsChangeFollowsTheHistoryAndTheModifiedFlag) {
    const QString path = Path("change.zord");
    TCADViewData& document = control->Document();
    EXPECT_FALSE(IsChange());
    Socket(10, 10);
    EXPECT_TRUE(IsChange());
    ASSERT_EQ(control->SaveToFile(Host(path)), S_OK) << TakeError();
    EXPECT_FALSE(IsChange());
    EXPECT_EQ(control->EditService().RemovedElements().Count(), 0);

    document.SetModified(true);
    EXPECT_TRUE(IsChange());
    // A copy leaves the modified flag set, and after the next edit it still leaves the history's
    // undo step.
    ASSERT_EQ(control->SaveCopyToFile(Host(Path("copy.zord"))), S_OK) << TakeError();
    EXPECT_TRUE(document.IsModified());
    Socket(20, 10);
    ASSERT_EQ(control->SaveCopyToFile(Host(Path("copy.zord"))), S_OK) << TakeError();
    EXPECT_FALSE(control->EditService().History().NothingToUndo());
    // Only the real save clears both the flag and the change.
    ASSERT_EQ(control->SaveToFile(Host(path)), S_OK) << TakeError();
    EXPECT_FALSE(document.IsModified());
    EXPECT_FALSE(IsChange());

    // A load clears a modified flag set before it.
    document.SetModified(true);
    ASSERT_EQ(control->LoadFromFile(Host(path)), S_OK) << TakeError();
    EXPECT_FALSE(IsChange());
    EXPECT_EQ(Elements(), 2);
}

TEST_F(ControlDocument, AHostMarksACopiedDrawingSavedAndItsHistoryStays) {
    TCommandList& history = control->EditService().History();
    Socket(10, 10);
    Socket(20, 10);
    ASSERT_EQ(control->SaveCopyToFile(Host(Path("copy.zord"))), S_OK) << TakeError();
    EXPECT_TRUE(IsChange()) << "a copy alone changes nothing";
    control->Document().SetModified(true);
    // Marks the current position as saved without emptying the history.
    ASSERT_EQ(control->put_IsChange(com::VARIANT_FALSE), S_OK) << TakeError();
    EXPECT_FALSE(IsChange());
    EXPECT_FALSE(history.NothingToUndo()) << "the history stays";

    // Away from the saved state and back.
    const struct {
        const char* step;
        std::function<void()> run;
        bool changed;
    } steps[] = {
        {"undo", [&] { history.Undo(); }, true},
        {"redo", [&] { history.Redo(); }, false},
        {"undo twice", [&] { history.Undo(); history.Undo(); }, true},
        {"redo twice", [&] { history.Redo(); history.Redo(); }, false},
        {"undo, then an edit in its place", [&] { history.Undo(); Socket(30, 10); }, true},
        {"undo of that edit", [&] { history.Undo(); }, true},
        {"put true", [&] { control->put_IsChange(com::VARIANT_FALSE); control->put_IsChange(com::VARIANT_TRUE); }, true},
        {"a save", [&] { ASSERT_EQ(control->SaveToFile(Host(Path("saved.zord"))), S_OK); }, false},
        {"an edit after the save", [&] { Socket(40, 10); }, true},
    };
    for (const auto& step : steps) {
        step.run();
        EXPECT_EQ(IsChange(), step.changed) << step.step;
    }
}

TEST_F(ControlDocument, AFailedSaveReportsWhyAndChangesNothing) {
    Socket(10, 10);
    EXPECT_NE(control->SaveToFile(Host(Path("no such folder/a.zord"))), S_OK);
    // The error text names the path that could not be written.
    EXPECT_NE(TakeError().find("no such folder/a.zord"), std::string::npos);
    // A failed save leaves the drawing marked as changed.
    EXPECT_TRUE(IsChange());
    EXPECT_NE(control->SaveCopyToFile(Host(Path("no such folder/a.zord"))), S_OK);
    EXPECT_NE(TakeError().find("Cannot create"), std::string::npos);
}

// Stands for a save cut off once the temporary file is written, before it
// replaces the target.
class CutOffBeforeRename final : public TSaveFileStream {
public:
    using TSaveFileStream::TSaveFileStream;
    // Passes the bytes on, then throws, so SaveDrawing's first write ends the save with an
    // exception.
    void Write(const void* buffer, std::size_t n) override {
        TSaveFileStream::Write(buffer, n);
        throw std::runtime_error("cut off");
    }
};

TEST_F(ControlDocument, ASaveCutOffBeforeTheRenameLeavesTheOldFile) {
    const QString path = Path("kept.zord");
    Socket(10, 10);
    ASSERT_EQ(control->SaveToFile(Host(path)), S_OK) << TakeError();
    const QByteArray old = Read(path);
    Socket(20, 10);
    {
        // The scope makes the stream go before the checks, so the folder is looked at after the
        // stream is destroyed.
        CutOffBeforeRename file(path);
        EXPECT_THROW(SaveDrawing(control->View(), file), std::runtime_error);
    }
    // The target still holds the one-socket drawing, not the two-socket one.
    EXPECT_EQ(Read(path), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"kept.zord"});
}

TEST_F(ControlDocument, LoadingAMissingFileSucceedsAndChangesNothing) {
    Socket(10, 10);
    const QByteArray before = Record();
    // Both a missing file and an empty path return S_OK and leave the drawing and its change flag
    // as they were.
    EXPECT_EQ(control->LoadFromFile(Host(Path("missing.zord"))), S_OK) << TakeError();
    EXPECT_EQ(control->LoadFromFile(BString()), S_OK) << TakeError();
    EXPECT_EQ(Record(), before);
    EXPECT_TRUE(IsChange());
}

TEST_F(ControlDocument, PageHeightOf297ExactlyTurnsConnectionPointEditingOff) {
    // The assertion makes sure the first tool is the select tool before its setting is read.
    auto* select = dynamic_cast<TSelectTool*>(control->Tools().front().get());
    ASSERT_NE(select, nullptr);
    // The comparison with 297 is exact: 296 and 297.0001 leave editing at 1, and only 297 turns it
    // to 0. The height reads back unchanged in each case.
    for (const double height : {296.0, 297.0001, 297.0}) {
        select->SetConnectionPointEditing(1);
        ASSERT_EQ(control->put_PageHeight(height), S_OK);
        EXPECT_EQ(select->GetConnectionPointEditing(), height == 297 ? 0 : 1) << height;
        double read = 0;
        control->get_PageHeight(&read);
        EXPECT_EQ(read, height);
        EXPECT_EQ(control->Document().GetPageHeight(), height);
    }
    // The last height was 297. Putting a width afterwards leaves editing off.
    ASSERT_EQ(control->put_PageWidth(420), S_OK);
    EXPECT_EQ(control->Document().GetPageWidth(), 420);
    EXPECT_EQ(select->GetConnectionPointEditing(), 0);
}

com::Variant ByteArray(const io::MemoryStream& stream) {
    // A one-dimensional array of unsigned bytes, sized to the stream, is filled with the stream's
    // bytes and wrapped in a Variant, the form LoadElements takes.
    com::SafeArray array(com::VT_UI1, {{static_cast<std::uint32_t>(stream.Bytes().size()), 0}});
    std::memcpy(array.Data().data(), stream.Bytes().data(), stream.Bytes().size());
    return com::Variant::FromArray(std::move(array));
}

TEST_F(ControlDocument, LoadElementsPlacesTheListAroundTheCentreAsOneStepOrFailsWithTheReadersText) {
    Socket(10, 10);
    Socket(30, 10);
    io::MemoryStream record;
    SaveElementsToStream(record, control->Document().GetElements());
    control->New();

    ASSERT_EQ(control->LoadElements(ByteArray(record)), S_OK) << TakeError();
    EXPECT_EQ(Elements(), 2);
    // The sockets at x 10 and 30 come back with the centre of their extent on the view centre,
    // within 1e-6.
    const TCADRect extent = control->Document().GetElements().GetRect();
    const TCADPoint centre = control->View().GetCenter();
    EXPECT_NEAR((extent.Left + extent.Right) / 2, centre.X, 1e-6);
    EXPECT_NEAR((extent.Top + extent.Bottom) / 2, centre.Y, 1e-6);
    // A single Undo removes both, so the load was one history step.
    control->EditService().History().Undo();
    EXPECT_EQ(Elements(), 0);

    // A copy of the record with its first byte changed, as in the file test.
    io::MemoryStream wrongGuid(record.Bytes());
    wrongGuid.Seek(0);
    wrongGuid.WriteUInt8(static_cast<std::uint8_t>(record.Bytes()[0] ^ 0x55));
    // The same record without its last 20 bytes.
    io::MemoryStream cutShort(std::vector<std::uint8_t>(record.Bytes().begin(), record.Bytes().end() - 20));
    struct Case {
        const char* name;
        com::Variant data;
        std::string message;
    };
    const Case cases[] = {
        {"wrong GUID", ByteArray(wrongGuid), "Invalid Elements file."},
        {"cut short", ByteArray(cutShort), ""},
        {"not an array", com::Variant::FromUtf8("elements"), ""},
    };
    for (const Case& c : cases) {
        EXPECT_NE(control->LoadElements(c.data), S_OK) << c.name;
        const std::string error = TakeError();
        if (!c.message.empty())
            EXPECT_EQ(error, c.message) << c.name;
        else
            EXPECT_FALSE(error.empty()) << c.name;
        // Still none after the Undo above: a failed load adds nothing.
        EXPECT_EQ(Elements(), 0) << c.name;
    }
}

// A host that opens a drawing from inside a view event: the gesture under
// way ends with the old drawing, and the tool works on the new one.
TEST_F(ControlDocument, ReplacingTheDrawingInTheMiddleOfAGestureEndsTheGesture) {
    for (const Replacement& c : Replacements()) {
        ASSERT_EQ(control->New(), S_OK);
        Socket(40, 40);
        ASSERT_EQ(control->SetCurrTool(u"SelectTool"), S_OK);
        // FitTo(0) puts the drawing on screen so that gesture points can be given in drawing
        // coordinates, such as the socket at (40, 40).
        control->View().FitTo(0);
        test::GestureDriver gesture(control->View());
        const QPoint from = gesture.At(40, 40);
        gesture.Move(from);
        gesture.Press(from);
        gesture.Move(from + QPoint(10, 10));
        gesture.Move(from + QPoint(20, 20));
        // Replaced between the press and the release, with the drag half done.
        ASSERT_EQ(c.replace(), S_OK) << c.name << ": " << TakeError();
        gesture.Move(from + QPoint(30, 30));
        gesture.Release(from + QPoint(30, 30));
        EXPECT_EQ(Elements(), c.elements) << c.name;
        EXPECT_TRUE(control->EditService().History().NothingToUndo()) << c.name;
        BString tool;
        ASSERT_EQ(control->GetCurrentToolName(&tool), S_OK);
        // SetCurrTool took "SelectTool", but the current tool's name reads "TSelectTool".
        EXPECT_EQ(tool, u"TSelectTool") << c.name;
        // The tool is ready for the next gesture on the new drawing.
        gesture.Drag(gesture.At(0, 0), gesture.At(5, 5));
        container.repaint();
    }
}

// A text being typed when the drawing is replaced goes with the old drawing;
// the next click starts a text on the new one.
TEST_F(ControlDocument, ReplacingTheDrawingWhileATextIsTypedLeavesTheTextBehind) {
    const QString path = Path("empty.zord");
    // The fixture starts with an empty drawing, so this file loads with no elements.
    ASSERT_EQ(control->SaveToFile(Host(path)), S_OK) << TakeError();
    const std::function<com::HRESULT()> replacements[] = {[&] { return control->LoadFromFile(Host(path)); },
                                                          [&] { return control->New(); }};
    for (const auto& replace : replacements) {
        ASSERT_EQ(control->New(), S_OK);
        ASSERT_EQ(control->SetCurrTool(u"TextTool"), S_OK);
        control->View().FitTo(0);
        test::GestureDriver gesture(control->View());
        // The drag opens a text box, and the typing goes into it.
        gesture.Drag(gesture.At(20, 40), gesture.At(60, 30));
        gesture.Type("Valve");
        ASSERT_EQ(replace(), S_OK) << TakeError();
        EXPECT_EQ(Elements(), 0);
        // Typing after the replacement adds nothing. Only the next drag opens a text, which holds
        // "Pump" alone.
        gesture.Type("more");
        gesture.Drag(gesture.At(20, 80), gesture.At(60, 70));
        gesture.Type("Pump");
        ASSERT_EQ(control->SetCurrTool(u"SelectTool"), S_OK);
        container.repaint();
        ASSERT_EQ(Elements(), 1);
        const auto* text =
            dynamic_cast<const TTextGeometry*>(control->Document().GetElements().GetItem(0)->GetGeometry());
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->GetText(), "Pump");
    }
}

// Saving with a text still open in the in-place editor (Ctrl+S while typing
// a label) writes the text too; a copy written for a backup leaves the
// editor open, as the user is still typing.
TEST_F(ControlDocument, SavingWithATextOpenWritesWhatWasTyped) {
    ASSERT_EQ(control->New(), S_OK);
    TCADView& view = control->View();
    view.FitTo(0);
    test::GestureDriver gesture(view);
    ASSERT_EQ(control->SetCurrTool(u"TextTool"), S_OK);
    gesture.Drag(gesture.At(20, 40), gesture.At(60, 30));
    gesture.Type("Valve");
    ASSERT_TRUE(view.TextEditorShowing());
    // The copy leaves the editor open. The real save below closes it, writes the text and clears
    // the modified flag.
    ASSERT_EQ(control->SaveCopyToFile(Host(Path("copy.zord"))), S_OK) << TakeError();
    EXPECT_TRUE(view.TextEditorShowing()) << "a backup copy does not interrupt the typing";
    const QString path = Path("typed.zord");
    ASSERT_EQ(control->SaveToFile(Host(path)), S_OK) << TakeError();
    EXPECT_FALSE(view.TextEditorShowing());
    EXPECT_FALSE(control->Document().IsModified());

    ASSERT_EQ(control->LoadFromFile(Host(path)), S_OK) << TakeError();
    ASSERT_EQ(Elements(), 1);
    const auto* text =
        dynamic_cast<const TTextGeometry*>(control->Document().GetElements().GetItem(0)->GetGeometry());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), "Valve");
}

// Undo, Redo, New or Load with a text open in the in-place editor: the edit
// is committed first, as a step of its own, so the editor never stays over
// an element the step took away and nothing typed is dropped; Undo then
// takes back the typing and Redo brings it back.
TEST_F(ControlDocument, HistoryStepsAndReplacingTheDrawingCommitAnOpenTextEditFirst) {
    Socket(40, 40);
    const QString path = Path("socket.zord");
    ASSERT_EQ(control->SaveToFile(Host(path)), S_OK) << TakeError();
    TCADView& view = control->View();
    const auto textOf = [](const TElement* element) {
        const auto* text = element ? dynamic_cast<const TTextGeometry*>(element->GetGeometry()) : nullptr;
        return text ? text->GetText() : std::string("(no text)");
    };
    struct Case {
        const char* name;
        std::function<com::HRESULT()> step;
        int elements;
        // With the drawing kept: whether the text element reads what was
        // typed after the step, and after a following redo.
        bool typedAfterStep;
        bool typedAfterRedo;
    };
    // In "undo", the typing is committed as a step and then undone, so the text reads "Valve"; a
    // redo brings the typed text back. In "redo", the committed typing ends the redo branch. "new"
    // and "load" drop the text element altogether.
    const Case cases[] = {
        {"undo", [&] { return control->Undo(); }, 1, false, true},
        // The typing is a new step: the socket's undone add is not redone.
        {"redo", [&] { return control->Redo(); }, 1, true, true},
        {"new", [&] { return control->New(); }, 0, false, false},
        {"load", [&] { return control->LoadFromFile(Host(path)); }, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(control->New(), S_OK);
        view.FitTo(0);
        test::GestureDriver gesture(view);
        ASSERT_EQ(control->SetCurrTool(u"TextTool"), S_OK);
        gesture.Drag(gesture.At(20, 40), gesture.At(60, 30));
        gesture.Type("Valve");
        ASSERT_EQ(control->SetCurrTool(u"SelectTool"), S_OK);
        ASSERT_EQ(Elements(), 1);
        // Kept so the test can check that the same element object is still in the drawing after
        // the step.
        TElement* text = control->Document().GetElements().GetItem(0);
        // A step to redo: a socket added and taken back.
        Socket(80, 80);
        ASSERT_EQ(control->Undo(), S_OK);
        // (40, 35) lies inside the 20..60 by 30..40 box dragged above, so the double click reopens
        // the text.
        gesture.DoubleClick(gesture.At(40, 35));
        ASSERT_TRUE(view.TextEditorShowing());
        gesture.Type("Air ");
        // The editor's whole text, not only "Air "; the assertion makes sure the typing changed
        // it.
        const std::string typed = view.TextEditor().toPlainText().toStdString();
        ASSERT_NE(typed, "Valve");

        ASSERT_EQ(c.step(), S_OK) << TakeError();
        EXPECT_FALSE(view.TextEditorShowing());
        EXPECT_EQ(Elements(), c.elements);
        BString tool;
        ASSERT_EQ(control->GetCurrentToolName(&tool), S_OK);
        EXPECT_EQ(tool, u"TSelectTool");
        // True only for the undo and redo cases, where the text element stays.
        const bool keptDrawing = c.typedAfterStep || c.typedAfterRedo;
        if (keptDrawing && Elements() == 1) {
            EXPECT_EQ(control->Document().GetElements().GetItem(0), text);
            EXPECT_EQ(textOf(text), c.typedAfterStep ? typed : "Valve");
            control->Redo();
            EXPECT_EQ(textOf(text), c.typedAfterRedo ? typed : "Valve");
            EXPECT_EQ(Elements(), 1);
        }
        // A click on the drawing afterwards changes nothing.
        const bool undoable = !control->EditService().History().NothingToUndo();
        const QByteArray before = Record();
        gesture.Click(gesture.At(100, 100));
        EXPECT_EQ(Record(), before);
        EXPECT_EQ(!control->EditService().History().NothingToUndo(), undoable);
    }
}

} // namespace
} // namespace zor
