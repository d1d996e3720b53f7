#pragma once

#include "dialogs/PropertyDialog.h"

#include <QStringList>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QToolButton;

namespace zor::app {

class TColorCombo;
class TFrmChangeModel;

// The properties of symbols, connectors and sockets: the symbol's name,
// comment, series and model, whether name and model come from the library,
// and the property rows.
class TFrmSymbolProperty : public TPropertyDialog {
public:
    // changeModel is the dialog "..." opens; it must outlive this one.
    explicit TFrmSymbolProperty(TFrmChangeModel* changeModel, QWidget* parent = nullptr);
    void FormCreate() override;
    void FormShow();
    // The shape panel (connectors) instead of the picture (symbols).
    void ShowShapePanel(bool shape);
    void ChkNameClick();
    void ChkModelClick();
    void SpeedButton1Click();
    void BtnAddClick();
    void BtnDelClick();
    // Columns 0 and 1 wide enough for their longest texts, titles included.
    void FitColumns();

    QLineEdit* EdtSymbolName = nullptr;
    QLineEdit* EdtSymbolComment = nullptr;
    QLineEdit* EdtSymbolSeries = nullptr;
    QLineEdit* EdtSymbolModel = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QCheckBox* ChkName = nullptr;
    QCheckBox* ChkModel = nullptr;
    QFrame* pnlSymbolImage = nullptr;
    QLabel* imgSymbol = nullptr;
    QFrame* pnlShapeProperty = nullptr;
    TColorCombo* CbLineColor = nullptr;
    QComboBox* CbLineType = nullptr;
    QPushButton* BtnAdd = nullptr;
    QPushButton* BtnDel = nullptr;
    QString SymbolID;
    QString SeriesID;
    QStringList DeletedNames;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Whether row 2 (name) or row 3 (model) comes from the library and is greyed.
    bool Greyed(int row) const;
    void TakeLibraryText(QCheckBox* box, QLineEdit* edit, int row);
    void NarrowWideColumns();

    TFrmChangeModel* changeModel_;
    int clientHeight_ = 0;
    bool shapePanel_ = false;
};

} // namespace zor::app
