#include "StagedUpdates.h"

#include "update/StagedUpdate.h"

#include <cstdio>

namespace zor::app {

namespace {

class TVerifiedStaged final : public IStagedUpdates {
public:
    explicit TVerifiedStaged(std::filesystem::path dataFolder) : dataFolder_(std::move(dataFolder)) {}

    void ApplyStaged() override {
        const TApplyResult result = ApplyStagedUpdates(dataFolder_);
        // A file that fails keeps the installed one; the start goes on with it.
        for (const std::string& failed : result.failed)
            std::fprintf(stderr, "A staged update was not applied: %s\n", failed.c_str());
        if (!result.applied.empty() || !result.failed.empty())
            GUpdatePending = false;
    }

private:
    std::filesystem::path dataFolder_;
};

} // namespace

IStagedUpdates& ProgramStagedUpdates(const std::filesystem::path& dataFolder) {
    static TVerifiedStaged updates(dataFolder);
    return updates;
}

} // namespace zor::app
