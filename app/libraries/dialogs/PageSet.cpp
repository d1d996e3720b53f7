/*
 * Shows and edits the drawing page of a vecdraft control as one of six fixed papers, upright or
 * lying, or as a custom width and height in mm. Each show runs FormShow, which reads the page from
 * Control, refills the paper list from the shared PaperInfo table and picks the standard or custom
 * mode. The two radio handlers switch which inputs are enabled. BtnOkClick validates any custom
 * sides first, then writes the paper code, page sides, printer paper sides and landscape flag to
 * Control, and accepts.
 */
#include "dialogs/PageSet.h"

#include "dialogs/DialogParts.h"
#include "language/LanguageStrings.h"
#include "language/MessageDlg.h"

#include "com/Variant.h"
#include "typelib/VecdraftControl.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

namespace zor::app {

namespace {

// A5, A4, A3, A2, A1, A0, without their names.
const std::array<TPaperInfo, 6> kPapers = {{{11, {}, 148, 210},
                                            {9, {}, 210, 297},
                                            {8, {}, 297, 420},
                                            {66, {}, 420, 594},
                                            {0, {}, 594, 841},
                                            {0, {}, 841, 1189}}};

QString Shortest(double value) {
    return QLocale::c().toString(value, 'g', QLocale::FloatingPointShortest);
}

// A size in mm as typed: a finite number above 0, else nothing.
// A kilometre: the largest page side a drawing file holds.
constexpr double kLargestPageSide = 1e6;

// Parses with the C locale, so "12.5" is read but "12,5" is not. Surrounding spaces are dropped
// first: " 210 " gives 210, while "0", "-5", "inf" and "2e6" give nothing.
std::optional<double> PageSide(const QString& text) {
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value) || value <= 0 || value > kLargestPageSide)
        return std::nullopt;
    return value;
}

} // namespace

// Starts as the plain table; FormCreate copies kPapers back over it, so the names the caller fills
// in are wiped at that point.
std::array<TPaperInfo, 6> TFrmPageSet::PaperInfo = kPapers;

TFrmPageSet::TFrmPageSet(QWidget* parent) : TfrmShell(parent) {
    setObjectName("FrmPageSet");
    LblFormCaption()->setText("Page Setup");
    auto* column = new QVBoxLayout(panClient());
    auto* page = Named(new QGroupBox("Page", panClient()), "GroupBox1");
    auto* grid = new QGridLayout(page);
    RbStandardPage = Named(new QRadioButton("Paper size", page), "RbStandardPage");
    RbStandardPage->setChecked(true);
    CmbPageType = Named(new QComboBox(page), "CmbPageType");
    // These texts only last until the first show, because FormShow clears the combo and refills it
    // with the names from PaperInfo.
    CmbPageType->addItems({QString::fromUtf8("A5:210mmⅹ148mm"), QString::fromUtf8("A4:297mmⅹ210mm"),
                           QString::fromUtf8("A3:420mmⅹ297mm"), QString::fromUtf8("A2:594mmⅹ420mm"),
                           QString::fromUtf8("A1:841mmⅹ594mm"), QString::fromUtf8("A0:1189mmⅹ841mm")});
    RbCustomPage = Named(new QRadioButton("Custom size", page), "RbCustomPage");
    CmbUnit = Named(new QComboBox(page), "CmbUnit");
    CmbUnit->addItem("mm");
    EdtWidth = Named(new QLineEdit(page), "EdtWidth");
    EdtHeight = Named(new QLineEdit(page), "EdtHeight");
    grid->addWidget(RbStandardPage, 0, 0);
    grid->addWidget(CmbPageType, 0, 1, 1, 3);
    grid->addWidget(RbCustomPage, 1, 0);
    grid->addWidget(CmbUnit, 1, 1, 1, 3);
    grid->addWidget(Named(new QLabel("Width", page), "Label1"), 2, 0);
    grid->addWidget(EdtWidth, 2, 1);
    grid->addWidget(Named(new QLabel("Height", page), "Label2"), 2, 2);
    grid->addWidget(EdtHeight, 2, 3);
    column->addWidget(page);

    auto* orientation = Named(new QGroupBox("Orientation", panClient()), "GroupBox2");
    auto* row = new QHBoxLayout(orientation);
    Rbhorizontal = Named(new QRadioButton("Portrait", orientation), "Rbhorizontal");
    Rbhorizontal->setChecked(true);
    Rbvertical = Named(new QRadioButton("Landscape", orientation), "Rbvertical");
    row->addWidget(Rbhorizontal);
    row->addWidget(Rbvertical);
    column->addWidget(orientation);
    column->addStretch();
    AddOkCancelRow(column, panClient(), "BtnOk", BtnOk, "BtnCancel", BtnCancel);
    BtnOk->setText("Ok");
    BtnCancel->setText("Cancle");

    // Only clicks reach the handlers, not setChecked, so FormShow calls the handlers itself to set
    // the enabled state.
    connect(RbStandardPage, &QRadioButton::clicked, this, &TFrmPageSet::RbStandardPageClick);
    connect(RbCustomPage, &QRadioButton::clicked, this, &TFrmPageSet::RbCustomPageClick);
    connect(BtnOk, &QPushButton::clicked, this, &TFrmPageSet::BtnOkClick);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(360, 280);
}

void TFrmPageSet::FormCreate() {
    TfrmShell::FormCreate();
    PaperInfo = kPapers;
}

void TFrmPageSet::showEvent(QShowEvent* event) {
    TfrmShell::showEvent(event);
    FormShow();
}

