/*
 * Gives a file dialog its start folder: the folder of the last chosen file, or else the documents
 * folder if it exists, or else the home folder.
 */
#include "folders/ChooserFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace zor {

QString TChooserFolder::Start() const {
    return folder_.isEmpty() ? UsersFolder() : folder_;
}

void TChooserFolder::Chosen(const QString& file) {
    if (!file.isEmpty())
        folder_ = QFileInfo(file).absolutePath();
}

QString TChooserFolder::UsersFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}

} // namespace zor
