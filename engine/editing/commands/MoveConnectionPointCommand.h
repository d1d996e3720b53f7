#pragma once

#include "editing/history/Command.h"
#include "editing/history/EditContext.h"

#include "model/math/CADTypes.h"

#include <optional>
#include <string>

namespace zor {

class TElement;

// Moves one connection point of an element by the snapped difference of two
// world points, snapped once on the first Execute; Undo gives back the stored
// point exactly.
class TMoveConnectionPointCommand : public TCommand {
public:
    // Nothing happens for no element or an index that names no point.
    TMoveConnectionPointCommand(IEditContext& context, TElement* element, int index, const TCADPoint& from,
                                const TCADPoint& to);

    std::string GetCaption() const override { return {}; }
    void Execute() override;
    void Undo() override;

private:
    bool Valid() const;

    IEditContext& context_;
    TElement* element_;
    int index_;
    TCADPoint from_;
    TCADPoint to_;
    std::optional<TCADPoint> offset_;
    std::optional<TCADPoint> storedBefore_;
};

} // namespace zor
