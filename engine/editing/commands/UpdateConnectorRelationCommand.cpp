/*
 * Rebinds one end of a connector, chosen by begin, to another element's connection point or to
 * none. The old element and index are read at construction. Execute and Undo both go through
 * Attach, and Undo also makes the old element's connectors follow its points and reports them
 * changed.
 */
#include "editing/commands/UpdateConnectorRelationCommand.h"

#include "editing/commands/AddConnectionPointCommand.h"
#include "editing/history/ElementSnapshot.h"
#include "editing/history/TransformedElements.h"
#include "model/connectors/ConnectorElement.h"
#include "model/connectors/ConnectorFollow.h"

namespace zor {

TUpdateConnectorRelationCommand::TUpdateConnectorRelationCommand(IEditContext& context, TConnectorElement& connector,
                                                                 TElement* element, std::int32_t index, bool begin)
    : context_(context),
      connector_(connector),
      begin_(begin),
      oldElement_(begin ? connector.GetBeginElement() : connector.GetEndElement()),
      oldIndex_(begin ? connector.GetBeginIndex() : connector.GetEndIndex()),
      newElement_(element),
      newIndex_(index) {
    // Checked only when an element is given; null detaches, and its index, such as -1, is stored
    // as it is.
    if (element)
        RequireConnectionPoint(*element, index);
}

void TUpdateConnectorRelationCommand::Attach(TElement* element, std::int32_t index) {
    if (begin_) {
        connector_.SetBeginElement(element);
        connector_.SetBeginIndex(index);
    } else {
        connector_.SetEndElement(element);
        connector_.SetEndIndex(index);
    }
}

void TUpdateConnectorRelationCommand::Execute() {
    Attach(newElement_, newIndex_);
}

void TUpdateConnectorRelationCommand::Undo() {
    Attach(oldElement_, oldIndex_);
    // Nothing needs realigning when this end was free before.
    if (oldElement_) {
        UpdateElementConnectors(*oldElement_, context_.TransformedElements().Current());
        ConnectorsChanged(*oldElement_);
    }
}

} // namespace zor
