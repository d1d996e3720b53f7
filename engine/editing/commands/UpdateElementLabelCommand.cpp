/*
 * Replaces a label's text and resizes its box. Execute snapshots the box, sizes it for the new
 * text with the document's text measurer, then sets the text. Undo restores the box and the old
 * text.
 */
#include "editing/commands/UpdateElementLabelCommand.h"

#include "editing/commands/EditTextElementCommand.h"
#include "editing/commands/LabelSizing.h"
#include "editing/history/ElementSnapshot.h"
#include "model/document/CADViewData.h"
#include "model/geometry/TextGeometry.h"

#include <utility>

namespace zor {

TUpdateElementLabelCommand::TUpdateElementLabelCommand(IEditContext& context, TElement& label, std::string text)
    : context_(context),
      label_(label),
      geometry_(RequireTextGeometry(label)),
      newText_(std::move(text)),
      oldText_(geometry_.GetText()) {}

void TUpdateElementLabelCommand::Execute() {
    const TNoticeHold hold(context_.Document().Notices());
    boxBefore_.emplace(label_);
    SizeLabelToText(label_, newText_, context_.Document().GetTextMeasurer());
    geometry_.SetText(newText_);
    label_.Changed();
}

void TUpdateElementLabelCommand::Undo() {
    const TNoticeHold hold(context_.Document().Notices());
    if (boxBefore_)
        boxBefore_->Restore(label_);
    geometry_.SetText(oldText_);
    label_.Changed();
}

bool TUpdateElementLabelCommand::WouldChangeNothing() {
    if (geometry_.GetText() != newText_)
        return false;
    // The box is sized afresh, which may still move it: tried and put back.
    Execute();
    const bool same = boxBefore_->Matches(label_);
    // Puts back the same text and box, and the reset leaves the command as if it had never run.
    Undo();
    boxBefore_.reset();
    return same;
}

} // namespace zor
