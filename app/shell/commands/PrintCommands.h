#pragma once

#include "typelib/VecdraftControl.h"

#include <QObject>
#include <QString>

namespace zor::app {

class ICommandWorkspace;
class TFrmPrintDialog;

// Print preview and Print on the main window's drawings.
class TPrintCommands : public QObject {
public:
    explicit TPrintCommands(ICommandWorkspace& main);

    // The printer last chosen in a print dialog of this program.
    static const QString& CurrentPrinterName();
    // The range the dialog's choice prints.
    static vecdraft::TxPrintOutRange PrintRange(const TFrmPrintDialog& dialog);

private:
    void ActPageSetExecute();
    void ActPreviewExecute();
    void ActPrintExecute();

    ICommandWorkspace& main_;
};

} // namespace zor::app
