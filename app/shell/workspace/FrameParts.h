#pragma once

#include <QString>

class QAction;
class QLabel;
class QMenu;
class QStackedWidget;
class QWidget;

namespace zor::app {

// The main window's frame as the shell's parts find their widgets in it: by
// name, and the library panel's two page stacks. The frame implements it; a
// part that holds this sees none of the frame's building or layout.
class IFrameParts {
public:
    virtual QAction* Action(const QString& name) const = 0;
    virtual QMenu* Menu(const QString& name) const = 0;
    // The status line's and the panel's labels; null for a name not there.
    virtual QLabel* Label(const QString& name) const = 0;
    // The library pages, and the work area's pages beside the parts list.
    virtual QStackedWidget* Notebook1() const = 0;
    virtual QStackedWidget* Notebook2() const = 0;
    // Below the drawing area, where the library editor docks.
    virtual QWidget* pnlBottomDockClient() const = 0;
    // Places the caption buttons and the shape again, as after a resize.
    virtual void FormResize() = 0;

protected:
    ~IFrameParts() = default;
};

} // namespace zor::app
