#pragma once

#include <QString>

namespace zor::vecdraft {
class IVecdraft;
}

namespace zor::app {

class TDrawingHost;
class TElementNameList;
class TPropertyNameLists;

// One open drawing as the rest of the shell sees it: its control, its file
// and its own name lists. The drawing window implements it.
class IDrawing {
public:
    virtual vecdraft::IVecdraft& Control() const = 0;
    // The control's host: its view and its events.
    virtual TDrawingHost& Host() = 0;
    // Empty while the drawing has never been saved or read.
    virtual const QString& FileName() const = 0;
    // Whether closing would ask to save.
    virtual bool IsChanged() const = 0;
    virtual TPropertyNameLists& PropertyNames() = 0;
    virtual TElementNameList& ElementNames() = 0;
    // Set while the drawing shows print preview.
    virtual bool Preview() const = 0;
    // Set once the drawing agreed to close.
    virtual bool Destroying() const = 0;
    // The drawing was read from a backup a program left behind; keptCopy is
    // that backup put aside, which goes once the drawing is saved or closed.
    virtual void Recovered(const QString& keptCopy) = 0;
    // Held by TCodeBatch: between the two, added elements take their codes
    // from one reading of the drawing.
    virtual void BeginCodeBatch() = 0;
    virtual void EndCodeBatch() = 0;

protected:
    ~IDrawing() = default;
};

} // namespace zor::app
