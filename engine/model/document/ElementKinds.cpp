/*
 * Registers one maker per element kind that has a class of its own, so the factory can turn a kind
 * byte into an element of the matching class in the given document.
 */
#include "model/connectors/ConnectorElement.h"
#include "model/connectors/ConnectorSocketElement.h"
#include "model/elements/ElementFactory.h"
#include "model/elements/LabelElement.h"
#include "model/grid/GridElement.h"
#include "model/ole/OleElement.h"

namespace zor {

namespace {

// One template instance serves each kind; each instance builds its class with the document as
// owner.
template <class TKind>
std::unique_ptr<TElement> Make(IElementOwner* document) {
    return std::make_unique<TKind>(document);
}

} // namespace

void RegisterElementKinds(TElementFactory& factory) {
    factory.Register(etLabel, &Make<TLabelElement>);
    factory.Register(etConnector, &Make<TConnectorElement>);
    factory.Register(etConnectorSocket, &Make<TConnectorSocketElement>);
    factory.Register(etGrid, &Make<TGridElement>);
    factory.Register(etOle, &Make<TOLEElement>);
}

} // namespace zor
