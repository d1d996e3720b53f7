#pragma once

#include "IWorkspace.h"

namespace zor::app {

// What the backup needs of the workspace beyond what every part does: a new
// drawing for a backup a program left behind, and one taken back when the
// backup could not be read into it.
class IBackupWorkspace : public virtual IWorkspace {
public:
    // A new, empty drawing, active.
    virtual IDrawing* NewDrawing() = 0;
    // Closes a drawing that NewDrawing gave, without asking.
    virtual void DropDrawing(IDrawing& drawing) = 0;

protected:
    ~IBackupWorkspace() = default;
};

} // namespace zor::app
