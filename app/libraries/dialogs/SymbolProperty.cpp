/*
 * Builds the symbol property dialog: read-only fields for the symbol's code, name, series and
 * model, two check boxes that make name and model follow the library, a picture or a
 * line-colour/line-type panel, and the inherited value grid SgValue. FormCreate fills the combos
 * and records the window height, which ShowShapePanel later uses to shrink the window when the
 * shape panel is hidden. Each showing runs FormShow, which hands SymbolID to the change-model
 * dialog, enables "..." only when that dialog has series, and sizes the first two grid columns.
 * The check boxes, the select hook and the draw hook all read the same two check states, so a
 * greyed row is never editable.
 */
#include "dialogs/SymbolProperty.h"

#include "dialogs/ChangeModel.h"
#include "dialogs/DialogParts.h"
#include "grid/StringGrid.h"
#include "language/ColorCombo.h"
#include "skin/ModalRunner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

namespace zor::app {
namespace {

// The inactive caption text colour of the classic scheme, behind rows that come from the library.
const QColor kGreyedRow(0xD4, 0xD0, 0xC8);

} // namespace

TFrmSymbolProperty::TFrmSymbolProperty(TFrmChangeModel* changeModel, QWidget* parent)
    : TPropertyDialog("FrmSymbolProperty", "Symbol Property", 3, 7, parent), changeModel_(changeModel) {
    auto* top = new QHBoxLayout;
    auto* fields = new QGridLayout;
    // Each call adds a caption in column 0 and a read-only line edit in column 1 of the given grid
    // row, and returns the edit.
    const auto edit = [&](const char* labelName, const char* caption, const char* name, int row) {
        fields->addWidget(Named(new QLabel(caption, panClient()), labelName), row, 0);
        auto* field = Named(new QLineEdit(panClient()), name);
        field->setReadOnly(true);
        fields->addWidget(field, row, 1);
        return field;
    };
    EdtSymbolName = edit("Label1", "Code", "EdtSymbolName", 0);
    EdtSymbolComment = edit("Label7", "Name", "EdtSymbolComment", 1);
    EdtSymbolSeries = edit("Label2", "Series", "EdtSymbolSeries", 2);
    EdtSymbolModel = edit("Label8", "Model", "EdtSymbolModel", 3);
    SpeedButton1 = Named(new QToolButton(panClient()), "SpeedButton1");
    SpeedButton1->setText("...");
    // Sits beside the model field, in row 3, column 2; it opens the change-model dialog.
    fields->addWidget(SpeedButton1, 3, 2);
    ChkName = Named(new QCheckBox("Display Name in the list", panClient()), "ChkName");
    ChkModel = Named(new QCheckBox("Display Model in the list", panClient()), "ChkModel");
    fields->addWidget(ChkName, 4, 0, 1, 3);
    fields->addWidget(ChkModel, 5, 0, 1, 3);
    top->addLayout(fields, 1);

    pnlSymbolImage = Named(new QFrame(panClient()), "pnlSymbolImage");
    pnlSymbolImage->setFrameShape(QFrame::StyledPanel);
    auto* image = new QVBoxLayout(pnlSymbolImage);
    imgSymbol = Named(new QLabel(pnlSymbolImage), "imgSymbol");
    imgSymbol->setFixedSize(120, 120);
    imgSymbol->setAlignment(Qt::AlignCenter);
    image->addWidget(imgSymbol);
    top->addWidget(pnlSymbolImage);
    Body()->addLayout(top);

    pnlShapeProperty = Named(new QFrame(panClient()), "pnlShapeProperty");
    auto* shape = new QGridLayout(pnlShapeProperty);
    shape->setContentsMargins(0, 0, 0, 0);
    shape->addWidget(Named(new QLabel("Line Color", pnlShapeProperty), "Label3"), 0, 0);
    CbLineColor = Named(new TColorCombo(pnlShapeProperty), "CbLineColor");
    shape->addWidget(CbLineColor, 0, 1);
    shape->addWidget(Named(new QLabel("Line Type", pnlShapeProperty), "Label4"), 1, 0);
    CbLineType = Named(new QComboBox(pnlShapeProperty), "CbLineType");
    shape->addWidget(CbLineType, 1, 1);
    pnlShapeProperty->setFixedHeight(60);
    Body()->addWidget(pnlShapeProperty);

    BtnAdd = NamedButton(panClient(), "BtnAdd", "Add");
    BtnDel = NamedButton(panClient(), "BtnDel", "Delete");
    // Both start hidden; BtnDelClick still refuses rows 0 to 3.
    BtnAdd->hide();
    BtnDel->hide();

    connect(ChkName, &QCheckBox::clicked, this, [this] { ChkNameClick(); });
    connect(ChkModel, &QCheckBox::clicked, this, [this] { ChkModelClick(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(BtnAdd, &QPushButton::clicked, this, [this] { BtnAddClick(); });
    connect(BtnDel, &QPushButton::clicked, this, [this] { BtnDelClick(); });
    // Cancel clears Accepted before rejecting, so the caller reads a cancelled dialog as not
    // accepted.
    connect(BtnCancle, &QPushButton::clicked, this, [this] {
        Accepted = false;
        reject();
    });
    // Every row from 5 is editable; in column 1 only row 4 is, plus rows 2 and 3 while their
    // library box is clear. Rows 0 and 1 and column 0 of rows 1 to 4 never edit. For example,
    // column 1 of row 2 with ChkName checked stays read-only.
    SgValue->SetSelectCellHook([this](int col, int row, bool&) {
        SgValue->SetEditing(row >= 5 || (col == 1 && (row == 4 || (row == 2 && !ChkName->isChecked()) ||
                                                      (row == 3 && !ChkModel->isChecked()))));
    });
    // Rows picked by Greyed are painted here with the grey fill and black text inset by 2 pixels,
    // and the hook returns true; for any other row it returns false without painting.
    SgValue->SetDrawCellHook([this](QPainter& painter, int col, int row, const QRect& rect) {
        if (!Greyed(row))
            return false;
        painter.fillRect(rect, kGreyedRow);
        painter.setPen(Qt::black);
        painter.drawText(rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, SgValue->Cell(col, row));
        return true;
    });
    // Mouse clicks on the grid and keys on the layer spin box go through eventFilter.
    SgValue->viewport()->installEventFilter(this);
    SpLayer->installEventFilter(this);
    resize(520, 560);
}

void TFrmSymbolProperty::FormCreate() {
    TPropertyDialog::FormCreate();
    FillColorCombo(*CbLineColor, false);
    FillLineTypes(*CbLineType);
    Accepted = false;
    // Taken after the base FormCreate; ShowShapePanel treats it as the height with the shape panel
    // shown.
    clientHeight_ = height();
}

bool TFrmSymbolProperty::Greyed(int row) const {
    return (row == 2 && ChkName->isChecked()) || (row == 3 && ChkModel->isChecked());
}

void TFrmSymbolProperty::FormShow() {
    // Selects the name value first; FormShow runs on every showing, so the selection resets each
    // time.
    SgValue->SelectCell(1, 2);
    SetColumnTitles(3);
    int series = 0;
    // Without a change-model dialog, series stays 0 and "..." is disabled.
    if (changeModel_) {
        changeModel_->SymbolID = SymbolID;
        series = changeModel_->FillSeries();
    }
    SpeedButton1->setEnabled(series >= 1);
    FitColumn(0);
    FitColumn(1);
}

void TFrmSymbolProperty::FitColumn(int col) {
    qsizetype longest = 0;
    for (int row = 0; row < SgValue->RowCount(); ++row)
        longest = std::max(longest, SgValue->Cell(col, row).size());
    // pointSize is -1 for a font sized in pixels, so at least 1 is used.
    const int size = std::max(SgValue->font().pointSize(), 1);
    // Width is characters times point size, capped at 4000: a longest text of 8 characters in a
    // 9-point font gives 72.
    SgValue->SetColWidth(col, static_cast<int>(std::min<qsizetype>(longest * size, 4000)));
}

void TFrmSymbolProperty::ShowShapePanel(bool shape) {
    shapePanel_ = shape;
    pnlSymbolImage->setVisible(!shape);
    pnlShapeProperty->setVisible(shape);
    // Skipped until FormCreate has stored a height; with 560 stored and a 60-pixel panel, the
    // picture view resizes to 500.
    if (clientHeight_ > 0)
        resize(width(), shape ? clientHeight_ : clientHeight_ - pnlShapeProperty->height());
}

void TFrmSymbolProperty::TakeLibraryText(QCheckBox* box, QLineEdit* edit, int row) {
    // Only a checked box copies the library text; unchecking leaves the value for the user to
    // edit.
    if (box->isChecked()) {
        SgValue->SetCell(1, row, edit->text());
        // If the now-greyed cell is selected, the selection moves to the code value at (1,1),
        // which the select hook never makes editable.
        if (SgValue->Col() == 1 && SgValue->Row() == row)
            SgValue->SelectCell(1, 1);
    }
    // Repaints in both cases so the draw hook greys or restores the row at once.
    SgValue->viewport()->update();
}

void TFrmSymbolProperty::ChkNameClick() { TakeLibraryText(ChkName, EdtSymbolComment, 2); }
void TFrmSymbolProperty::ChkModelClick() { TakeLibraryText(ChkModel, EdtSymbolModel, 3); }

void TFrmSymbolProperty::SpeedButton1Click() {
    if (!changeModel_)
        return;
    changeModel_->SymbolID = SymbolID;
    changeModel_->FillSeries();
    QComboBox* series = changeModel_->CmbSeries;
    // An empty series selects the first entry; a name not in the combo gives findText -1, which
    // clears the selection.
    series->setCurrentIndex(EdtSymbolSeries->text().isEmpty() ? 0 : series->findText(EdtSymbolSeries->text()));
    // Refills the model grid for the chosen series before the current model is searched for in it.
    changeModel_->CmbSeriesChange();
    TStringGrid* models = changeModel_->SgModelNo;
    // Selects the first row whose column-0 text equals the current model; with no match, the
    // grid's selection stays as it was.
    for (int row = 0; row < models->RowCount(); ++row)
        if (models->Cell(0, row) == EdtSymbolModel->text()) {
            models->SelectCell(0, row);
            break;
        }
    // Cleared so that closing the dialog any way but accepting leaves the fields unchanged.
    changeModel_->Accepted = false;
    ModalDialogRunner().Run(*changeModel_);
    if (!changeModel_->Accepted)
        return;
    EdtSymbolSeries->setText(series->currentText());
    // The model comes from the grid's selected row and is written both to the field and to value
    // row 3.
    const QString model = models->Cell(0, models->Row());
    EdtSymbolModel->setText(model);
    SgValue->SetCell(1, 3, model);
    SeriesID = changeModel_->SeriesID;
}

void TFrmSymbolProperty::BtnAddClick() {
    SgValue->SetRowCount(SgValue->RowCount() + 1);
    // A negative current column, with nothing selected, falls back to column 0.
    SgValue->SelectCell(SgValue->Col() < 0 ? 0 : SgValue->Col(), SgValue->RowCount() - 1);
}

void TFrmSymbolProperty::BtnDelClick() {
    const int row = SgValue->Row();
    // Rows 0 to 3 (titles, code, name, model) cannot be deleted.
    if (row < 4)
        return;
    const QString name = SgValue->Cell(0, row);
    // Each name is kept once, however often rows with it are deleted.
    if (!DeletedNames.contains(name))
        DeletedNames.append(name);
    SgValue->removeRow(row);
}

void TFrmSymbolProperty::NarrowWideColumns() {
    // Columns wider than the visible area are cut to 5 pixels less than it, so no column hides the
    // others.
    const int limit = SgValue->viewport()->width();
    for (int col = 0; col < SgValue->ColCount(); ++col)
        if (SgValue->ColWidth(col) > limit)
            SgValue->SetColWidth(col, limit - 5);
}

bool TFrmSymbolProperty::eventFilter(QObject* watched, QEvent* event) {
    // Runs on both press and release of any mouse button on the grid.
    if (watched == SgValue->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease))
        NarrowWideColumns();
    // The layer changes only through the spin buttons.
    if (watched == SpLayer && event->type() == QEvent::KeyPress &&
        !static_cast<QKeyEvent*>(event)->text().isEmpty())
        return true;
    // Every other event, including keys on the spin box that carry no text, goes on to the base
    // filter.
    return TPropertyDialog::eventFilter(watched, event);
}

void TFrmSymbolProperty::showEvent(QShowEvent* event) {
    TPropertyDialog::showEvent(event);
    // FormShow follows the base showEvent on every showing.
    FormShow();
}

} // namespace zor::app
