#pragma once

#include "WalkStep.h"

#include <optional>

namespace zor::app {
class TFrmMain;
}

namespace zor::app::walk {

class TWalkRandom;

// Drags from the library pages onto a drawing: a symbol of the class list,
// a starter circuit, a part, an entry of the user library. The user picks a
// node of the page's tree, then presses on an item of its list and moves
// the pointer off it; the drag is delivered to the drawing's view with Qt's
// drag events at the chosen point.
class TWalkLibraryDrag {
public:
    // A drop, or the page button that shows the page a drop needs first.
    std::optional<TWalkStep> Pick(TFrmMain& main, TWalkRandom& random);
    bool Run(TFrmMain& main, const TWalkStep& step);
};

} // namespace zor::app::walk
