#pragma once

#include "editing/history/Command.h"
#include "editing/history/TransformedElements.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace zor {

// The undo history of one drawing: done commands followed by undone ones,
// with CurrentIndex at the last done one (-1 when none is done). It owns its
// commands, and the drawing's stack of transformed-element lists that its
// groups and transform commands share. While Undo or Redo runs a command,
// Add, Undo, Redo and Delete throw std::logic_error and change nothing: they
// would move the position under the running command or free it.
class TCommandList {
public:
    using TChangeEvent = std::function<void(TCommandList& sender)>;

    TCommandList() = default;
    ~TCommandList();
    TCommandList(const TCommandList&) = delete;
    TCommandList& operator=(const TCommandList&) = delete;

    // Fired after Add, Undo and Redo.
    TChangeEvent OnChange;

    // Frees the undone commands, then appends the command, which the caller
    // is about to execute (Add does not). Returns its index.
    std::int32_t Add(std::unique_ptr<TCommand> command);
    // Nothing to undo or redo does nothing and fires nothing. A failing
    // Undo leaves the history as it was; a failing Execute during Redo leaves
    // the position advanced and fires nothing. Either error reaches the caller.
    void Undo();
    void Redo();
    // Frees all commands without a notice. Called while Undo or Redo runs a
    // command (a host handler clearing the history on New, Load or Save), the
    // clearing waits until that command has returned.
    void Clear();
    // Frees and removes one command; an index out of range is ignored.
    void Delete(std::int32_t index);
    void DoChange();

    std::int32_t Count() const { return static_cast<std::int32_t>(commands_.size()); }
    TCommand& Command(std::int32_t index) { return *commands_.at(static_cast<std::size_t>(index)); }
    std::int32_t CurrentIndex() const { return currentIndex_; }
    bool NothingToUndo() const { return nothingToUndo_; }
    bool NothingToRedo() const { return nothingToRedo_; }

    // The drawing as it is now was saved: undoing or redoing away from here
    // changes it, coming back makes it the saved one again. Clear makes the
    // empty history's start the saved state; freeing the commands the saved
    // state needs loses it for good.
    void MarkSaved() { savedIndex_ = currentIndex_; }
    bool AtSavedState() const { return currentIndex_ == savedIndex_; }

    TTransformedElements& TransformedElements() { return transformed_; }

private:
    class TRunScope;

    void UpdateFlags();
    void RefuseWhileRunning(const char* operation) const;

    // Declared before the commands so that it outlives them.
    TTransformedElements transformed_;
    std::vector<std::unique_ptr<TCommand>> commands_;
    std::int32_t currentIndex_ = -1;
    // The position of the saved state, or kNoSavedState once it is lost.
    static constexpr std::int32_t kNoSavedState = -2;
    std::int32_t savedIndex_ = -1;
    bool nothingToUndo_ = true;
    bool nothingToRedo_ = true;
    bool running_ = false;
    bool clearPending_ = false;
};

} // namespace zor
