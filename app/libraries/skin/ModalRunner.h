#pragma once

#include "skin/Seam.h"

class QDialog;

namespace zor::app {

// Runs a dialog modally and answers its result. The programs use exec();
// tests script the answer and press the dialog's own buttons instead.
class IModalDialogRunner {
public:
    virtual ~IModalDialogRunner() = default;
    virtual int Run(QDialog& dialog) = 0;
};

// The real one is defined with the seam.
template <>
IModalDialogRunner*& TSeamScope<IModalDialogRunner>::Slot();

inline IModalDialogRunner& ModalDialogRunner() {
    return TSeamScope<IModalDialogRunner>::Current();
}

// Sets the runner for as long as the scope lives.
using TModalDialogRunnerScope = TSeamScope<IModalDialogRunner>;

} // namespace zor::app
