/*
 * Lets the user pick a printer from the printer catalog, see its details, set the print range and
 * copies, and adjust settings through the platform print dialog. Choosing a printer resets
 * DeviceMode to that printer's defaults and keeps the chosen paper only if the printer supports
 * it. btnPropClick copies the dialog's orientation, paper and copies into a QPrinter, runs
 * QPrintDialog, and reads its choices back into those fields. btnOkClick writes the fields into
 * DeviceMode, asks for a file when the PDF entry is chosen, and accepts. OK and Properties are
 * disabled while no usable printer is selected.
 */
#include "dialogs/PrintDialog.h"

#include "dialogs/DialogParts.h"
#include "dialogs/PrinterSettings.h"
#include "language/LanguageFile.h"
#include "language/LanguageForm.h"
#include "language/LanguageStrings.h"
#include "skin/ModalRunner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace zor::app {

TFrmPrintDialog::TFrmPrintDialog(QWidget* parent) : TGuardedConnects<QDialog>(parent) {
    setObjectName("FrmPrintDialog");
    setWindowTitle("Print");
    auto* column = new QVBoxLayout(this);

    auto* printer = Named(new QGroupBox("Printer", this), "GroupBox1");
    auto* printerRows = new QFormLayout(printer);
    auto* chooser = new QHBoxLayout;
    cbbPrinters = Named(new QComboBox(printer), "cbbPrinters");
    btnProp = NamedButton(printer, "btnProp", "Properties...");
    chooser->addWidget(cbbPrinters, 1);
    chooser->addWidget(btnProp);
    printerRows->addRow(Named(new QLabel("Name:", printer), "Label1"), chooser);
    lblType1 = Named(new QLabel(printer), "lblType1");
    lblPort1 = Named(new QLabel(printer), "lblPort1");
    lblComment1 = Named(new QLabel(printer), "lblComment1");
    printerRows->addRow(Named(new QLabel("Type:", printer), "lblType"), lblType1);
    printerRows->addRow(Named(new QLabel("Where:", printer), "lblPort"), lblPort1);
    printerRows->addRow(Named(new QLabel("Comment:", printer), "lblComment"), lblComment1);
    column->addWidget(printer);

    auto* lower = new QHBoxLayout;
    auto* range = Named(new QGroupBox("Print Range", this), "GroupBox2");
    auto* rangeColumn = new QVBoxLayout(range);
    rbAll = Named(new QRadioButton("All", range), "rbAll");
    rbAll->setChecked(true);
    rbSelection = Named(new QRadioButton("Selection", range), "rbSelection");
    rbCurrentView = Named(new QRadioButton("Current View", range), "rbCurrentView");
    chkScaleToPager = Named(new QCheckBox("Scale To Pager Size", range), "chkScaleToPager");
    for (QWidget* widget : std::initializer_list<QWidget*>{rbAll, rbSelection, rbCurrentView, chkScaleToPager})
        rangeColumn->addWidget(widget);
    lower->addWidget(range, 1);
    auto* copies = Named(new QGroupBox("Copies", this), "GroupBox3");
    auto* copiesRow = new QHBoxLayout(copies);
    copiesRow->addWidget(Named(new QLabel("Number of copies:", copies), "lblCopies"));
    // The edit is what the user types into, and the spin box next to it only supplies the arrows.
    edtCopies = Named(new QLineEdit("1", copies), "edtCopies");
    edtCopies->setMaximumWidth(60);
    ud1 = Named(new QSpinBox(copies), "ud1");
    ud1->setRange(1, kMaxCopies);
    ud1->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    // Only its arrows show, beside the edit they belong to.
    ud1->setFixedWidth(18);
    copiesRow->addWidget(edtCopies);
    copiesRow->addWidget(ud1);
    copiesRow->setSpacing(0);
    lower->addWidget(copies, 1);
    column->addLayout(lower);
    AddOkCancelRow(column, this, "btnOk", btnOk, "btnCancel", btnCancel);
    btnOk->setDefault(true);

    connect(cbbPrinters, &QComboBox::activated, this, &TFrmPrintDialog::cbbPrintersClick);
    connect(btnProp, &QPushButton::clicked, this, &TFrmPrintDialog::btnPropClick);
    connect(btnOk, &QPushButton::clicked, this, &TFrmPrintDialog::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The edit and the up-down show one number of copies.
    connect(edtCopies, &QLineEdit::textEdited, this, [this](const QString& text) {
        bool ok = false;
        const int typed = text.toInt(&ok);
        SetCopies(ok ? typed : 1);
    });
    // Writing the clamped value back into the edit keeps the two in step when the arrows are used.
    connect(ud1, &QSpinBox::valueChanged, this, [this](int value) {
        SetCopies(value);
        edtCopies->setText(QString::number(Copies));
    });
    resize(460, 320);
}

void TFrmPrintDialog::FormCreate() {
    // Allows only up to four digits, so no sign or letter ever reaches the parse above.
    edtCopies->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,4}"), edtCopies));
    LoadFormLanguage(this, GLanguageName);
}

void TFrmPrintDialog::SetCopies(int copies) {
    // An empty or 0 text still prints once.
    Copies = std::clamp(copies, 1, kMaxCopies);
    // Blocking the spin box's signals stops setValue from firing valueChanged and rewriting the
    // edit while the user is typing.
    const QSignalBlocker quiet(ud1);
    ud1->setValue(Copies);
}

void TFrmPrintDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

