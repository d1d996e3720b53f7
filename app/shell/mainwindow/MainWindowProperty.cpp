/*
 * Registers the ActProperty handler. Each run builds a fresh TPropertyCommand from the control,
 * name lists and element names current at that moment, so it follows any change of active drawing.
 */
#include "EditCommands.h"
#include "FrmMain.h"
#include "MainFrame.h"
#include "PropertyCommand.h"

#include <QAction>

namespace zor::app {

void TFrmMain::CreatePropertyCommand() {
    commands_->Handle("ActProperty", [this] {
        TPropertyCommand({.control = CurrentDrawingControl(),
                          .names = CurrentPropertyNames(),
                          .elementNames = CurrentElementNames(),
                          .library = dmSymbol_,
                          .parent = this})
            .Execute();
    });
}

} // namespace zor::app
