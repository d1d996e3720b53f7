// Printing through the real library as a host does: the printer settings as
// the host's byte array, the PDF file read back by pdfinfo.

#include "HostFixture.h"

#include "support/CheckTools.h"

#include "com/SafeArray.h"
#include "control/api/PrinterDeviceMode.h"

#include <QDir>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <utility>

namespace zor::vecdraft::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Wraps the bytes as a one-dimensional VT_UI1 SafeArray holding bytes.size() elements, the
// byte-array form a host passes as the device mode.
Variant ByteArray(const Bytes& bytes) {
    SafeArray array(VT_UI1, {{static_cast<std::uint32_t>(bytes.size()), 0}});
    std::copy(bytes.begin(), bytes.end(), array.Data().begin());
    return Variant::FromArray(std::move(array));
}

class PrintHostTest : public HostTest {
protected:
    // Every test prints an A4 page that holds one socket.
    void SetUp() override {
        HostTest::SetUp();
        ASSERT_EQ(host.Create(container.get()), S_OK) << LastError();
        ASSERT_EQ(host.Control()->put_PrintPaperSize(tPaperSizeA4), S_OK);
        ComPtr<IElement> socket;
        ASSERT_EQ(host.Control()->DrawConnectorSocket({40, 40, 0}, socket.Put()), S_OK) << LastError();
    }
    void TearDown() override {
        host.Release();
        HostTest::TearDown();
    }

    // Only the range, fit flag, printer name and device mode vary; the other PrintOut arguments
    // stay fixed at 0, 0, 1 and 0.
    HRESULT Print(const Variant& deviceMode, TxPrintOutRange range = tPrintAll, bool fitToPaper = false,
                  const BString& printer = u"PDF file") {
        return host.Control()->PrintOut(range, 0, 0, fitToPaper ? VARIANT_TRUE : VARIANT_FALSE, printer, 1, deviceMode,
                                        0);
    }
    // Builds settings that send the job to name in the temporary directory; Bytes() then
    // serialises them for ByteArray.
    TxDeviceMode ToFile(const char* name, std::int32_t paperSize = tPaperSizeA4, std::int32_t orientation = 1) const {
        return {.paperSize = paperSize, .orientation = orientation, .outputFile = dir.filePath(name).toStdString()};
    }
    // pdfinfo's page count and page size in points.
    std::pair<int, QString> Printed(const char* name) const {
        // {0, empty} when pdfinfo cannot be run. A line that fails to match gives an empty
        // capture, and toInt turns that into 0.
        const auto run = zor::test::RunTool("pdfinfo", {dir.filePath(name)});
        if (!run)
            return {0, {}};
        const QRegularExpression pages("Pages:\\s+(\\d+)");
        const QRegularExpression size("Page size:\\s+([\\d.]+ x [\\d.]+) pts");
        return {pages.match(run->out).captured(1).toInt(), size.match(run->out).captured(1)};
    }
    QStringList Files() const { return QDir(dir.path()).entryList(QDir::Files); }

    TVecdraftHost host;
    QTemporaryDir dir;
};

