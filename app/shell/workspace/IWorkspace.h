#pragma once

#include <QList>
#include <QString>

#include <filesystem>

class QWidget;

namespace zor::vecdraft {
class IVecdraft;
}

namespace zor::app {

class IDrawing;
class TCommandList;
class TDMSymbol;

// What the shell's parts need of the program around them: the drawing they
// act on, the drawings open, the data folder, the library, the commands and
// the status line. The main window implements it; a part that holds this
// instead of the main window sees none of the window's own workings.
class IWorkspace {
public:
    // The control that commands act on, or null.
    virtual vecdraft::IVecdraft* CurrentDrawingControl() const = 0;
    // The active drawing, or null.
    virtual IDrawing* ActiveDrawing() const = 0;
    // The open drawings in creation order.
    virtual QList<IDrawing*> Drawings() const = 0;
    virtual const std::filesystem::path& DataFolder() const = 0;
    // The library database module, once the start opened it.
    virtual TDMSymbol* DMSymbol() const = 0;
    virtual TCommandList& Commands() = 0;
    // Sets the status line's field, named as the frame names its labels; a
    // window without a frame shows nothing.
    virtual void SetStatusText(const QString& field, const QString& text) = 0;
    // The program's title, captioning its messages.
    virtual QString ApplicationTitle() const = 0;
    // The window that the parts' dialogs belong to.
    virtual QWidget& Window() = 0;

protected:
    ~IWorkspace() = default;
};

} // namespace zor::app
