#pragma once

#include "editing/history/Command.h"
#include "editing/history/EditContext.h"
#include "editing/history/UndoCaptions.h"

#include <cstdint>
#include <string>

namespace zor {

class TConnectorElement;
class TElement;

// Attaches one end of a connector to a connection point of another element,
// or detaches it (no element). Undo attaches it where it was, and that
// element's connectors follow it onto its points.
class TUpdateConnectorRelationCommand : public TCommand {
public:
    // std::invalid_argument when an element is given and the index names none
    // of its connection points.
    TUpdateConnectorRelationCommand(IEditContext& context, TConnectorElement& connector, TElement* element,
                                    std::int32_t index, bool begin);

    std::string GetCaption() const override { return UndoCaption(TUndoCaption::UpdateConnections); }
    void Execute() override;
    void Undo() override;

private:
    void Attach(TElement* element, std::int32_t index);

    IEditContext& context_;
    TConnectorElement& connector_;
    bool begin_;
    TElement* oldElement_;
    std::int32_t oldIndex_;
    TElement* newElement_;
    std::int32_t newIndex_;
};

} // namespace zor
