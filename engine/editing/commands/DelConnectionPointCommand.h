#pragma once

#include "editing/history/Command.h"
#include "editing/history/EditContext.h"

#include "model/math/CADTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zor {

class TConnectorElement;
class TElement;

// Deletes one connection point of an element. Connectors that end on it are
// detached there; those on later points follow their points' new numbers.
// Undo gives back the point and the connectors' ends.
class TDelConnectionPointCommand : public TCommand {
public:
    // std::invalid_argument unless index names one of the element's points.
    TDelConnectionPointCommand(IEditContext& context, TElement& element, int index);

    std::string GetCaption() const override { return {}; }
    void Execute() override;
    void Undo() override;

private:
    struct TEndBefore {
        TConnectorElement* connector;
        bool begin;
        bool detached;
        std::int32_t index;
    };

    void RenumberEnds();
    void RestoreEnds();

    IEditContext& context_;
    TElement& element_;
    int index_;
    TCADPoint removed_{};
    bool deleted_ = false;
    std::vector<TEndBefore> ends_;
};

} // namespace zor
