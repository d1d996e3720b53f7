/*
 * Builds the options form from a save group and three groups of radio buttons, one per choice.
 * Each show loads the controls from TVersion and TCADInfo and records them in shown_ through
 * Showing, which turns each radio group into the setting's number. BtnOkClick compares a fresh
 * Showing with that record and writes only the values that differ. It then tells the host, when
 * there is one, to update the main window, and keeps the new state as the record.
 */
#include "dialogs/Option.h"

#include "dialogs/DialogParts.h"
#include "dialogs/OptionHost.h"
#include "settings/CADInfo.h"
#include "settings/Version.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zor::app {

namespace {

// A group box whose radio buttons exclude each other only among themselves.
QGroupBox* RadioGroup(QWidget* parent, const char* name, const char* title, std::initializer_list<QRadioButton*> buttons) {
    // The buttons are reparented into the group. Qt's auto-exclusive radio buttons only exclude
    // siblings, so each group forms its own set.
    auto* group = Named(new QGroupBox(title, parent), name);
    auto* column = new QVBoxLayout(group);
    for (QRadioButton* button : buttons) {
        button->setParent(group);
        column->addWidget(button);
    }
    return group;
}

// Made without a parent; RadioGroup gives it one.
QRadioButton* Radio(const char* name, const char* caption) {
    return Named(new QRadioButton(caption), name);
}

} // namespace

TFrmOption::TFrmOption(TVersion& version, TCADInfo& cad, IOptionHost* host, QWidget* parent)
    : TfrmShell(parent), version_(version), cad_(cad), host_(host) {
    setObjectName("FrmOption");
    LblFormCaption()->setText("Option");
    auto* column = new QVBoxLayout(panClient());

    auto* save = Named(new QGroupBox("Save", panClient()), "GroupBox1");
    auto* saveRow = new QHBoxLayout(save);
    CbAutoSave = Named(new QCheckBox("Automatism Save", save), "CbAutoSave");
    saveRow->addWidget(CbAutoSave);
    saveRow->addStretch();
    saveRow->addWidget(Named(new QLabel("Save interval(minute)", save), "Label1"));
    SpInterval = Named(new QSpinBox(save), "SpInterval");
    // QSpinBox clamps setValue into 5..1000, so a stored interval outside that range shows
    // clamped.
    SpInterval->setRange(5, 1000);
    SpInterval->setValue(5);
    saveRow->addWidget(SpInterval);
    column->addWidget(save);
    // Only later toggles reach this connection; FormShow sets the enabled state itself after
    // loading the check box.
    connect(CbAutoSave, &QCheckBox::toggled, SpInterval, &QWidget::setEnabled);

    rbCross = Radio("rbCross", "Cross");
    rbRoundness = Radio("rbRoundness", "Roundness");
    column->addWidget(RadioGroup(panClient(), "GroupBox2", "Indication of piping intersection", {rbCross, rbRoundness}));

    rbKeepSelection = Radio("rbKeepSelection", "Keep Connect line tool");
    rbReturnToSelectTool = Radio("rbReturnToSelectTool", "Return to Select tool each time");
    auto* tool = RadioGroup(panClient(), "GroupBox3", "", {rbKeepSelection, rbReturnToSelectTool});
    // A translated caption may run long: the label wraps and the layout makes room.
    Label4 = Named(new QLabel("Select tool and Draw connect line tool", tool), "Label4");
    Label4->setWordWrap(true);
    // The layout RadioGroup created is a QVBoxLayout. Index 0 puts the label above the two radio
    // buttons.
    static_cast<QVBoxLayout*>(tool->layout())->insertWidget(0, Label4);
    column->addWidget(tool);

    rbsetBySelf = Radio("rbsetBySelf", "Set BySelf");
    rbShowAll = Radio("rbShowAll", "Show All");
    RBHintAll = Radio("RBHintAll", "Hint All");
    column->addWidget(RadioGroup(panClient(), "GroupBox4", "Set Connector Code", {rbsetBySelf, rbShowAll, RBHintAll}));

    AddOkCancelRow(column, panClient(), "BtnOk", BtnOk, "BtnCancle", BtnCancle);
    connect(BtnOk, &QPushButton::clicked, this, [this] {
        BtnOkClick();
        close();
    });
    connect(BtnCancle, &QPushButton::clicked, this, &QWidget::close);
    resize(400, 470);
    // Records the state before any load, so shown_ is valid even if BtnOkClick runs before the
    // first show.
    shown_ = Showing();
}

void TFrmOption::FormShow() {
    CbAutoSave->setChecked(version_.GetAutoSave());
    SpInterval->setEnabled(CbAutoSave->isChecked());
    SpInterval->setValue(version_.GetAutoSaveInterval());
    const int span = cad_.GetSpanLineType();
    // Span type 0 is Cross and 1 is Roundness; any other stored value leaves both unchecked, and
    // Showing then gives -1.
    rbCross->setChecked(span == 0);
    rbRoundness->setChecked(span == 1);
    const bool keep = version_.GetKeepConnectLineTool();
    rbKeepSelection->setChecked(keep);
    rbReturnToSelectTool->setChecked(!keep);
    const int codes = cad_.GetShowConnectorCodeType();
    rbsetBySelf->setChecked(codes == 0);
    rbShowAll->setChecked(codes == 1);
    RBHintAll->setChecked(codes == 2);
    // FormShow runs on every show, so the record always matches what was loaded last.
    shown_ = Showing();
}

void TFrmOption::showEvent(QShowEvent* event) {
    TfrmShell::showEvent(event);
    FormShow();
}

TFrmOption::TShown TFrmOption::Showing() const {
    // The position of the first checked button in the list, or -1 when none is. The list order is
    // therefore the setting's value.
    const auto choice = [](std::initializer_list<const QRadioButton*> buttons) {
        int value = 0;
        for (const QRadioButton* button : buttons) {
            if (button->isChecked())
                return value;
            ++value;
        }
        return -1;
    };
    return {.autoSave = CbAutoSave->isChecked(),
            .interval = SpInterval->value(),
            .spanLineType = choice({rbCross, rbRoundness}),
            .keepTool = choice({rbReturnToSelectTool, rbKeepSelection}),
            .connectorCodes = choice({rbsetBySelf, rbShowAll, RBHintAll})};
}

void TFrmOption::BtnOkClick() {
    // Only what differs from what was shown: the other settings may have
    // been changed by another program since.
    const TShown now = Showing();
    if (now.autoSave != shown_.autoSave)
        version_.SetAutoSave(now.autoSave);
    if (now.interval != shown_.interval)
        version_.SetAutoSaveInterval(now.interval);
    // A choice of -1 means no button was checked, and nothing is written.
    if (now.spanLineType >= 0 && now.spanLineType != shown_.spanLineType)
        cad_.SetSpanLineType(now.spanLineType);
    // The host calls run whether or not anything changed.
    if (host_)
        host_->UpdateSpanLineButtons();
    if (now.keepTool >= 0 && now.keepTool != shown_.keepTool)
        version_.SetKeepConnectLineTool(now.keepTool == 1);
    if (host_) {
        host_->ShowAutoSaveState();
        host_->ApplySpanLineType();
    }
    if (now.connectorCodes >= 0 && now.connectorCodes != shown_.connectorCodes)
        cad_.SetShowConnectorCodeType(now.connectorCodes);
    if (host_)
        host_->ApplyConnectorCodeVisibility();
    // A second OK with nothing changed writes nothing.
    shown_ = now;
}

} // namespace zor::app
