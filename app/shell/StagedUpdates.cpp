/*
 * Supplies one program-wide staged-updates object whose apply step does nothing.
 */
#include "StagedUpdates.h"

namespace zor::app {

namespace {

class TNothingStaged final : public IStagedUpdates {
public:
    void ApplyStaged() override {}
};

} // namespace

IStagedUpdates& ProgramStagedUpdates() {
    static TNothingStaged updates;
    return updates;
}

} // namespace zor::app
