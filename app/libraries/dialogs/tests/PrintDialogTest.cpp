/*
 * Tests the print dialog against a printer catalog the test controls, and tests converting device
 * settings to and from a QPrinter. FakeCatalog serves two printers, Office and Plotter, through a
 * catalog scope, and the fixture builds the dialog only after that scope is in force. The tests
 * cover how a paper the chosen printer lacks is replaced, the copies field, an empty catalog, the
 * PDF entry's language, and the round trip through Qt's print settings dialog, which a scripted
 * runner stands in for. A last test prints a drawing through the real catalog's PDF entry and
 * reads the page count and size back with pdfinfo.
 */
#include "TestControlHost.h"

#include "CheckTools.h"
#include "ProcessStateScope.h"

#include "dialogs/PrintDialog.h"
#include "dialogs/PrinterSettings.h"
#include "language/LanguageFile.h"
#include "language/LanguageStrings.h"
#include "skin/ModalRunner.h"

#include "com/SafeArray.h"
#include "typelib/VecdraftControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace zor::app {
namespace {

using vecdraft::TxDeviceMode;

class FakeCatalog final : public IPrinterCatalog {
public:
    QStringList Names() override { return names; }
    QString DefaultName() override { return defaultName; }
    // A name the map lacks yields no printer.
    std::optional<TPrinterInfo> Printer(const QString& name) override {
        const auto found = printers.find(name);
        return found == printers.end() ? std::nullopt : std::optional(found->second);
    }
    std::optional<QString> ChoosePdfFile() override { return pdfFile; }

    QStringList names;
    QString defaultName;
    std::map<QString, TPrinterInfo> printers;
    std::optional<QString> pdfFile;
};

class PrintDialogTest : public ::testing::Test {
protected:
    PrintDialogTest() {
        // Office accepts only papers 11, 9 and 8 and no custom sizes, while Plotter accepts 8 and
        // 66 and custom sizes. The defaults start with paper, width and length, as the cases below
        // read them back.
        Add({.name = "Office", .makeAndModel = "ZOR Laser 5", .location = "Room 1", .description = "second floor",
             .papers = {11, 9, 8}, .customSizes = false, .defaults = {9, 2100, 2970, 1, 1, {}}});
        Add({.name = "Plotter", .makeAndModel = "ZOR Plot", .location = "Hall", .description = {},
             .papers = {8, 66}, .customSizes = true, .defaults = {8, 2970, 4200, 2, 1, {}}});
        catalog_.defaultName = "Office";
    }
    void Add(const TPrinterInfo& printer) {
        catalog_.names << printer.name;
        catalog_.printers[printer.name] = printer;
    }
    void Choose(const QString& name) {
        dialog_->cbbPrinters->setCurrentText(name);
        // The handler is called after the text is set, so the paper checks run on each pick.
        dialog_->cbbPrintersClick();
    }

