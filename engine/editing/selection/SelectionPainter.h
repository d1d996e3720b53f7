#pragma once

#include <vector>

namespace zor {

class TElement;

// What the selection needs of its view to show itself: the view implements it.
class ISelectionPainter {
public:
    virtual ~ISelectionPainter() = default;

    // Shows the window again from the drawing painted last, without painting
    // the drawing anew; this takes away frames drawn before.
    virtual void RepaintWindow() = 0;
    // Draws frame elements over the window, each with its own style, in one
    // pass: a large selection must not open the window's canvas per frame.
    virtual void DrawFrames(const std::vector<TElement*>& frames) = 0;
};

} // namespace zor
