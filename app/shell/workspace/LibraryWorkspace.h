#pragma once

#include "IWorkspace.h"

#include <filesystem>
#include <vector>

namespace zor::app {

class TDrawingHost;
class TPropertyNameLists;
class TUserLibDragDrop;

// What the library panes need of the workspace beyond what every part does:
// where their drags may go, the control the parts list is read through, and
// the user library's drags and messages.
class ILibraryWorkspace : public virtual IWorkspace {
public:
    // Whether a library drag may start.
    virtual bool LibraryDragAllowed() const = 0;
    // The drawings a library drag may land on, the one that must take it first.
    struct TDropTarget {
        vecdraft::IVecdraft* control;
        const TPropertyNameLists* names;
    };
    virtual std::vector<TDropTarget> LibraryDropTargets() const = 0;
    // The work area's control, which the parts list is read through.
    virtual TDrawingHost* SymbolToolVecdraft() const = 0;
    // The user library's drag and drop.
    virtual TUserLibDragDrop* UserLibDragDrop() const = 0;
    // This program's socket on the channel, which its own broadcasts skip; empty when it does not listen.
    virtual const std::filesystem::path& MessageSocket() const = 0;

protected:
    ~ILibraryWorkspace() = default;
};

} // namespace zor::app
