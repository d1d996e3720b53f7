#pragma once

#include "editing/history/Command.h"
#include "editing/history/EditContext.h"

#include "model/math/CADTypes.h"

#include <string>

namespace zor {

class TElement;

// Gives an element one more connection point, at a world position.
class TAddConnectionPointCommand : public TCommand {
public:
    TAddConnectionPointCommand(IEditContext& context, TElement& element, const TCADPoint& point);

    std::string GetCaption() const override { return {}; }
    void Execute() override;
    void Undo() override;

private:
    IEditContext& context_;
    TElement& element_;
    TCADPoint point_;
};

// Connection points are stored relative to the element's reference point.
TCADPoint StoredConnectionPoint(const TElement& element, const TCADPoint& world);
TCADPoint WorldConnectionPoint(const TElement& element, int index);
// std::invalid_argument unless index names one of the element's connection points.
void RequireConnectionPoint(const TElement& element, int index);

} // namespace zor
