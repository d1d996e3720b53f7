#pragma once

namespace zor::app {

// Files an earlier online update left staged beside the program. Only a
// verified apply replaces them; nothing downloaded is ever run.
class IStagedUpdates {
public:
    virtual ~IStagedUpdates() = default;
    // Applies what is staged; nothing when nothing is.
    virtual void ApplyStaged() = 0;
};

// The programs' own: no update can be staged yet, so it applies nothing.
IStagedUpdates& ProgramStagedUpdates();

} // namespace zor::app
