#include "editing/history/CommandList.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace zor {

// Marks a command running for the life of the scope; a Clear asked for
// meanwhile happens when the scope ends, however the command returned.
class TCommandList::TRunScope {
public:
    explicit TRunScope(TCommandList& list) : list_(list) { list_.running_ = true; }
    ~TRunScope() { Finish(); }
    TRunScope(const TRunScope&) = delete;
    TRunScope& operator=(const TRunScope&) = delete;

    // Ends the run before the scope does, so that a notice sees the history settled.
    void Finish() {
        if (!list_.running_)
            return;
        list_.running_ = false;
        if (std::exchange(list_.clearPending_, false))
            list_.Clear();
    }

private:
    TCommandList& list_;
};

TCommandList::~TCommandList() {
    Clear();
}

void TCommandList::RefuseWhileRunning(const char* operation) const {
    if (running_)
        throw std::logic_error(std::string("TCommandList::") + operation + ": a command of the history is running");
}

std::int32_t TCommandList::Add(std::unique_ptr<TCommand> command) {
    RefuseWhileRunning("Add");
    if (!command)
        throw std::invalid_argument("TCommandList::Add: no command");
    while (Count() - 1 > currentIndex_)
        commands_.pop_back();
    if (savedIndex_ > currentIndex_)
        savedIndex_ = kNoSavedState;
    commands_.push_back(std::move(command));
    currentIndex_ = Count() - 1;
    nothingToUndo_ = false;
    nothingToRedo_ = true;
    DoChange();
    return currentIndex_;
}

void TCommandList::Undo() {
    RefuseWhileRunning("Undo");
    if (nothingToUndo_)
        return;
    TRunScope run(*this);
    commands_[static_cast<std::size_t>(currentIndex_)]->Undo();
    --currentIndex_;
    UpdateFlags();
    run.Finish();
    DoChange();
}

void TCommandList::Redo() {
    RefuseWhileRunning("Redo");
    if (nothingToRedo_)
        return;
    TRunScope run(*this);
    ++currentIndex_;
    UpdateFlags();
    commands_[static_cast<std::size_t>(currentIndex_)]->Execute();
    run.Finish();
    DoChange();
}

void TCommandList::Clear() {
    if (running_) {
        clearPending_ = true;
        return;
    }
    for (auto& command : commands_)
        command.reset();
    commands_.clear();
    currentIndex_ = -1;
    savedIndex_ = -1;
    nothingToUndo_ = true;
    nothingToRedo_ = true;
}

void TCommandList::Delete(std::int32_t index) {
    RefuseWhileRunning("Delete");
    if (index < 0 || index >= Count())
        return;
    commands_.erase(commands_.begin() + index);
    if (index <= savedIndex_)
        savedIndex_ = kNoSavedState;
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
    nothingToUndo_ = currentIndex_ == -1;
    nothingToRedo_ = currentIndex_ == Count() - 1;
}

} // namespace zor
