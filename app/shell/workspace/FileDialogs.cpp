/*
 * Backs IFileDialogs with Qt's non-native QFileDialog, reached through a seam slot that tests can
 * point elsewhere. Each call builds a dialog, and Prepare sets its options and starting folder.
 * Run then shows it and tells the TChooserFolder the chosen file, which decides where later
 * dialogs start.
 */
#include "FileDialogs.h"

#include "folders/ChooserFolder.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace zor::app {

namespace {

class TQtFileDialogs final : public IFileDialogs {
public:
    QString OpenFileName(QWidget* parent, const QString& filter) override {
        QFileDialog dialog(parent, QString(), QString(), filter);
        Prepare(dialog, QString());
        dialog.setFileMode(QFileDialog::ExistingFile);
        // value(0) yields an empty string when Run returned nothing, which means cancelled.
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
        // Clearing CaseSensitive lets a "*.zord" filter match "X.ZORD".
        dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
        const QFileInfo proposed(initialName);
        // Only an absolute proposal names a folder. A bare name such as "Circuit1" opens in
        // folder_'s start folder and is just filled in as the file name.
        const bool placed = !initialName.isEmpty() && proposed.isAbsolute();
        dialog.setDirectory(placed ? proposed.absolutePath() : folder_.Start());
        if (!initialName.isEmpty())
            dialog.selectFile(proposed.fileName());
    }
    QStringList Run(QFileDialog& dialog) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        // Reached only on acceptance, so a cancelled dialog tells folder_ nothing.
        folder_.Chosen(dialog.selectedFiles().constFirst());
        return dialog.selectedFiles();
    }

    TChooserFolder folder_;
};

} // namespace

template <>
IFileDialogs*& TSeamScope<IFileDialogs>::Slot() {
    // real lives as long as the program; current starts pointing at it and is the pointer a
    // TSeamScope replaces for its lifetime.
    static TQtFileDialogs real;
    static IFileDialogs* current = &real;
    return current;
}

} // namespace zor::app
