#include "EditCommands.h"
#include "FrmMain.h"
#include "MainFrame.h"
#include "PropertyCommand.h"

#include <QAction>

namespace zor::app {

void TFrmMain::CreatePropertyCommand() {
    TCommand& command = commands_->Add(QStringLiteral("ActProperty"));
    command.Caption = QStringLiteral("Property");
    command.OnExecute = [this] {
        TPropertyCommand({.control = CurrentDrawingControl(),
                          .names = CurrentPropertyNames(),
                          .elementNames = CurrentElementNames(),
                          .library = dmSymbol_,
                          .parent = this})
            .Execute();
    };
    if (!frame_)
        return;
    // Linked, so the items take the command's enabled state as well as its clicks;
    // the context menu's item lives with the edit commands.
    for (const char* name : {"NProperty", "TbtnProperty", "NRightMenuProperties"}) {
        const QString itemName = QString::fromLatin1(name);
        QAction* item = editCommands_ ? editCommands_->Item(itemName) : frame_->Action(itemName);
        if (item)
            command.Link(item);
    }
}

} // namespace zor::app
