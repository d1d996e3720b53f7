#pragma once

#include "skin/FormShell.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace zor::app {

class IOptionHost;
class TCADInfo;
class TVersion;

// The program options: auto-save and its interval, how crossing pipes are
// drawn, whether the connector tool stays after a line, and how connector
// codes show. Shown from the settings; OK writes back what changed and tells
// the main window (none before it exists).
class TFrmOption : public TfrmShell {
public:
    TFrmOption(TVersion& version, TCADInfo& cad, IOptionHost* host, QWidget* parent = nullptr);

    void FormShow();
    void BtnOkClick();

    QCheckBox* CbAutoSave = nullptr;
    QSpinBox* SpInterval = nullptr;
    QRadioButton* rbCross = nullptr;
    QRadioButton* rbRoundness = nullptr;
    QLabel* Label4 = nullptr;
    QRadioButton* rbKeepSelection = nullptr;
    QRadioButton* rbReturnToSelectTool = nullptr;
    QRadioButton* rbsetBySelf = nullptr;
    QRadioButton* rbShowAll = nullptr;
    QRadioButton* RBHintAll = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnCancle = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TVersion& version_;
    TCADInfo& cad_;
    IOptionHost* host_;
};

} // namespace zor::app