// Runs on each show. It rebuilds the printer list, selects a printer and resets copies to 1 and
// scaling to on.
void TFrmPrintDialog::FormShow() {
    IPrinterCatalog& catalog = PrinterCatalog();
    cbbPrinters->clear();
    // Each item holds the printer's name; only the PDF entry's text is the language's.
    const QString pdf = TLanguageFile::Open(GLanguageName).Read(LanguageKey::PrintPdfFile);
    for (const QString& name : catalog.Names())
        cbbPrinters->addItem(name == kPdfPrinter ? pdf : name, name);
    // The choice falls back from CurrentPrinter to the catalog default and then to the first row.
    // With an empty list, index 0 selects nothing, and cbbPrintersClick reports that no printer
    // exists.
    int current = CurrentPrinter.isEmpty() ? -1 : cbbPrinters->findData(CurrentPrinter);
    if (current < 0)
        current = cbbPrinters->findData(catalog.DefaultName());
    // std::max turns a -1 from a failed lookup into the first row.
    cbbPrinters->setCurrentIndex(std::max(current, 0));
    cbbPrintersClick();
    SetCopies(1);
    edtCopies->setText("1");
    chkScaleToPager->setChecked(true);
}

// Everything from the previous printer is cleared first, so a failed lookup leaves no old printer
// or paper list behind.
void TFrmPrintDialog::cbbPrintersClick() {
    DeviceMode.reset();
    printer_.reset();
    Papers.clear();
    // The item data holds the catalog name, so the PDF entry still gives kPdfPrinter, not its
    // translated text.
    PrinterName = cbbPrinters->currentData().toString();
    if (!PrinterName.isEmpty())
        printer_ = PrinterCatalog().Printer(PrinterName);
    const bool usable = printer_.has_value();
    btnOk->setEnabled(usable);
    btnProp->setEnabled(usable);
    if (!usable) {
        PrinterName.clear();
        const TLanguageFile file = TLanguageFile::Open(GLanguageName);
        // The empty-list message and the unusable-printer message are told apart by whether the
        // combo has any rows.
        lblType1->setText(file.Read(cbbPrinters->count() == 0 ? LanguageKey::PrintNoPrinter : LanguageKey::PrintPrinterUnusable));
        lblPort1->clear();
        lblComment1->clear();
        return;
    }
    Papers = printer_->papers;
    // A paper the new printer does not list is replaced by the printer's default size, width and
    // length.
    const bool supported = std::find(Papers.begin(), Papers.end(), PaperSize) != Papers.end();
    // A user-defined size stays when the printer takes any size.
    if (!supported && !(IsUserDefinedPaper(PaperSize) && printer_->customSizes)) {
        PaperSize = printer_->defaults.paperSize;
        PaperWidth = printer_->defaults.paperWidth;
        PaperLength = printer_->defaults.paperLength;
    }
    lblType1->setText(printer_->makeAndModel);
    lblPort1->setText(printer_->location);
    lblComment1->setText(printer_->description);
    // DeviceMode becomes the printer's defaults. The dialog's paper, orientation and copies stay
    // in their own fields until OK or Properties merges them.
    DeviceMode = printer_->defaults;
}

void TFrmPrintDialog::btnPropClick() {
    if (!DeviceMode)
        return;
    // The dialog's orientation, paper and copies are placed over the printer defaults. Width and
    // length only count for a user-defined size.
    vecdraft::TxDeviceMode settings = *DeviceMode;
    settings.orientation = Orientation;
    settings.paperSize = PaperSize;
    if (IsUserDefinedPaper(PaperSize)) {
        settings.paperWidth = PaperWidth;
        settings.paperLength = PaperLength;
    }
    settings.copies = Copies;
    QPrinter printer(QPrinter::HighResolution);
    // The PDF entry is not a real printer, so it is set up as PDF output instead of being looked
    // up by name.
    if (PrinterName == kPdfPrinter)
        printer.setOutputFormat(QPrinter::PdfFormat);
    else
        printer.setPrinterName(PrinterName);
    ApplyToPrinter(settings, printer);
    QPrintDialog dialog(&printer, this);
    // Cancelling the platform dialog keeps every field as it was.
    if (ModalDialogRunner().Run(dialog) != QDialog::Accepted)
        return;
    const vecdraft::TxDeviceMode chosen = ReadFromPrinter(printer);
    Orientation = chosen.orientation;
    PaperSize = chosen.paperSize;
    PaperWidth = chosen.paperWidth;
    PaperLength = chosen.paperLength;
    // Copies are clamped here too, and the edit is rewritten because setText does not fire
    // textEdited.
    SetCopies(chosen.copies);
    edtCopies->setText(QString::number(Copies));
    *DeviceMode = chosen;
}

// DeviceMode is filled in before the PDF file is chosen, so cancelling the file choice leaves the
// dialog open with DeviceMode already updated.
void TFrmPrintDialog::btnOkClick() {
    if (!DeviceMode)
        return;
    DeviceMode->paperSize = PaperSize;
    DeviceMode->paperWidth = PaperWidth;
    DeviceMode->paperLength = PaperLength;
    DeviceMode->orientation = Orientation;
    DeviceMode->copies = Copies;
    // Cleared so that a file chosen earlier is not kept when printing to a real printer.
    DeviceMode->outputFile.clear();
    if (PrinterName == kPdfPrinter) {
        const std::optional<QString> file = PrinterCatalog().ChoosePdfFile();
        if (!file)
            return;
        // A name typed without its extension gets it, as every export's does.
        const QString extension = QStringLiteral(".pdf");
        // "plan" becomes "plan.pdf", while "Plan.PDF" is kept as it is, because the check ignores
        // case.
        DeviceMode->outputFile =
            (file->endsWith(extension, Qt::CaseInsensitive) ? *file : *file + extension).toStdString();
    }
    accept();
}

} // namespace zor::app
