/*
 * Builds the main window's tool commands and decides when a drawing tool falls back to the select
 * tool. Without a frame only ActSelectTool is registered. With one, the command groups are made
 * and an event filter on each drawing tool button notes whether Shift was held at its release.
 * ReturnSelectTool later reads that note and a version setting to keep or drop the current tool.
 * The remaining methods hand their work to the edit commands or the program's window part.
 */
#include "EditCommands.h"
#include "ExportCommands.h"
#include "PrintCommands.h"
#include "SymbolBatchCommands.h"
#include "ToolCommands.h"
#include "FrmMain.h"
#include "MainFrame.h"
#include "ProgramWindow.h"
#include "ToolBarCommands.h"

#include "com/WideString.h"
#include "settings/SettingsGlobals.h"

#include <QAction>
#include <QMouseEvent>
#include <QToolBar>

namespace zor::app {

namespace {

// The drawing tool buttons whose release with Shift keeps their tool.
constexpr const char* kDrawingButtons[] = {"TbtnSelect", "ToolButton1", "ToolButton2", "TbtnLine",  "TbtnRectangle", "TbtnEllipse",
                                           "TbtnTriangle", "TbtnArc",     "TbtnArrow",   "TbtnText", "TbtnImage"};

// Notes the Shift state whenever a drawing tool button is released.
class TKeepToolWatch : public QObject {
public:
    // Holds a reference to the main window's keepTool_ flag; the watch is parented to that same
    // window, so the flag lives at least as long as the watch.
    TKeepToolWatch(QObject* parent, bool& keep) : QObject(parent), keep_(keep) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease)
            keep_ = static_cast<QMouseEvent*>(event)->modifiers().testFlag(Qt::ShiftModifier);
        // Returning false lets the release reach the button, so the button's own action still
        // runs.
        return false;
    }

private:
    bool& keep_;
};

} // namespace

void TFrmMain::CreateToolCommands() {
    // With no frame there are no tool bars to link, so only the select tool command exists, and it
    // acts only when a drawing control is current.
    if (!frame_) {
        commands_->Add(QStringLiteral("ActSelectTool")).OnExecute = [this] {
            if (vecdraft::IVecdraft* control = CurrentDrawingControl())
                Check(control->SetCurrTool(u"SelectTool"));
        };
        return;
    }
    // Only the edit commands are kept in a member; UpdateCommandStates needs them later and does
    // nothing until they exist.
    editCommands_ = new TEditCommands(*this);
    LinkToolBarCommands(*commands_, *frame_);
    new TExportCommands(*this);
    new TPrintCommands(*this);
    new TToolCommands(*this);
    new TSymbolBatchCommands(*this);
    // One watch serves every drawing button, so keepTool_ reflects whichever drawing button was
    // released last.
    auto* watch = new TKeepToolWatch(this, keepTool_);
    QToolBar* bar = frame_->ToolBar(QStringLiteral("TbDrawing"));
    // A name whose action is not on the TbDrawing bar gets no widget and is skipped.
    for (const char* name : kDrawingButtons)
        if (QWidget* button = bar->widgetForAction(frame_->Action(QString::fromLatin1(name))))
            button->installEventFilter(watch);
}

void TFrmMain::UpdateCommandStates(bool noDrawing) {
    if (editCommands_)
        editCommands_->UpdateCommandStates(noDrawing);
}

IFrameParts* TFrmMain::FrameParts() const {
    return frame_;
}

void TFrmMain::SetCurrentTool(const std::u16string& name) {
    programWindow_->SetCurrentTool(name);
}

void TFrmMain::SetSpanLineType(vecdraft::TxSpanLineType type) {
    programWindow_->ApplySpanLineType(type);
}

void TFrmMain::PreviewDrawing() {
    programWindow_->ActPreviewExecute();
}

void TFrmMain::ReturnSelectTool() {
    const TCommand* connectLine = commands_->Find(QStringLiteral("ActConnectLine"));
    const bool connecting = connectLine && connectLine->Checked;
    // The current tool stays when Shift was held at the last drawing button release, or while
    // ActConnectLine is checked and the version keeps the connect line tool; otherwise the select
    // tool is chosen.
    if (keepTool_ || (connecting && GVersion && GVersion->GetKeepConnectLineTool()))
        return;
    commands_->Find(QStringLiteral("ActSelectTool"))->Execute();
}

} // namespace zor::app
