/*
 * Reorders an element and its nested members within its layer's list. Block collects the element
 * and its children and labels at any depth, in list order. Execute records the index of each,
 * moves them all to the end and then moves them in at the clamped target. Undo moves them to the
 * end again and reinserts each at its recorded index.
 */
#include "editing/commands/MoveElementPositionCommand.h"

#include "model/document/Layer.h"
#include "model/elements/Element.h"

#include <algorithm>
#include <unordered_set>

namespace zor {

namespace {

void Members(const TElement& element, std::unordered_set<const TElement*>& into, int depth) {
    // Recursion stops beyond kMaxElementNesting, and the set's insert skips members already seen,
    // so a member reachable twice is visited once.
    if (depth > kMaxElementNesting)
        return;
    for (const TElements* list : {&element.GetChildren(), &element.GetLabels()})
        for (const TElement* member : list->Items())
            if (into.insert(member).second)
                Members(*member, into, depth + 1);
}

// Takes the block out to the list's end, in its order.
void ToEnd(TElements& list, const std::vector<std::pair<TElement*, int>>& block) {
    for (const auto& [element, place] : block)
        list.Move(list.IndexOf(element), list.Count() - 1);
}

} // namespace

TMoveElementPositionCommand::TMoveElementPositionCommand(IEditContext& context, TElement& element, int /*oldIndex*/,
                                                         int newIndex)
    : context_(context), element_(element), newIndex_(newIndex) {}

std::vector<TElement*> TMoveElementPositionCommand::Block(const TElements& list, TElement& element) {
    std::unordered_set<const TElement*> members{&element};
    Members(element, members, 0);
    std::vector<TElement*> block;
    for (TElement* listed : list.Items())
        if (members.contains(listed))
            block.push_back(listed);
    return block;
}

void TMoveElementPositionCommand::Execute() {
    left_.clear();
    TLayer* layer = element_.GetLayer();
    if (!layer)
        return;
    TElements& list = layer->GetElements();
    for (TElement* element : Block(list, element_))
        left_.emplace_back(element, list.IndexOf(element));
    if (left_.empty())
        return;
    ToEnd(list, left_);
    // Example: a list of 10 with a block of 3 gives others 7, so a newIndex of 9 is clamped to 7
    // and the block fills places 7 to 9.
    const int others = list.Count() - static_cast<int>(left_.size());
    int to = std::clamp(newIndex_, 0, others);
    for (const auto& [element, place] : left_)
        list.Move(list.IndexOf(element), to++);
}

void TMoveElementPositionCommand::Undo() {
    TLayer* layer = element_.GetLayer();
    if (!layer || left_.empty())
        return;
    // Each back to its place, the lowest first: what lies before it then is
    // what lay before it.
    TElements& list = layer->GetElements();
    ToEnd(list, left_);
    for (const auto& [element, place] : left_)
        list.Move(list.IndexOf(element), place);
}

} // namespace zor
