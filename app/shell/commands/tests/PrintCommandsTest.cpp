// Print preview and Print through their menu items, with the print dialog
// scripted and the job written to a PDF that pdfinfo reads.

#include "EditCommandsFixture.h"

#include "PdfOnlyPrinter.h"
#include "PrintCommands.h"

#include "CheckTools.h"

#include "dialogs/PageSet.h"
#include "dialogs/PrintDialog.h"

#include "ini/IniFile.h"

#include <QCheckBox>
#include <QDir>
#include <QMdiArea>
#include <QFile>
#include <QRadioButton>
#include <QRegularExpression>
#include <QComboBox>
#include <QToolBar>

namespace zor::app::test {

namespace {

using zor::test::RunTool;

using PdfOnly = TPdfOnlyPrinter;

// Fixture for print tests: catalog_ is built from Pdf() and declared before catalogScope_, so it
// already exists when the scope is constructed from it, since members are initialised in
// declaration order.
class PrintCommandsTest : public EditCommandsTest {
protected:
    // The file the PDF-only catalogue hands back from ChoosePdfFile, so a print with OK ends up as
    // out.pdf in the test's home directory.
    QString Pdf() const { return QDir(QString::fromStdString(Home().string())).filePath(QStringLiteral("out.pdf")); }
    void Click(const char* item) const { Item(item)->trigger(); }
    // Shows the print dialog as its own show would, then presses OK or Cancel.
    void AnswerPrint(bool ok, QRadioButton* TFrmPrintDialog::*range = &TFrmPrintDialog::rbAll) {
        // The handler is keyed by the dialog's object name and assigning it replaces any earlier
        // one, so each call sets the answer for the next print only.
        dialogs.actions[QStringLiteral("FrmPrintDialog")] = [ok, range](QDialog& shown) {
            auto& dialog = static_cast<TFrmPrintDialog&>(shown);
            // The range button is checked after FormShow, so the test's choice wins over whatever
            // FormShow selects.
            dialog.FormShow();
            (dialog.*range)->setChecked(true);
            // Cancel returns Rejected without btnOkClick; after OK, result() is passed back to the
            // command.
            if (!ok)
                return int(QDialog::Rejected);
            dialog.btnOkClick();
            return dialog.result();
        };
    }
    // A snapshot of the drawing's five print properties; the defaulted == lets a whole snapshot be
    // compared before and after a cancelled print.
    struct TPrintSettings {
        com::VARIANT_BOOL landscape;
        double width, height;
        vecdraft::TxPrintPaperSizes paper;
        std::u16string printer;
        bool operator==(const TPrintSettings&) const = default;
    };
    // Zero-initialised first, then filled field by field through Check, which stops on any failed
    // getter.
    TPrintSettings Settings() const {
        TPrintSettings settings{};
        Check(Control().get_PrintLandscape(&settings.landscape));
        Check(Control().get_PrinterPaperWidth(&settings.width));
        Check(Control().get_PrinterPaperHeight(&settings.height));
        Check(Control().get_PrintPaperSize(&settings.paper));
        Check(Control().get_Printer(&settings.printer));
        return settings;
    }

