/*
 * Tests the document members a host calls: saving and loading a drawing, the change flag, and the
 * text left when a file is refused or cannot be written. It also tests the range checks on the
 * number properties, both when a host sets them and when a loaded file holds values outside them.
 * Each test writes its files into a temporary directory of its own.
 */
#include "HostFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <limits>

namespace zor::vecdraft::test {
namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares unequal to any
// saved content.
QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool IsChange(IVecdraft* control) {
    // Starts at 1, which is neither flag value, so only a getter that writes VARIANT_TRUE makes
    // the result true.
    VARIANT_BOOL changed = 1;
    EXPECT_EQ(control->get_IsChange(&changed), S_OK);
    return changed == VARIANT_TRUE;
}

class ControlDocumentHost : public HostTest {
protected:
    // A path in the test's temporary directory, as the UTF-16 string the control's members take.
    BString Path(const char* name) const { return dir.filePath(name).toStdU16String(); }
    QTemporaryDir dir;
};

TEST_F(ControlDocumentHost, AHostSavesAndLoadsAndLearnsWhyAFileWasRefused) {
    ComPtr<IVecdraft> control = CreateBare();
    ASSERT_TRUE(control);
    ComPtr<IElement> socket;
    ASSERT_EQ(control->DrawConnectorSocket({10, 10, 0}, socket.Put()), S_OK) << LastError();
    // Drawing an element marks the drawing as changed; a successful save clears the mark.
    EXPECT_TRUE(IsChange(control.Get()));
    ASSERT_EQ(control->SaveToFile(Path("pump.zord")), S_OK) << LastError();
    EXPECT_FALSE(IsChange(control.Get()));
    const QByteArray saved = Read(dir.filePath("pump.zord"));
    double grid = 0;
    ASSERT_GE(saved.size(), 8);
    // The last 8 bytes of a saved file hold the grid size as a double, here the default of 10.
    std::memcpy(&grid, saved.constData() + saved.size() - 8, sizeof grid);
    EXPECT_EQ(grid, 10);

    QByteArray damaged = saved;
    // Flipping the low bit of byte 3 must make the load fail with a fixed text. The copy saved
    // next matches the first save byte for byte, so the refused load left the drawing as it was.
    damaged[3] = static_cast<char>(damaged[3] ^ 1);
    QFile file(dir.filePath("damaged.zord"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(damaged);
    file.close();
    EXPECT_NE(control->LoadFromFile(Path("damaged.zord")), S_OK);
    EXPECT_EQ(LastError(), "Invalid ZOR CAD file.");
    ASSERT_EQ(control->SaveCopyToFile(Path("copy.zord")), S_OK) << LastError();
    EXPECT_EQ(Read(dir.filePath("copy.zord")), saved);

    // Saving into a directory that does not exist fails, and the text contains "Cannot create the
    // file".
    EXPECT_NE(control->SaveToFile(Path("gone/pump.zord")), S_OK);
    EXPECT_NE(LastError().find("Cannot create the file"), std::string::npos);

    ASSERT_EQ(control->New(), S_OK) << LastError();
    // After New, loading the first file and saving a copy gives the same bytes, and the load
    // leaves the drawing marked unchanged.
    ASSERT_EQ(control->LoadFromFile(Path("pump.zord")), S_OK) << LastError();
    ASSERT_EQ(control->SaveCopyToFile(Path("copy.zord")), S_OK) << LastError();
    EXPECT_EQ(Read(dir.filePath("copy.zord")), saved);
    EXPECT_FALSE(IsChange(control.Get()));
}

// Each number a host sets refuses what it cannot be, says why and keeps its
// value; a file that holds such numbers still opens, with the defaults.
TEST_F(ControlDocumentHost, NumbersOutsideTheirRangeAreRefusedAndAFileHoldingThemOpens) {
    ComPtr<IVecdraft> control = CreateBare();
    ASSERT_TRUE(control);
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    // Each row pairs a getter and a setter with one value that is accepted, the values that must
    // be refused, and whether the value survives a save and a load.
    const struct {
        const char* name;
        HRESULT (IVecdraft::*get)(double*);
        HRESULT (IVecdraft::*put)(double);
        double good;
        std::vector<double> bad;
        bool inFile;
    } numbers[] = {
        {"GridSize", &IVecdraft::get_GridSize, &IVecdraft::put_GridSize, 5, {nan, inf, 0, -5}, true},
        {"DisplayScale", &IVecdraft::get_DisplayScale, &IVecdraft::put_DisplayScale, 2, {nan, -inf, 0, -1}, false},
        {"ZoomFactor", &IVecdraft::get_ZoomFactor, &IVecdraft::put_ZoomFactor, 3, {nan, inf, 0, -2}, false},
        {"Rotation", &IVecdraft::get_Rotation, &IVecdraft::put_Rotation, -30, {nan, inf, -inf}, false},
        // The largest sides a file holds, and beyond: a page side in millimetres,
        // a paper side in tenths, as the page set-up writes it.
        {"PageWidth", &IVecdraft::get_PageWidth, &IVecdraft::put_PageWidth, 1e6, {nan, inf, 0, -100, 1.000001e6, 1e308},
         true},
        {"PageHeight", &IVecdraft::get_PageHeight, &IVecdraft::put_PageHeight, 150, {nan, inf, 0, -100, 1e308}, true},
        {"PrinterPaperWidth", &IVecdraft::get_PrinterPaperWidth, &IVecdraft::put_PrinterPaperWidth, 1e7,
         {nan, inf, 0, -1, 1.000001e7}, true},
        {"PrinterPaperHeight", &IVecdraft::get_PrinterPaperHeight, &IVecdraft::put_PrinterPaperHeight, 105,
         {nan, -inf, 0, -1, 1e308}, true},
    };
    // Starts from NaN, so a getter that writes nothing fails every comparison.
    const auto read = [&](HRESULT (IVecdraft::*get)(double*)) {
        double value = nan;
        EXPECT_EQ((control.Get()->*get)(&value), S_OK) << LastError();
        return value;
    };
    for (const auto& row : numbers) {
        // The good value is set first, so after every refused put the getter must still give it,
        // within 1e-9.
        ASSERT_EQ((control.Get()->*row.put)(row.good), S_OK) << row.name << ": " << LastError();
        for (const double bad : row.bad) {
            SCOPED_TRACE(std::string(row.name) + " put " + std::to_string(bad));
            EXPECT_EQ((control.Get()->*row.put)(bad), E_INVALIDARG);
            EXPECT_NE(LastError(), "");
            EXPECT_NEAR(read(row.get), row.good, 1e-9);
        }
    }
    ASSERT_EQ(control->put_PrintPaperSize(tPaperSizeA5), S_OK) << LastError();
    // Paper size codes out of range are refused the same way, and A5 stays.
    for (const std::int32_t bad : {-1, 7777, 256}) {
        SCOPED_TRACE("PrintPaperSize put " + std::to_string(bad));
        EXPECT_EQ(control->put_PrintPaperSize(static_cast<TxPrintPaperSizes>(bad)), E_INVALIDARG);
        EXPECT_NE(LastError(), "");
        TxPrintPaperSizes size = tPaperSizeCustom;
        ASSERT_EQ(control->get_PrintPaperSize(&size), S_OK);
        EXPECT_EQ(size, tPaperSizeA5);
    }

    // The file keeps what the puts kept.
    ComPtr<IElement> socket;
    ASSERT_EQ(control->DrawConnectorSocket({10, 10, 0}, socket.Put()), S_OK) << LastError();
    ASSERT_EQ(control->SaveToFile(Path("kept.zord")), S_OK) << LastError();
    ASSERT_EQ(control->New(), S_OK);
    ASSERT_EQ(control->LoadFromFile(Path("kept.zord")), S_OK) << LastError();
    // Only rows marked inFile are compared after the reload; the others are not expected to come
    // back from the file.
    for (const auto& row : numbers) {
        if (row.inFile) {
            EXPECT_EQ(read(row.get), row.good) << row.name;
        }
    }

    // Written by an older control that took them: the page, the paper and the
    // grid size at the end of the file, none of them usable.
    QByteArray bytes = Read(dir.filePath("kept.zord"));
    // Overwrites the bytes of value in place, starting fromEnd bytes before the end. The grid size
    // is the last 8 bytes and the paper size the int32 just before them.
    const auto put = [&](qsizetype fromEnd, auto value) {
        std::memcpy(bytes.data() + bytes.size() - fromEnd, &value, sizeof value);
    };
    put(45, -100.0);                // page width
    put(37, nan);                   // page height
    put(28, 0.0);                   // paper width
    put(20, -inf);                  // paper height
    put(12, std::int32_t{7777});    // paper size
    put(8, nan);                    // grid size
    QFile file(dir.filePath("bad.zord"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    ASSERT_EQ(control->New(), S_OK);
    // The load must succeed despite every patched value. It keeps the one element and falls back
    // to the defaults: grid 10, page and paper 210 by 297, and a custom paper size.
    ASSERT_EQ(control->LoadFromFile(Path("bad.zord")), S_OK) << LastError();
    ComPtr<IElements> elements;
    ASSERT_EQ(control->get_Elements(elements.Put()), S_OK);
    std::int32_t count = 0;
    ASSERT_EQ(elements->get_Count(&count), S_OK);
    EXPECT_EQ(count, 1) << "the drawing is kept";
    EXPECT_EQ(read(&IVecdraft::get_GridSize), 10);
    EXPECT_EQ(read(&IVecdraft::get_PageWidth), 210);
    EXPECT_EQ(read(&IVecdraft::get_PageHeight), 297);
    EXPECT_EQ(read(&IVecdraft::get_PrinterPaperWidth), 210);
    EXPECT_EQ(read(&IVecdraft::get_PrinterPaperHeight), 297);
    TxPrintPaperSizes size = tPaperSizeA5;
    ASSERT_EQ(control->get_PrintPaperSize(&size), S_OK);
    EXPECT_EQ(size, tPaperSizeCustom);
}

} // namespace
} // namespace zor::vecdraft::test
