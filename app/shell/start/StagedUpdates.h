#pragma once

#include <filesystem>

namespace zor::app {

// Files an earlier online update left staged beside the program. Only a
// verified apply replaces them; nothing downloaded is ever run.
class IStagedUpdates {
public:
    virtual ~IStagedUpdates() = default;
    // Applies what is staged; nothing when nothing is.
    virtual void ApplyStaged() = 0;
};

// The programs' own: every staged file checked again and put in place, code
// only from the code folder's staging folder, databases from the data
// folder's.
IStagedUpdates& ProgramStagedUpdates(const std::filesystem::path& dataFolder);

} // namespace zor::app