TEST_F(PrintHostTest, ADeviceModeWithAFileGetsAPdfOfItsPaperInAsManySheetsAsThePageTakes) {
    // Skips the test unless pdfinfo is available.
    ZOR_REQUIRE_PROGRAM("pdfinfo", "poppler-utils");
    struct Row {
        const char* file;
        std::int32_t paperSize;
        std::int32_t orientation;
        bool fitToPaper;
        std::pair<int, QString> printed;
    };
    // 595 x 842 points is A4 portrait. Orientation 2 with fit to paper gives one A5 sheet with its
    // width and height swapped, 595 x 420.
    const Row rows[] = {
        {"a4.pdf", tPaperSizeA4, 1, false, {1, "595 x 842"}},
        {"a5.pdf", tPaperSizeA5, 1, false, {4, "420 x 595"}}, // two columns, two rows at real size
        {"a5 fitted.pdf", tPaperSizeA5, 2, true, {1, "595 x 420"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        ASSERT_EQ(Print(ByteArray(ToFile(row.file, row.paperSize, row.orientation).Bytes()), tPrintAll, row.fitToPaper),
                  S_OK)
            << LastError();
        EXPECT_EQ(Printed(row.file), row.printed);
    }
    // Sorted by name, "a5 fitted.pdf" comes before "a5.pdf" because a space sorts before a dot.
    EXPECT_EQ(Files(), (QStringList{"a4.pdf", "a5 fitted.pdf", "a5.pdf"})) << "no temporary file is left";
}

TEST_F(PrintHostTest, AFailedJobSaysWhyAndLeavesTheFileItWouldHaveReplaced) {
    const QString sheet = dir.filePath("sheet.pdf");
    // The file's prior content, "kept", shows whether a failed job touched it.
    ASSERT_TRUE(zor::test::WriteAll(sheet, {'k', 'e', 'p', 't'}));
    // With nothing selected, printing the selection has to fail before the file is written.
    ASSERT_EQ(host.Control()->Select(nullptr, saDeselectAll), S_OK);
    EXPECT_EQ(Print(ByteArray(ToFile("sheet.pdf").Bytes()), tPrintSelection), CTL_E_PRINTERERROR);
    EXPECT_EQ(LastError(), "Nothing is selected, so there is nothing to print");
    EXPECT_EQ(zor::test::ReadAll(sheet), "kept");

    // The target folder does not exist; the error text ends with the system's reason.
    EXPECT_EQ(Print(ByteArray(ToFile("no folder/sheet.pdf").Bytes())), CTL_E_PATHFILEACCESSERROR);
    EXPECT_EQ(LastError(), "Cannot create the file " + dir.filePath("no folder/sheet.pdf").toStdString() +
                               ": No such file or directory");
    EXPECT_EQ(Files(), QStringList{"sheet.pdf"}) << "no temporary file is left";

    // The same file is then overwritten by a job that succeeds.
    ASSERT_EQ(Print(ByteArray(ToFile("sheet.pdf").Bytes())), S_OK) << LastError();
    EXPECT_TRUE(zor::test::ReadAll(sheet).startsWith("%PDF-"));
}

TEST_F(PrintHostTest, BadArgumentsAreRefusedAndNoPrinterNamePrintsNothing) {
    const Bytes named = ToFile("named.pdf").Bytes();
    Bytes cut = named;
    // Each array below is refused: one byte short of kSize, orientation 3, one byte too many, one
    // byte short of a full mode, four 0xFF bytes after a default mode, a file name holding a 0xFF
    // byte, and a name with an embedded NUL.
    cut.resize(TxDeviceMode::kSize - 1);
    TxDeviceMode sideways = ToFile("sideways.pdf");
    sideways.orientation = 3;
    Bytes longer = named;
    longer.push_back('x');
    Bytes shorter = named;
    shorter.pop_back();
    Bytes negative = TxDeviceMode{}.Bytes();
    negative.insert(negative.end(), {0xFF, 0xFF, 0xFF, 0xFF});
    TxDeviceMode notText = ToFile("bad");
    notText.outputFile += "\xFF.pdf";
    TxDeviceMode zeroByte = ToFile("zero");
    zeroByte.outputFile += std::string(1, '\0') + ".pdf";
    for (const Bytes& bytes : {cut, sideways.Bytes(), longer, shorter, negative, notText.Bytes(), zeroByte.Bytes()})
        EXPECT_EQ(Print(ByteArray(bytes)), E_INVALIDARG) << bytes.size() << " bytes";
    // Only the last refusal's text is checked, the one for the name with an embedded NUL.
    EXPECT_EQ(LastError(), "The device mode's output file name is not a file name");

    // A range value of 5 is refused.
    EXPECT_EQ(Print(ByteArray(named), static_cast<TxPrintOutRange>(5)), E_INVALIDARG);
    // An empty printer name succeeds and writes no file.
    EXPECT_EQ(Print(ByteArray(named), tPrintAll, false, u""), S_OK);
    EXPECT_TRUE(Files().isEmpty());

    // A printer no one installed is kept for the host; a file still prints.
    ASSERT_EQ(host.Control()->put_Printer(u"No Such Printer"), S_OK);
    BString name;
    ASSERT_EQ(host.Control()->get_Printer(&name), S_OK);
    EXPECT_EQ(name, u"No Such Printer");
    EXPECT_EQ(Print(ByteArray(named), tPrintAll, false, name), S_OK) << LastError();
    EXPECT_EQ(Files(), QStringList{"named.pdf"});
}

// The settings without a file, as hosts wrote them before, still read; the
// job goes to the printer, not to the file of the job before, and its failure
// leaves the printer ready for the next job.
TEST_F(PrintHostTest, WithoutAFileOrAPrinterTheJobFailsAsAPrinterError) {
    // Skipped when any printer is installed, since the job would go to it.
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "a printer is installed, and the job would print on it";
    const QString earlier = dir.filePath("earlier.pdf");
    ASSERT_EQ(Print(ByteArray(ToFile("earlier.pdf").Bytes())), S_OK) << LastError();
    // The earlier output is kept byte for byte to check that the failing jobs did not write into
    // it.
    const QByteArray printed = zor::test::ReadAll(earlier);

    const Bytes withoutFile = TxDeviceMode{}.Bytes();
    // The default mode is exactly kSize bytes, so it passes the length checks and fails only for
    // want of a file.
    ASSERT_EQ(withoutFile.size(), TxDeviceMode::kSize);
    // An empty Variant, meaning no device mode at all, fails the same way as a mode without a
    // file.
    for (const Variant& deviceMode : {ByteArray(withoutFile), Variant()}) {
        EXPECT_EQ(Print(deviceMode), CTL_E_PRINTERERROR);
        EXPECT_EQ(LastError(), "No printer is installed; print to a PDF file instead");
    }
    EXPECT_EQ(zor::test::ReadAll(earlier), printed);
    EXPECT_EQ(Files(), QStringList{"earlier.pdf"});

    // The user then chooses a file.
    ASSERT_EQ(Print(ByteArray(ToFile("later.pdf").Bytes())), S_OK) << LastError();
    EXPECT_TRUE(zor::test::ReadAll(dir.filePath("later.pdf")).startsWith("%PDF-"));
}

} // namespace
} // namespace zor::vecdraft::test
