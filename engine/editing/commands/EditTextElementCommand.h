#pragma once

#include "editing/history/Command.h"
#include "editing/history/EditContext.h"
#include "editing/history/UndoCaptions.h"

#include <string>

namespace zor {

class TElement;
class TTextGeometry;

// Sets the text of a text element.
class TEditTextElementCommand : public TCommand {
public:
    // std::invalid_argument when the element has no text geometry.
    TEditTextElementCommand(IEditContext& context, TElement& element, std::string text);

    std::string GetCaption() const override { return UndoCaption(TUndoCaption::ResetText); }
    void Execute() override;
    void Undo() override;

private:
    void Show(const std::string& text);

    IEditContext& context_;
    TElement& element_;
    TTextGeometry& geometry_;
    std::string newText_;
    std::string oldText_;
};

// The element's text geometry; std::invalid_argument when it has none.
TTextGeometry& RequireTextGeometry(TElement& element);

} // namespace zor
