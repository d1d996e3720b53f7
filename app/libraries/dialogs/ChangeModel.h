#pragma once

#include "skin/FormShell.h"

class QComboBox;
class QPushButton;

namespace zor::app {

class TDMSymbol;
class TStringGrid;

// Chooses another series and model number for a symbol: the series linked to
// SymbolID, and the models of the chosen one in the current sales area. OK is
// possible only while a model is chosen.
class TFrmChangeModel : public TfrmShell {
public:
    // library answers the queries; it must outlive the dialog.
    explicit TFrmChangeModel(TDMSymbol* library, QWidget* parent = nullptr);

    // Lists the series of SymbolID and the first one's models; answers how many
    // series there are (0 when the query fails).
    int FillSeries();
    // Lists the models of the chosen series; none when it has none here.
    void CmbSeriesChange();

    QComboBox* CmbSeries = nullptr;
    TStringGrid* SgModelNo = nullptr; // model number, SYMBOL_LINK, row ID, SERIES_ID
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnCancle = nullptr;
    QString SymbolID;
    QString SeriesID;
    bool Accepted = false;

private:
    void ClearModels();
    void UpdateOk();

    TDMSymbol* library_;
};

} // namespace zor::app
