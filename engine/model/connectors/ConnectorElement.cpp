#include "model/connectors/ConnectorElement.h"

#include "model/document/ElementLinker.h"

namespace zor {

TConnectorElement::TConnectorElement(TCADViewData* document) : TElement(document, etConnector) {}

std::unique_ptr<TElement> TConnectorElement::NewOfSameKind() const {
    return std::make_unique<TConnectorElement>(GetDocument());
}

void TConnectorElement::LinkReferences(const TElementLinker& linker) {
    begin_.Link(linker, *this);
    end_.Link(linker, *this);
}

void TConnectorElement::SaveTail(io::Stream& stream) const {
    begin_.Save(stream);
    end_.Save(stream);
}

void TConnectorElement::LoadTail(io::Stream& stream) {
    begin_.Load(stream);
    end_.Load(stream);
}

void TConnectorElement::TEnd::Save(io::Stream& stream) const {
    // An end off every layer could not be found again after loading.
    const bool present = element && element->GetLayer();
    stream.WriteBool(present);
    if (!present)
        return;
    id = element->GetID();
    stream.WriteInt32(id);
    stream.WriteInt32(index);
}

void TConnectorElement::TEnd::Load(io::Stream& stream) {
    element = nullptr;
    if (stream.ReadUInt8() != 0) {
        id = stream.ReadInt32();
        index = stream.ReadInt32();
    } else {
        id = -1;
        index = 0;
    }
}

void TConnectorElement::TEnd::Link(const TElementLinker& linker, TElement& connector) {
    element = nullptr;
    TElement* found = linker.FindByID(id);
    // The index came from a file: it must name one of the element's points.
    if (!found || index < 0 || index >= found->GetConnectionPoints().GetCount())
        return;
    element = found;
    found->GetConnectors().Add(&connector);
}

} // namespace zor
