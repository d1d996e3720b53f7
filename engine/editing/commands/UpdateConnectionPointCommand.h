#pragma once

#include "editing/history/Command.h"
#include "editing/history/EditContext.h"

#include "model/math/CADTypes.h"

#include <string>

namespace zor {

class TElement;

// Puts one connection point of an element at another world position. Undo
// gives back the stored point exactly.
class TUpdateConnectionPointCommand : public TCommand {
public:
    // std::invalid_argument unless index names one of the element's points.
    TUpdateConnectionPointCommand(IEditContext& context, TElement& element, int index, const TCADPoint& point);

    std::string GetCaption() const override { return {}; }
    void Execute() override;
    void Undo() override;

    const TCADPoint& OldPoint() const { return oldPoint_; }

private:
    IEditContext& context_;
    TElement& element_;
    int index_;
    TCADPoint newPoint_;
    // World position when the command was made.
    TCADPoint oldPoint_;
    TCADPoint storedBefore_{};
};

} // namespace zor
