#pragma once

#include <QString>

namespace zor {

// The folder a file dialog opens in. Left to itself a dialog opens in the
// working folder, the program's own when started from there: the user's
// documents folder comes first (home when there is none), then the folder of
// the file last chosen through the same dialog.
class TChooserFolder {
public:
    QString Start() const;
    // Notes the folder of a chosen file; an empty name (cancelled) changes nothing.
    void Chosen(const QString& file);

    static QString UsersFolder();

private:
    QString folder_;
};

} // namespace zor
