#pragma once

#include <QString>

namespace zor::app {

class TDrawingHost;

// The drawing of one drawing window: the file it is read from and written
// to, and whether closing it would lose a change the user made.
class TDrawingDocument {
public:
    explicit TDrawingDocument(TDrawingHost& host) : host_(host) {}

    // The layers are made visible, printed and capturable; the control counts
    // that as a change, which the user did not make.
    void SetUp();

    const QString& FileName() const { return fileName_; }
    void SetFileName(const QString& name) { fileName_ = name; }
    // After the drawing was read from or written to path: its name.
    void Named(const QString& path);
    // Reads path and takes its name. A drawing that cannot be read is
    // reported by the raised THostError and the name stays.
    void Open(const QString& path);
    // Writes the drawing to path and takes its name; a kept backup copy goes.
    // False when the control's error was shown: the name stays.
    bool Save(const QString& path);

    // Whether closing asks to save: the control's change state, less the
    // setup's own changes.
    bool IsChanged() const;
    // The drawing was read from a backup that a program left behind: it
    // counts as changed, and keptCopy, that backup put aside (empty when it
    // could not be), stays until the drawing is saved or closed unsaved.
    void Recovered(const QString& keptCopy);
    // The drawing was saved, or closing it keeps nothing: the kept copy goes.
    void DropRecoveredCopy();

private:
    TDrawingHost& host_;
    QString fileName_;
    bool setupChanged_ = false;
    QString recoveredCopy_;
};

} // namespace zor::app
