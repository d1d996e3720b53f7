/*
 * Gives IFileDialogs its Qt implementation: modal non-native QFileDialogs that return the chosen
 * path, or an empty string on cancel. Slot holds the current implementation and starts at one
 * static TQtFileDialogs. It returns a reference, so a TSeamScope can point it elsewhere.
 */
#include "FileDialogs.h"

#include <QFileDialog>

namespace zor::app {

namespace {

class TQtFileDialogs final : public IFileDialogs {
public:
    QString OpenFileName(QWidget* parent, const QString& filter) override {
        QFileDialog dialog(parent, QString(), QString(), filter);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setFileMode(QFileDialog::ExistingFile);
        return Run(dialog);
    }
    QString SaveFileName(QWidget* parent, const QString& filter, const QString& defaultSuffix,
                         const QString& initialName) override {
        QFileDialog dialog(parent, QString(), initialName, filter);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(defaultSuffix);
        return Run(dialog);
    }

private:
    static QString Run(QFileDialog& dialog) {
        // Cancel, or an accept with no file selected, gives an empty string.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().constFirst();
    }
};

} // namespace

template <>
IFileDialogs*& TSeamScope<IFileDialogs>::Slot() {
    // These are function-local statics, so the real dialogs exist from the first call, and later
    // assignments through the reference persist.
    static TQtFileDialogs real;
    static IFileDialogs* current = &real;
    return current;
}

} // namespace zor::app
