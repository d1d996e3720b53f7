/*
 * Builds the dialog for picking another model of the current symbol. The series combo is filled
 * from the library for SymbolID, and choosing a series fills a grid that shows model numbers.
 * Three hidden columns of that grid carry each model's symbol link, id and series id. FillSeries
 * is meant to run after SymbolID is set; it selects the first series, which loads that series'
 * models. OK is enabled only while the selected row has a model number; OK sets Accepted before
 * closing, and Cancel clears it.
 */
#include "dialogs/ChangeModel.h"

#include "database/DMSymbol.h"
#include "dialogs/DialogParts.h"
#include "grid/StringGrid.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zor::app {

TFrmChangeModel::TFrmChangeModel(TDMSymbol* library, QWidget* parent) : TfrmShell(parent), library_(library) {
    setObjectName("FrmChangeModel");
    LblFormCaption()->setText("Change Model");
    auto* column = new QVBoxLayout(panClient());
    auto* series = new QHBoxLayout;
    series->addWidget(Named(new QLabel("Series", panClient()), "Label1"));
    CmbSeries = Named(new QComboBox(panClient()), "CmbSeries");
    series->addWidget(CmbSeries, 1);
    column->addLayout(series);
    SgModelNo = Named(new TStringGrid(panClient()), "SgModelNo");
    // The grid has four columns, but only the first is seen. Columns 1 to 3 get width 0 and are
    // hidden, and the header's minimum section size is lowered so that width 0 holds.
    SgModelNo->SetColCount(4);
    SgModelNo->SetFixedRows(0);
    SgModelNo->SetRowCount(1);
    SgModelNo->SetRowSelect(true);
    SgModelNo->SetColWidth(0, 260);
    for (int col = 1; col < 4; ++col)
        SgModelNo->SetColWidth(col, 0);
    SgModelNo->horizontalHeader()->setMinimumSectionSize(0);
    for (int col = 1; col < 4; ++col)
        SgModelNo->setColumnHidden(col, true);
    column->addWidget(SgModelNo, 1);
    AddOkCancelRow(column, panClient(), "BtnOk", BtnOk, "BtnCancle", BtnCancle);
    connect(CmbSeries, &QComboBox::activated, this, [this] { CmbSeriesChange(); });
    connect(SgModelNo, &QTableWidget::currentCellChanged, this, [this] { UpdateOk(); });
    connect(BtnOk, &QPushButton::clicked, this, [this] {
        if (SgModelNo->Cell(0, SgModelNo->Row()).isEmpty())
            return; // no model chosen
        Accepted = true;
        accept();
    });
    connect(BtnCancle, &QPushButton::clicked, this, [this] {
        Accepted = false;
        reject();
    });
    resize(320, 360);
    UpdateOk();
}

// Leaves one empty row and no current cell, so UpdateOk disables OK.
void TFrmChangeModel::ClearModels() {
    SgModelNo->clearContents();
    SgModelNo->SetRowCount(1);
    SgModelNo->setCurrentCell(-1, -1);
    UpdateOk();
}

void TFrmChangeModel::UpdateOk() {
    // A Row() of -1 means nothing is selected, and the check stops before reading a cell.
    BtnOk->setEnabled(SgModelNo->Row() >= 0 && !SgModelNo->Cell(0, SgModelNo->Row()).isEmpty());
}

int TFrmChangeModel::FillSeries() {
    CmbSeries->clear();
    ClearModels();
    QStringList names;
    // With no library, or a failed lookup, the combo stays empty and 0 is returned.
    if (!library_ || !library_->GetSymbolSeriesNames(names, SymbolID))
        return 0;
    CmbSeries->addItems(names);
    if (!names.isEmpty()) {
        CmbSeries->setCurrentIndex(0);
        CmbSeriesChange();
    }
    // Returns the number of series, so a caller can tell when none was found.
    return static_cast<int>(names.size());
}

void TFrmChangeModel::CmbSeriesChange() {
    // SeriesID is empty when there is no library or no current item. The empty check below then
    // returns before the library is used.
    SeriesID = library_ && CmbSeries->currentIndex() >= 0 ? library_->GetSeriesIDByName(CmbSeries->currentText())
                                                          : QString();
    std::vector<TModelRow> rows;
    // A series without models here leaves nothing from the one before to pair with it.
    if (SeriesID.isEmpty() || !library_->OpenSymbolModelsOfSeries(SeriesID, SymbolID, rows) || rows.empty()) {
        ClearModels();
        return;
    }
    SgModelNo->clearContents();
    // The row count is set to the model count before the cells are filled, one model per row.
    SgModelNo->SetRowCount(static_cast<int>(rows.size()));
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        SgModelNo->SetCell(0, row, rows[row].modelNo);
        SgModelNo->SetCell(1, row, rows[row].symbolLink);
        SgModelNo->SetCell(2, row, QString::number(rows[row].id));
        SgModelNo->SetCell(3, row, rows[row].seriesId);
    }
    // Selecting the first model enables OK at once when that row has a model number.
    SgModelNo->SelectCell(0, 0);
    UpdateOk();
}

} // namespace zor::app