// Standard mode: the paper list and the orientation buttons are live, and the size edits and unit
// are disabled.
void TFrmPageSet::RbStandardPageClick() {
    RbStandardPage->setChecked(true);
    CmbUnit->setEnabled(false);
    EdtWidth->setEnabled(false);
    EdtHeight->setEnabled(false);
    CmbPageType->setEnabled(true);
    Rbhorizontal->setEnabled(true);
    Rbvertical->setEnabled(true);
}

// Custom mode disables the paper list and orientation and fills the edits from the control's
// current page; without Control both edits show "0".
void TFrmPageSet::RbCustomPageClick() {
    RbCustomPage->setChecked(true);
    CmbPageType->setEnabled(false);
    Rbhorizontal->setEnabled(false);
    Rbvertical->setEnabled(false);
    CmbUnit->setEnabled(true);
    EdtWidth->setEnabled(true);
    EdtHeight->setEnabled(true);
    double width = 0;
    double height = 0;
    if (Control) {
        Control->get_PageWidth(&width);
        Control->get_PageHeight(&height);
    }
    EdtWidth->setText(Shortest(width));
    EdtHeight->setText(Shortest(height));
}

// Without Control the page reads as 0 by 0 and not landscape, so no paper matches and the dialog
// opens in custom mode.
void TFrmPageSet::FormShow() {
    double width = 0;
    double height = 0;
    com::VARIANT_BOOL landscape = com::VARIANT_FALSE;
    if (Control) {
        Control->get_PageWidth(&width);
        Control->get_PageHeight(&height);
        Control->get_PrintLandscape(&landscape);
    }
    CmbPageType->clear();
    bool matched = false;
    // The combo is rebuilt in table order, so row i is PaperInfo[i], the index BtnOkClick relies
    // on. A page of 210 by 297 selects A4 and Portrait; 297 by 210 selects A4 and Landscape.
    for (const TPaperInfo& paper : PaperInfo) {
        CmbPageType->addItem(paper.name);
        // Exact double comparison against whole mm: a page of 210.4 by 297 matches nothing.
        const bool upright = width == paper.shortSide && height == paper.longSide;
        if (upright || (width == paper.longSide && height == paper.shortSide)) {
            CmbPageType->setCurrentIndex(CmbPageType->count() - 1);
            (upright ? Rbhorizontal : Rbvertical)->setChecked(true);
            matched = true;
        }
    }
    // A page that is none of the papers shows as what it is, so OK unchanged keeps it.
    if (PageKind != 0 || !matched) {
        RbCustomPageClick();
    } else {
        RbStandardPageClick();
        // The edits stay disabled here, but they hold the current size, so switching to custom
        // starts from it.
        EdtWidth->setText(Shortest(width));
        EdtHeight->setText(Shortest(height));
    }
    // The control's landscape flag wins over the orientation the sides suggested.
    if (landscape != com::VARIANT_FALSE)
        Rbvertical->setChecked(true);
    // Keeps a row selected so that standard mode never reads index -1 from an empty choice.
    if (CmbPageType->currentIndex() < 0)
        CmbPageType->setCurrentIndex(0);
}

// Custom sizes are written as the user typed them. A standard paper is written with the page sides
// swapped for landscape, while the printer paper sides stay short by long.
void TFrmPageSet::BtnOkClick() {
    if (RbCustomPage->isChecked()) {
        // Both sides are checked before anything is written, so a bad one leaves the drawing as it was.
        for (QLineEdit* edit : {EdtWidth, EdtHeight}) {
            if (!PageSide(edit->text())) {
                LangMessageDlg(QStringLiteral("'%1' is not a valid size in mm").arg(edit->text()), GMainTitle,
                               TMsgDlgType::mtError, {}, mbOK);
                edit->setFocus();
                return;
            }
        }
        // Parsed a second time: the loop above has already made sure both values exist.
        const double width = *PageSide(EdtWidth->text());
        const double height = *PageSide(EdtHeight->text());
        if (Control) {
            Control->put_PrintPaperSize(vecdraft::tPaperSizeCustom);
            Control->put_PageWidth(width);
            Control->put_PageHeight(height);
            // The printer paper gets ten times the mm value: a width of 210 is stored as 2100.
            Control->put_PrinterPaperWidth(width * 10);
            Control->put_PrinterPaperHeight(height * 10);
        }
    } else {
        const int index = CmbPageType->currentIndex();
        // Out of range, the dialog stays open and nothing is written.
        if (index < 0 || index >= static_cast<int>(PaperInfo.size()))
            return;
        const TPaperInfo& paper = PaperInfo[static_cast<std::size_t>(index)];
        const bool portrait = Rbhorizontal->isChecked();
        // Orientation is only set on this path; a custom page leaves it as it was.
        Orientation = portrait ? 1 : 2;
        if (Control) {
            Control->put_PrintPaperSize(static_cast<vecdraft::TxPrintPaperSizes>(paper.code));
            Control->put_PageWidth(portrait ? paper.shortSide : paper.longSide);
            Control->put_PageHeight(portrait ? paper.longSide : paper.shortSide);
            // Always short side first, so A4 Landscape still gets 2100 by 2970 here, and the lying
            // page is carried by the page sides and the landscape flag.
            Control->put_PrinterPaperWidth(paper.shortSide * 10.0);
            Control->put_PrinterPaperHeight(paper.longSide * 10.0);
        }
    }
    // The custom path disables the orientation buttons but does not clear them, so the flag takes
    // whichever one was checked last.
    if (Control)
        Control->put_PrintLandscape(Rbvertical->isChecked() ? com::VARIANT_TRUE : com::VARIANT_FALSE);
    accept();
}

} // namespace zor::app
