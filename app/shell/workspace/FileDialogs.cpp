#include "FileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace zor::app {

namespace {

class TQtFileDialogs final : public IFileDialogs {
public:
    QString OpenFileName(QWidget* parent, const QString& filter) override {
        QFileDialog dialog(parent, QString(), QString(), filter);
        Prepare(dialog, QString());
        dialog.setFileMode(QFileDialog::ExistingFile);
        return Run(dialog).value(0);
    }
    QStringList OpenFileNames(QWidget* parent, const QString& filter) override {
        QFileDialog dialog(parent, QString(), QString(), filter);
        Prepare(dialog, QString());
        dialog.setFileMode(QFileDialog::ExistingFiles);
        return Run(dialog);
    }
    QString SaveFileName(QWidget* parent, const QString& filter, const QString& defaultSuffix,
                         const QString& initialName) override {
        QFileDialog dialog(parent, QString(), QString(), filter);
        Prepare(dialog, initialName);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(defaultSuffix);
        return Run(dialog).value(0);
    }

private:
    // Qt's own dialog, whose filters we can make match "*.ZORD" too.
    void Prepare(QFileDialog& dialog, const QString& initialName) const {
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
        // Left to itself Qt starts in the working folder, the program's own
        // when started from there, or where any Qt program was last: the
        // user's documents come first, then the folder last chosen here.
        const QFileInfo proposed(initialName);
        const bool placed = !initialName.isEmpty() && proposed.isAbsolute();
        dialog.setDirectory(placed ? proposed.absolutePath() : folder_.isEmpty() ? UsersFolder() : folder_);
        if (!initialName.isEmpty())
            dialog.selectFile(proposed.fileName());
    }
    static QString UsersFolder() {
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
    }
    QStringList Run(QFileDialog& dialog) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        folder_ = QFileInfo(dialog.selectedFiles().constFirst()).absolutePath();
        return dialog.selectedFiles();
    }

    QString folder_;
};

} // namespace

template <>
IFileDialogs*& TSeamScope<IFileDialogs>::Slot() {
    static TQtFileDialogs real;
    static IFileDialogs* current = &real;
    return current;
}

} // namespace zor::app