    FakeCatalog catalog_;
    // Declared after catalog_ and before dialog_, so the fake is installed before FormCreate runs
    // and stays in place while the dialog lives.
    TPrinterCatalogScope scope_{catalog_};
    std::unique_ptr<TFrmPrintDialog> dialog_{[] {
        auto* dialog = new TFrmPrintDialog;
        dialog->FormCreate();
        return dialog;
    }()};
};

TEST_F(PrintDialogTest, APaperThePrinterLacksTakesItsDefaultButAUserDefinedSizeStaysWhereAnySizeGoes) {
    struct Case {
        const char* printer;
        int paper;
        int expectedPaper, expectedWidth, expectedLength;
    };
    const Case cases[] = {
        {"Office", 8, 8, 1234, 567},   // supported: kept as it is
        {"Office", 66, 9, 2100, 2970}, // A2: the printer's default
        {"Office", 0, 9, 2100, 2970},  // no custom sizes there
        {"Plotter", 0, 0, 1234, 567},
        {"Plotter", 256, 256, 1234, 567},
        {"Plotter", 9, 8, 2970, 4200},
    };
    dialog_->show();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.printer << " " << c.paper);
        // Width and length start at 1234 by 567, so a kept size stays unchanged while a replaced
        // one shows the printer's default. For example, Plotter with paper 9, which is not among 8
        // and 66, takes 8 at 2970 by 4200.
        dialog_->PaperSize = c.paper;
        dialog_->PaperWidth = 1234;
        dialog_->PaperLength = 567;
        Choose(c.printer);
        EXPECT_EQ(dialog_->PaperSize, c.expectedPaper);
        EXPECT_EQ(dialog_->PaperWidth, c.expectedWidth);
        EXPECT_EQ(dialog_->PaperLength, c.expectedLength);
        EXPECT_EQ(dialog_->Papers, catalog_.printers[c.printer].papers);
    }
    // On show too, with the default printer's labels.
    dialog_->hide();
    // 66 is not among Office's papers, so showing the dialog with the default printer replaces it
    // with 9, and the labels come from Office's model, location and description.
    dialog_->PaperSize = 66;
    dialog_->show();
    EXPECT_EQ(dialog_->cbbPrinters->currentText().toStdString(), "Office");
    EXPECT_EQ(dialog_->PaperSize, 9);
    EXPECT_EQ(dialog_->lblType1->text().toStdString(), "ZOR Laser 5");
    EXPECT_EQ(dialog_->lblPort1->text().toStdString(), "Room 1");
    EXPECT_EQ(dialog_->lblComment1->text().toStdString(), "second floor");
    EXPECT_TRUE(dialog_->chkScaleToPager->isChecked());
}

TEST_F(PrintDialogTest, CopiesFollowTheUpDownAndTheEditAndAreAtLeastOne) {
    dialog_->show();
    // Copies start at 1, so two steps give 3, and the edit shows the same number.
    dialog_->ud1->stepUp();
    dialog_->ud1->stepUp();
    EXPECT_EQ(dialog_->Copies, 3);
    EXPECT_EQ(dialog_->edtCopies->text().toStdString(), "3");
    dialog_->edtCopies->setFocus();
    dialog_->edtCopies->selectAll();
    QTest::keyClick(dialog_->edtCopies, Qt::Key_Backspace);
    EXPECT_EQ(dialog_->Copies, 1) << "empty";
    QTest::keyClicks(dialog_->edtCopies, "0");
    EXPECT_EQ(dialog_->Copies, 1);
    // The x is refused, and the digits follow the 0 left before, so the text reads 012 and the
    // count is 12. Then only one of the five 9s fits the four-digit limit, so 0129 reads as 129.
    QTest::keyClicks(dialog_->edtCopies, "x12");
    EXPECT_EQ(dialog_->edtCopies->text().toStdString(), "012") << "digits only";
    EXPECT_EQ(dialog_->Copies, 12);
    QTest::keyClicks(dialog_->edtCopies, "99999");
    EXPECT_EQ(dialog_->Copies, 129) << "four digits at most";
    dialog_->btnOk->click();
    ASSERT_TRUE(dialog_->DeviceMode);
    EXPECT_EQ(dialog_->DeviceMode->copies, 129);
}

TEST_F(PrintDialogTest, WithoutAPrinterNothingCanBeConfirmedAndTheLabelSaysWhy) {
    // With an empty catalog no printer can be chosen, and calling the handlers directly must still
    // leave the dialog unaccepted.
    catalog_.names.clear();
    catalog_.defaultName.clear();
    dialog_->show();
    EXPECT_FALSE(dialog_->btnOk->isEnabled());
    EXPECT_FALSE(dialog_->btnProp->isEnabled());
    EXPECT_FALSE(dialog_->DeviceMode);
    EXPECT_FALSE(dialog_->lblType1->text().isEmpty());
    dialog_->btnPropClick();
    dialog_->btnOkClick();
    EXPECT_NE(dialog_->result(), QDialog::Accepted);
}

