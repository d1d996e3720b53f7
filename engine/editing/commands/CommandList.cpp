/*
 * Keeps a linear undo history in which currentIndex_ points at the last done command; the commands
 * after it are undone and can be redone. Add drops any redoable tail before appending, so a new
 * edit ends the redo branch. Undo and Redo step the index and keep the two flags in step with it
 * through UpdateFlags.
 */
#include "editing/commands/CommandList.h"

#include <stdexcept>
#include <utility>

namespace zor {

TCommandList::~TCommandList() {
    Clear();
}

std::int32_t TCommandList::Add(std::unique_ptr<TCommand> command) {
    if (!command)
        throw std::invalid_argument("TCommandList::Add: no command");
    // Pops every command above the current one: with currentIndex_ at -1 and three commands, all
    // three go.
    while (Count() - 1 > currentIndex_)
        commands_.pop_back();
    commands_.push_back(std::move(command));
    currentIndex_ = Count() - 1;
    nothingToUndo_ = false;
    nothingToRedo_ = true;
    DoChange();
    return currentIndex_;
}

void TCommandList::Undo() {
    if (nothingToUndo_)
        return;
    commands_[static_cast<std::size_t>(currentIndex_)]->Undo();
    --currentIndex_;
    UpdateFlags();
    DoChange();
}

void TCommandList::Redo() {
    if (nothingToRedo_)
        return;
    ++currentIndex_;
    UpdateFlags();
    commands_[static_cast<std::size_t>(currentIndex_)]->Execute();
    DoChange();
}

void TCommandList::Clear() {
    for (auto& command : commands_)
        command.reset();
    commands_.clear();
    currentIndex_ = -1;
    nothingToUndo_ = true;
    nothingToRedo_ = true;
}

void TCommandList::Delete(std::int32_t index) {
    if (index < 0 || index >= Count())
        return;
    commands_.erase(commands_.begin() + index);
    // Keep the position on the same done command; removing a done one moves it back.
    if (index <= currentIndex_)
        --currentIndex_;
    UpdateFlags();
}

void TCommandList::DoChange() {
    if (OnChange)
        OnChange(*this);
}

void TCommandList::UpdateFlags() {
    // Example: with three commands and index 0, both flags are false, so both Undo and Redo act.
    nothingToUndo_ = currentIndex_ == -1;
    nothingToRedo_ = currentIndex_ == Count() - 1;
}

} // namespace zor
