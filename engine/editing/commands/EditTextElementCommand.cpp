/*
 * Replaces a text element's text. The constructor resolves the text geometry and captures the
 * current text, and Execute and Undo both go through Show, with the new text or the old one.
 */
#include "editing/commands/EditTextElementCommand.h"

#include "editing/selection/SelectedObjects.h"
#include "model/document/CADViewData.h"
#include "model/elements/Element.h"
#include "model/geometry/TextGeometry.h"

#include <stdexcept>
#include <utility>

namespace zor {

TTextGeometry& RequireTextGeometry(TElement& element) {
    auto* text = dynamic_cast<TTextGeometry*>(element.GetGeometry());
    if (!text)
        throw std::invalid_argument("The element has no text");
    return *text;
}

// oldText_ is read at construction through geometry_, which is declared before it. Undo therefore
// restores the text as it was when the command was made.
TEditTextElementCommand::TEditTextElementCommand(IEditContext& context, TElement& element, std::string text)
    : context_(context),
      element_(element),
      geometry_(RequireTextGeometry(element)),
      newText_(std::move(text)),
      oldText_(geometry_.GetText()) {}

void TEditTextElementCommand::Execute() {
    Show(newText_);
}

void TEditTextElementCommand::Undo() {
    Show(oldText_);
}

void TEditTextElementCommand::Show(const std::string& text) {
    const TNoticeHold hold(context_.Document().Notices());
    element_.Changing();
    geometry_.SetText(text);
    element_.Changed();
    context_.Selection().Refresh();
}

} // namespace zor
