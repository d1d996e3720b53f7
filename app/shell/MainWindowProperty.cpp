#include "FrmDrawCAD.h"
#include "FrmMain.h"
#include "MainFrame.h"
#include "PropertyCommand.h"

#include <QAction>

namespace zor::app {

void TFrmMain::CreatePropertyCommand() {
    TCommand& command = commands_->Add(QStringLiteral("ActProperty"));
    command.Caption = QStringLiteral("Property");
    command.OnExecute = [this] {
        TFrmDrawCAD* window = ActiveDrawingWindow();
        TPropertyCommand({.control = CurrentDrawingControl(),
                          .names = window ? &window->PropertyNames() : nullptr,
                          .elementNames = window ? &window->ElementNames() : nullptr,
                          .library = dmSymbol_,
                          .parent = this})
            .Execute();
    };
    if (!frame_)
        return;
    for (const char* name : {"NProperty", "TbtnProperty", "NRightMenuProperties"})
        if (QAction* item = frame_->Action(QString::fromLatin1(name)))
            connect(item, &QAction::triggered, &command, [&command] { command.Execute(); });
}

} // namespace zor::app
