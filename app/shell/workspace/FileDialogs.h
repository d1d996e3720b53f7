#pragma once

#include "Seam.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace zor::app {

// The file dialogs of the document commands. The programs show Qt's own
// dialog, whose name filters match without regard to case; tests answer
// themselves. Filters are in Qt's form, "Text (*.ext)". Empty: cancelled.
class IFileDialogs {
public:
    virtual ~IFileDialogs() = default;
    virtual QString OpenFileName(QWidget* parent, const QString& filter) = 0;
    // Several existing files at once, in the order chosen; empty: cancelled.
    virtual QStringList OpenFileNames(QWidget* parent, const QString& filter) {
        const QString name = OpenFileName(parent, filter);
        return name.isEmpty() ? QStringList() : QStringList{name};
    }
    // Proposes initialName; a name typed without extension takes defaultSuffix.
    // Replacing an existing file is asked first.
    virtual QString SaveFileName(QWidget* parent, const QString& filter, const QString& defaultSuffix,
                                 const QString& initialName) = 0;
};

// The real one is defined with the seam.
template <>
IFileDialogs*& TSeamScope<IFileDialogs>::Slot();

inline IFileDialogs& FileDialogs() {
    return TSeamScope<IFileDialogs>::Current();
}

// Sets the dialogs for as long as the scope lives.
using TFileDialogsScope = TSeamScope<IFileDialogs>;

} // namespace zor::app