// The PDF entry reads in the program's language and is still the PDF output:
// chosen, kept as the current printer, and asking for its file on OK.
TEST_F(PrintDialogTest, ThePdfEntrySpeaksTheLanguageAndStaysThePdfOutput) {
    const TLanguageFolderScope languages(ZOR_LANGUAGE_DIR);
    const zor::test::ValueScope<QString> language(GLanguageName, QStringLiteral("Chinese"));
    Add({.name = kPdfPrinter, .makeAndModel = "PDF", .location = {}, .description = {}, .papers = {9},
         .customSizes = true, .defaults = {9, 2100, 2970, 1, 1, {}}});
    catalog_.pdfFile = QStringLiteral("/tmp/drawing");
    // The PDF entry shows under its translated name, but PrinterName stays the raw name. On OK the
    // chosen file gains a .pdf ending, so /tmp/drawing becomes /tmp/drawing.pdf.
    dialog_->CurrentPrinter = kPdfPrinter;
    dialog_->show();
    EXPECT_EQ(dialog_->cbbPrinters->currentText(), QStringLiteral("PDF 文件"));
    EXPECT_EQ(dialog_->cbbPrinters->findText(kPdfPrinter), -1);
    EXPECT_EQ(dialog_->PrinterName, kPdfPrinter);
    dialog_->btnOk->click();
    EXPECT_EQ(dialog_->result(), QDialog::Accepted);
    ASSERT_TRUE(dialog_->DeviceMode);
    EXPECT_EQ(dialog_->DeviceMode->outputFile, "/tmp/drawing.pdf");
}

// Qt's print settings dialog: shows what it was given and answers what a user chose.
class ScriptedPrintSettings final : public IModalDialogRunner {
public:
    // Takes the place of running the settings dialog: it records what the dialog put on its
    // QPrinter, writes the scripted answer there and reports Accepted, so no window opens.
    int Run(QDialog& dialog) override {
        QPrinter* printer = static_cast<QPrintDialog&>(dialog).printer();
        given = ReadFromPrinter(*printer);
        ApplyToPrinter(answer, *printer);
        return QDialog::Accepted;
    }
    TxDeviceMode given, answer;
};

TEST_F(PrintDialogTest, PropertiesHandTheSettingsToQtsDialogAndReadThemBack) {
    ScriptedPrintSettings runner;
    const TModalDialogRunnerScope scope(runner);
    dialog_->PaperSize = 256;
    dialog_->PaperWidth = 1500;
    dialog_->PaperLength = 2500;
    dialog_->Orientation = 2;
    // Plotter is current on show because it is the default, and it takes custom sizes, so the 1500
    // by 2500 custom size reaches Qt's dialog unchanged.
    catalog_.defaultName = "Plotter";
    dialog_->show();
    runner.answer = {.paperSize = 8, .orientation = 1, .copies = 4, .outputFile = {}};
    dialog_->btnProp->click();
    EXPECT_EQ(runner.given.paperSize, 256);
    EXPECT_EQ(runner.given.paperWidth, 1500);
    EXPECT_EQ(runner.given.paperLength, 2500);
    EXPECT_EQ(runner.given.orientation, 2);
    // The width of 2970 comes back with paper 8 rather than the 1500 set before, and the answer's
    // four copies also reach the edit.
    EXPECT_EQ(dialog_->PaperSize, 8);
    EXPECT_EQ(dialog_->PaperWidth, 2970);
    EXPECT_EQ(dialog_->Orientation, 1);
    EXPECT_EQ(dialog_->Copies, 4);
    EXPECT_EQ(dialog_->edtCopies->text().toStdString(), "4");
}

TEST(PrinterSettingsTest, SettingsComeBackFromAQPrinterAsTheyWent) {
    // Each setting must survive ApplyToPrinter and then ReadFromPrinter on a high-resolution PDF
    // printer, including custom sizes with any width and length.
    const TxDeviceMode cases[] = {
        {9, 2100, 2970, 1, 1, {}},
        {8, 2970, 4200, 2, 3, {}},
        {11, 1480, 2100, 2, 1, {}},
        {256, 1234, 567, 1, 1, {}}, // tenths of a millimetre
        {256, 5940, 8410, 2, 1, {}},
    };
    for (const TxDeviceMode& settings : cases) {
        SCOPED_TRACE(settings.paperSize);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        ApplyToPrinter(settings, printer);
        const TxDeviceMode back = ReadFromPrinter(printer);
        EXPECT_EQ(back.paperSize, settings.paperSize);
        EXPECT_EQ(back.paperWidth, settings.paperWidth);
        EXPECT_EQ(back.paperLength, settings.paperLength);
        EXPECT_EQ(back.orientation, settings.orientation);
        EXPECT_EQ(back.copies, settings.copies);
    }
}

