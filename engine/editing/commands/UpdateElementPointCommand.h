#pragma once

#include "editing/history/Command.h"
#include "editing/history/EditContext.h"
#include "editing/history/ElementSnapshot.h"

#include "editing/history/UndoCaptions.h"
#include "model/math/CADTypes.h"

#include <optional>
#include <string>

namespace zor {

class TElement;

// Drags a vertex of a line or arc, or a vertex or segment of a connector's
// path (keeping it orthogonal and tidy). Undo gives back the points, the
// connection points and the labels' places the element had.
class TUpdateElementPointCommand : public TCommand {
public:
    // segment: index names a segment of a connector's path, moved sideways;
    // halfSegment: only the half nearer to grab moves.
    TUpdateElementPointCommand(IEditContext& context, TElement& element, int index, const TCADPoint& offset,
                               bool segment, const TCADPoint& grab, bool halfSegment);

    std::string GetCaption() const override { return UndoCaption(TUndoCaption::ChangeVertex); }
    void Execute() override;
    void Undo() override;
    // A point the element's kind does not move, or shapes left as they were.
    bool ChangedNothing() const override { return !before_ || before_->Unchanged(); }

private:
    IEditContext& context_;
    TElement& element_;
    int index_;
    TCADPoint offset_;
    bool segment_;
    TCADPoint grab_;
    bool halfSegment_;
    std::optional<TShapesSnapshot> before_;
};

} // namespace zor
