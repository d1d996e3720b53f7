#pragma once

#include "editing/history/Command.h"
#include "editing/history/EditContext.h"
#include "editing/history/UndoCaptions.h"
#include "model/document/CADViewData.h"

#include <memory>
#include <optional>
#include <string>

namespace zor {

// Puts an element into the drawing, on the first layer, at the end of the
// drawing order; with its members (nested) when made with children.
class TAddElementCommand : public TCommand {
public:
    // A new element: it joins the drawing's document and takes its next IDs
    // (its members first, when they come too) and waits among the removed
    // elements until Execute.
    TAddElementCommand(IEditContext& context, std::unique_ptr<TElement> element, std::string caption,
                       bool withChildren);
    // An element that waits among the removed elements: it keeps its IDs.
    // std::invalid_argument for any other element.
    TAddElementCommand(IEditContext& context, TElement& removed, std::string caption, bool withChildren);

    std::string GetCaption() const override { return UndoCaption(TUndoCaption::Add) + caption_; }
    void Execute() override;
    void Undo() override;

    TElement& Element() const { return element_; }

private:
    friend class TCombinationElementCommand;

    // Execute; the document announces what it placed, when asked. False when
    // the element does not wait among the removed elements (it is in the
    // drawing already).
    bool Place(bool announce = true);

    IEditContext& context_;
    TElement& element_;
    std::string caption_;
    bool withChildren_;
    // Where Undo took it from, for Redo: a paint may have moved it in the
    // document's list since Execute appended it.
    std::optional<TElementPlace> undonePlace_;
};

} // namespace zor
