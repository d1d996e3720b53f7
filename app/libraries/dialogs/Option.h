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
// codes show. Shown from the settings; OK writes back only what the user
// changed since, so a setting another program wrote meanwhile stays, and
// tells the main window (none before it exists).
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
    // What the controls showed, each choice as the setting's value (-1: no
    // choice checked).
    struct TShown {
        bool autoSave = false;
        int interval = 0;
        int spanLineType = -1;
        int keepTool = -1;
        int connectorCodes = -1;
    };
    TShown Showing() const;

    TShown shown_;
    TVersion& version_;
    TCADInfo& cad_;
    IOptionHost* host_;
};

} // namespace zor::app
