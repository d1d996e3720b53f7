/*
 * Defines the real modal runner, which calls exec on the dialog, as the seam's default until a
 * scope replaces it.
 */
#include "skin/ModalRunner.h"

#include <QDialog>

namespace zor::app {

namespace {

class TExecRunner final : public IModalDialogRunner {
public:
    int Run(QDialog& dialog) override { return dialog.exec(); }
};

} // namespace

template <>
IModalDialogRunner*& TSeamScope<IModalDialogRunner>::Slot() {
    static TExecRunner real;
    static IModalDialogRunner* current = &real;
    return current;
}

} // namespace zor::app
