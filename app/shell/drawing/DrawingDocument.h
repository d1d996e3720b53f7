#pragma once

#include <QString>

#include <functional>

namespace zor::app {

class IDrawing;
class IDrawingWorkspace;
class TDrawingHost;

// The filter of the drawing files' open and save dialogs.
QString DrawingFileFilter();

// The drawing of one drawing window: the file it is read from and written
// to, and whether closing it would lose a change the user made. Close, Save
// and Save As all save through it.
class TDrawingDocument {
public:
    // main null: a drawing of its own, which Save writes and SaveAs leaves alone.
    TDrawingDocument(TDrawingHost& host, IDrawing& drawing, IDrawingWorkspace* main)
        : host_(host), drawing_(drawing), main_(main) {}

    // After the name changed: the window's caption follows.
    std::function<void(const QString&)> OnNamed;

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
    // Saves under name, or under the name the save dialog asks for (ask, or
    // no name), after the workspace's backup step; the workspace notes the
    // saved file. False when nothing was saved: the step ended it, the dialog
    // was cancelled, or the control's error was shown and the name stays.
    bool SaveAs(const QString& name, bool ask);
    // What File > Save and a close that saves do: the drawing's own name, or
    // the dialog's when it has none.
    bool SaveInPlace() { return SaveAs(fileName_, fileName_.isEmpty()); }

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
    IDrawing& drawing_;
    IDrawingWorkspace* main_;
    QString fileName_;
    bool setupChanged_ = false;
    QString recoveredCopy_;
};

} // namespace zor::app
