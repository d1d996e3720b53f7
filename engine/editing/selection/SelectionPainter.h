#pragma once

namespace zor {

class TElement;

// What the selection needs of its view to show itself: the view implements it.
class ISelectionPainter {
public:
    virtual ~ISelectionPainter() = default;

    // Shows the window again from the drawing painted last, without painting
    // the drawing anew; this takes away frames drawn before.
    virtual void RepaintWindow() = 0;
    // Draws a frame element over the window with its own style.
    virtual void DrawFrame(TElement& frame) = 0;
};

} // namespace zor