    PdfOnly catalog_{Pdf()};
    TPrinterCatalogScope catalogScope_{catalog_};
};

// PrintRange is checked against a dialog that is never shown, one radio button per case, with no
// print run.
TEST_F(PrintCommandsTest, TheRangeFollowsTheDialogsChoice) {
    struct Case {
        QRadioButton* TFrmPrintDialog::*button;
        vecdraft::TxPrintOutRange range;
    };
    const Case cases[] = {{&TFrmPrintDialog::rbSelection, vecdraft::tPrintSelection},
                          {&TFrmPrintDialog::rbCurrentView, vecdraft::tPrintCurrentView},
                          {&TFrmPrintDialog::rbAll, vecdraft::tPrintAll}};
    TFrmPrintDialog dialog;
    for (const Case& c : cases) {
        (dialog.*c.button)->setChecked(true);
        EXPECT_EQ(TPrintCommands::PrintRange(dialog), c.range);
    }
}

// The first half cancels and expects no change; the second half prints with OK and inspects the
// PDF.
TEST_F(PrintCommandsTest, CancelKeepsTheDrawingsPrintSettingsAndOkPrintsToPdf) {
    // An A0 drawing the PDF printer has no paper for.
    Check(Control().put_PrintPaperSize(static_cast<vecdraft::TxPrintPaperSizes>(0)));
    Check(Control().put_PrinterPaperWidth(8410));
    Check(Control().put_PrinterPaperHeight(11890));
    Check(Control().put_PrintLandscape(com::VARIANT_TRUE));
    Socket(10, 10);
    // Taken after the element is placed, so a cancelled print must leave all five fields exactly
    // as they are here.
    const TPrintSettings before = Settings();
    AnswerPrint(false);
    // Cancel goes through the NPrint menu item and OK through the TbtnPrint button, so both ways
    // of reaching the dialog are covered.
    Click("NPrint");
    EXPECT_EQ(dialogs.shown, QStringList{QStringLiteral("FrmPrintDialog")});
    EXPECT_TRUE(Settings() == before);
    EXPECT_FALSE(QFile::exists(Pdf()));

    // Selection with nothing selected still prints.
    Check(Control().put_PrintPaperSize(static_cast<vecdraft::TxPrintPaperSizes>(9)));
    // Paper 9 upright: 9 is among the PDF printer's papers {8, 9} and is its default, which gives
    // the A4 page checked below.
    Check(Control().put_PrintLandscape(com::VARIANT_FALSE));
    AnswerPrint(true, &TFrmPrintDialog::rbSelection);
    Click("TbtnPrint");
    ASSERT_TRUE(QFile::exists(Pdf()));
    // After OK the drawing's printer is the PDF output's name.
    EXPECT_EQ(Settings().printer, kPdfPrinter.toStdU16String());
    ZOR_REQUIRE_PROGRAM("pdfinfo", "poppler-utils");
    const auto info = RunTool(QStringLiteral("pdfinfo"), {Pdf()});
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->out.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info->out.toStdString();
    // A4 upright: 595 x 842 points.
    EXPECT_TRUE(info->out.contains(QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 842")))) << info->out.toStdString();
}

// A dot alone is no extension: "v1.2" still gets ".pdf", while "plan.PDF" keeps its upper-case
// one.
TEST_F(PrintCommandsTest, APdfNameTypedWithoutItsExtensionGetsIt) {
    Socket(10, 10);
    const QDir home(QString::fromStdString(Home().string()));
    const struct {
        const char* typed;
        const char* written;
    } cases[] = {{"circuit", "circuit.pdf"}, {"plan.PDF", "plan.PDF"}, {"v1.2", "v1.2.pdf"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case installs its own catalogue whose ChoosePdfFile returns the typed name; the
        // scope ends with the loop body.
        PdfOnly typed(home.filePath(QString::fromLatin1(c.typed)));
        TPrinterCatalogScope scope(typed);
        AnswerPrint(true);
        Click("NPrint");
        EXPECT_TRUE(QFile::exists(home.filePath(QString::fromLatin1(c.written))));
        // The typed name must be absent only when it differs from the file written.
        if (QString::fromLatin1(c.typed) != QString::fromLatin1(c.written)) {
            EXPECT_FALSE(QFile::exists(home.filePath(QString::fromLatin1(c.typed))));
        }
    }
}

TEST_F(PrintCommandsTest, ThePrinterLastPrintedToIsChosenAtTheNextPrint) {
    // Two printers, the default one first; the other is the PDF output.
    class TwoPrinters final : public IPrinterCatalog {
    public:
        // Holds a reference to the fixture's catalogue, which outlives this local one.
        explicit TwoPrinters(IPrinterCatalog& pdf) : pdf_(pdf) {}
        QStringList Names() override { return {QStringLiteral("Office"), kPdfPrinter}; }
        QString DefaultName() override { return QStringLiteral("Office"); }
        std::optional<TPrinterInfo> Printer(const QString& name) override {
            // Every name gets the PDF printer's description with only the name swapped, so the two
            // printers differ by name alone; PdfOnly always returns a value for kPdfPrinter, so
            // the dereference holds.
            std::optional<TPrinterInfo> info = pdf_.Printer(kPdfPrinter);
            info->name = name;
            return info;
        }
        std::optional<QString> ChoosePdfFile() override { return pdf_.ChoosePdfFile(); }

    private:
        IPrinterCatalog& pdf_;
    } catalog(catalog_);
    const TPrinterCatalogScope scope(catalog);
    // Prints once: it records which printer the dialog shows on opening, picks choose as a user
    // would via cbbPrintersClick, then presses OK or Cancel, and returns what was shown first.
    const auto print = [this](const QString& choose, bool ok) {
        // Set inside the handler, which runs during Click, so it is filled before print returns.
        QString shown;
        dialogs.actions[QStringLiteral("FrmPrintDialog")] = [&](QDialog& dialog) {
            auto& form = static_cast<TFrmPrintDialog&>(dialog);
            form.FormShow();
            shown = form.cbbPrinters->currentText();
            form.cbbPrinters->setCurrentIndex(form.cbbPrinters->findText(choose));
            form.cbbPrintersClick();
            if (!ok)
                return int(QDialog::Rejected);
            form.btnOkClick();
            return form.result();
        };
        Click("NPrint");
        return shown;
    };
    // Printing to PDF with OK is what gets remembered for the next two prints.
    print(kPdfPrinter, true);
    EXPECT_EQ(print(QStringLiteral("Office"), false), kPdfPrinter) << "not the default printer";
    EXPECT_EQ(print(kPdfPrinter, false), kPdfPrinter) << "a cancelled choice is not kept";
}

TEST_F(PrintCommandsTest, PageSetUpStoresThePageKindWhicheverButtonClosedIt) {
    struct Case {
        bool custom;
        bool ok;
        const char* stored;
    };
    // Custom with Cancel stores "1", standard with Cancel or OK stores "0": the page kind follows
    // the radio button whichever button closed the dialog.
    const Case cases[] = {{true, false, "1"}, {false, false, "0"}, {false, true, "0"}};
    // English is set for the loop and restored afterwards; the expected first paper name, A5, is
    // the English one.
    const QString saved = std::exchange(GLanguageName, QStringLiteral("English"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        QStringList papers;
        dialogs.actions[QStringLiteral("FrmPageSet")] = [&](QDialog& dialog) {
            auto& form = static_cast<TFrmPageSet&>(dialog);
            for (const TPaperInfo& paper : TFrmPageSet::PaperInfo)
                papers << paper.name;
            (c.custom ? form.RbCustomPage : form.RbStandardPage)->setChecked(true);
            return int(c.ok ? QDialog::Accepted : QDialog::Rejected);
        };
        Click("NPageSetup");
        EXPECT_EQ(papers.first(), QStringLiteral("A5"));
        // The "?" default makes a missing key fail as a distinct value rather than look like "0".
        EXPECT_EQ(ini::IniFile(main_->FormInfoPath()).ReadString("FormInfo", "UseStandardPage", "?"), c.stored);
    }
    GLanguageName = saved;
}

// Activating a window offers its commands afresh: a previewed one offers
// only what its preview allows, not Preview once more.
TEST_F(PrintCommandsTest, APreviewedWindowMadeActiveAgainOffersOnlyWhatItsPreviewAllows) {
    // The first window goes into preview before a second window is opened.
    TFrmDrawCAD* first = main_->ActiveDrawingWindow();
    Click("TbtnPrintPreview");
    ASSERT_TRUE(first->Preview());
    TFrmDrawCAD* second = main_->NewDrawingWindow();
    // Lets the new window's activation reach the command states before they are read.
    QCoreApplication::processEvents();
    ASSERT_EQ(main_->ActiveDrawingWindow(), second);
    EXPECT_TRUE(Item("TbtnPrintPreview")->isEnabled());
    EXPECT_TRUE(Item("NSelectAll")->isEnabled());

    // Going back to the previewed window must switch the preview-only states back on: Preview and
    // Select All off, zoom on.
    main_->MdiArea()->setActiveSubWindow(first);
    QCoreApplication::processEvents();
    ASSERT_EQ(main_->ActiveDrawingWindow(), first);
    for (const char* item : {"TbtnPrintPreview", "NPrintPre", "NSelectAll"})
        EXPECT_FALSE(Item(item)->isEnabled()) << item;
    EXPECT_TRUE(Item("TbtnZoomIn")->isEnabled());
}

TEST_F(PrintCommandsTest, PreviewTurnsEditingOffKeepsZoomAndEndsThroughTheCloseButton) {
    Socket(10, 10);
    // The clipboard page has the focus: preview still belongs to the drawing window.
    if (TDrawingHost* clipboard = main_->Vecdraft1(); clipboard && clipboard->View())
        clipboard->View()->setFocus();
    Click("TbtnPrintPreview");
    QCoreApplication::processEvents();
    ASSERT_TRUE(main_->ActiveDrawingWindow()->Preview());
    // Preset to the opposite of the expected value, so a getter that writes nothing fails the
    // check; the same holds for clipboardEditing below.
    com::VARIANT_BOOL editing = com::VARIANT_TRUE;
    Check(Control().get_EnabledEdit(&editing));
    EXPECT_FALSE(editing);
    EXPECT_FALSE(Item("NCut")->isEnabled());
    EXPECT_TRUE(Item("TbtnZoomIn")->isEnabled());
    // isVisibleTo the main window does not depend on the main window being on screen.
    EXPECT_TRUE(main_->Frame()->ToolBar(QStringLiteral("TbPrintPer"))->isVisibleTo(main_.get()));
    if (TDrawingHost* clipboard = main_->Vecdraft1(); clipboard && clipboard->View()) {
        com::VARIANT_BOOL clipboardEditing = com::VARIANT_FALSE;
        Check(clipboard->Checked().get_EnabledEdit(&clipboardEditing));
        EXPECT_TRUE(clipboardEditing);
    }

    Click("TbtnClosePreview");
    QCoreApplication::processEvents();
    ASSERT_NE(main_->ActiveDrawingWindow(), nullptr);
    EXPECT_FALSE(main_->ActiveDrawingWindow()->Preview());
    Check(Control().get_EnabledEdit(&editing));
    EXPECT_TRUE(editing);
    // Refreshes the command states now instead of waiting for the idle update, so Select All is
    // read in its current state.
    main_->Commands().UpdateAll();
    EXPECT_TRUE(Item("NSelectAll")->isEnabled());
    EXPECT_FALSE(main_->Frame()->ToolBar(QStringLiteral("TbPrintPer"))->isVisibleTo(main_.get()));
}

} // namespace

} // namespace zor::app::test
