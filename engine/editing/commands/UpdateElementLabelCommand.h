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
class TTextGeometry;

// Gives a label another text, its box sized to the text around its centre.
// Undo gives back the box it had and the old text.
class TUpdateElementLabelCommand : public TCommand {
public:
    // std::invalid_argument when the label has no text geometry.
    TUpdateElementLabelCommand(IEditContext& context, TElement& label, std::string text);

    std::string GetCaption() const override { return UndoCaption(TUndoCaption::UpdateLabel); }
    void Execute() override;
    void Undo() override;
    // Before Execute: the label shows the text already, in the box it takes.
    bool WouldChangeNothing();

private:
    IEditContext& context_;
    TElement& label_;
    TTextGeometry& geometry_;
    std::string newText_;
    std::string oldText_;
    std::optional<TShapeSnapshot> boxBefore_;
};

} // namespace zor
