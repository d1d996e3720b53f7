/*
 * Turns a failed load into a THostError whose text says either that the file could not be opened
 * for reading or that it opened but is damaged.
 */
#include "OpenFailure.h"

#include "DrawingHost.h"

#include "language/LanguageStrings.h"

#include <QFile>

namespace zor::app {

QString OpenFailureText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return LanguageMessage(LanguageKey::FileUnreadable, {path, file.errorString()});
    return LanguageMessage(LanguageKey::FileDamaged, {path});
}

void CheckOpened(com::HRESULT loaded, const QString& path) {
    if (com::Failed(loaded))
        throw THostError(OpenFailureText(path).toStdString());
}

} // namespace zor::app