// The real catalog, with the file the user would choose for its PDF entry.
class PdfChosen final : public IPrinterCatalog {
public:
    explicit PdfChosen(QString file) : file_(std::move(file)) {}
    QStringList Names() override { return real_.Names(); }
    QString DefaultName() override { return real_.DefaultName(); }
    std::optional<TPrinterInfo> Printer(const QString& name) override { return real_.Printer(name); }
    std::optional<QString> ChoosePdfFile() override { return file_; }

private:
    // Bound when PdfChosen is built. Names, default and printer lookups pass through to it, and
    // only the PDF file answer is fixed.
    IPrinterCatalog& real_ = PrinterCatalog();
    QString file_;
};

TEST(PrintDialogPdfTest, AnA3LandscapeDrawingPrintsAsOneA3LandscapePageThroughThePdfEntry) {
    ZOR_REQUIRE_PROGRAM("pdfinfo", "poppler-utils");
    const QTemporaryDir dir;
    const QString file = dir.filePath("drawing.pdf");
    PdfChosen catalog(file);
    const TPrinterCatalogScope scope(catalog);
    // The PDF entry comes last in the real catalog's names.
    EXPECT_EQ(catalog.Names().last(), kPdfPrinter);

    test::TestControlHost host("zor_print_dialog_pdf");
    host.Create();
    vecdraft::IVecdraft* control = host.Control();
    // The page is 420 by 297 and printed landscape; the printer paper is given as 2970 by 4200
    // tenths of a millimetre.
    control->put_PageWidth(420);
    control->put_PageHeight(297);
    control->put_PrintLandscape(com::VARIANT_TRUE);
    control->put_PrintPaperSize(vecdraft::tPaperSizeA3);
    control->put_PrinterPaperWidth(2970);
    control->put_PrinterPaperHeight(4200);
    com::ComPtr<vecdraft::IElement> socket;
    // A socket gives the page something to print.
    ASSERT_EQ(control->DrawConnectorSocket({200, 150, 0}, socket.Put()), com::S_OK);

    // As the print command fills the dialog from the drawing.
    TFrmPrintDialog dialog;
    dialog.FormCreate();
    dialog.Orientation = 2;
    dialog.PaperWidth = 2970;
    dialog.PaperLength = 4200;
    dialog.PaperSize = 8;
    dialog.show();
    dialog.cbbPrinters->setCurrentText(kPdfPrinter);
    dialog.cbbPrintersClick();
    dialog.btnOk->click();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_TRUE(dialog.DeviceMode);

    // The device mode goes to PrintOut as its raw bytes, copied into a one-dimensional byte
    // SafeArray wrapped in a variant.
    const std::vector<std::uint8_t> bytes = dialog.DeviceMode->Bytes();
    com::SafeArray array(com::VT_UI1, {{static_cast<std::uint32_t>(bytes.size()), 0}});
    std::copy(bytes.begin(), bytes.end(), array.Data().begin());
    ASSERT_EQ(control->PrintOut(vecdraft::tPrintAll, 0, 0, com::VARIANT_TRUE, dialog.PrinterName.toStdU16String(),
                                dialog.Copies, com::Variant::FromArray(std::move(array)), dialog.Orientation),
              com::S_OK);
    const auto run = zor::test::RunTool("pdfinfo", {file});
    ASSERT_TRUE(run);
    // The size check after this one expects 420 mm × 72 / 25.4 ≈ 1190.6, rounded to 1191, and 297
    // mm ≈ 841.9, rounded to 842 points.
    EXPECT_TRUE(run->out.contains(QRegularExpression("Pages:\\s+1\\n"))) << run->out.toStdString();
    // A3 lying: 420 x 297 mm in points.
    EXPECT_TRUE(run->out.contains(QRegularExpression("Page size:\\s+1191 x 842 pts"))) << run->out.toStdString();
}

} // namespace
} // namespace zor::app
