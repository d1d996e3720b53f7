#include "FileDialogs.h"

#include <QFileDialog>

namespace zor::app {

namespace {

class TQtFileDialogs final : public IFileDialogs {
public:
    QString OpenFileName(QWidget* parent, const QString& filter) override {
        QFileDialog dialog(parent, QString(), QString(), filter);
        Prepare(dialog);
        dialog.setFileMode(QFileDialog::ExistingFile);
        return Run(dialog);
    }
    QStringList OpenFileNames(QWidget* parent, const QString& filter) override {
        QFileDialog dialog(parent, QString(), QString(), filter);
        Prepare(dialog);
        dialog.setFileMode(QFileDialog::ExistingFiles);
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
    }
    QString SaveFileName(QWidget* parent, const QString& filter, const QString& defaultSuffix,
                         const QString& initialName) override {
        QFileDialog dialog(parent, QString(), initialName, filter);
        Prepare(dialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(defaultSuffix);
        return Run(dialog);
    }

private:
    // Qt's own dialog, whose filters we can make match "*.ZORD" too.
    static void Prepare(QFileDialog& dialog) {
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    }
    static QString Run(QFileDialog& dialog) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().constFirst();
    }
};

} // namespace

template <>
IFileDialogs*& TSeamScope<IFileDialogs>::Slot() {
    static TQtFileDialogs real;
    static IFileDialogs* current = &real;
    return current;
}

} // namespace zor::app
