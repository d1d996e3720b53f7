#include "editing/commands/MoveElementPositionCommand.h"

#include "model/document/Layer.h"
#include "model/elements/Element.h"

#include <algorithm>

namespace zor {

TMoveElementPositionCommand::TMoveElementPositionCommand(IEditContext& context, TElement& element, int /*oldIndex*/,
                                                         int newIndex)
    : context_(context), element_(element), newIndex_(newIndex) {}

int TMoveElementPositionCommand::MoveTo(int index) {
    TLayer* layer = element_.GetLayer();
    if (!layer)
        return -1;
    TElements& list = layer->GetElements();
    const int from = list.IndexOf(&element_);
    if (from < 0)
        return -1;
    list.Move(from, std::clamp(index, 0, list.Count() - 1));
    return from;
}

void TMoveElementPositionCommand::Execute() {
    left_ = MoveTo(newIndex_);
}

void TMoveElementPositionCommand::Undo() {
    if (left_ >= 0)
        MoveTo(left_);
}

} // namespace zor
