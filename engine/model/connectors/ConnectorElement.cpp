/*
 * Keeps the connector's two end pointers and the joined elements' Connectors lists in step, and
 * stores each end as an element ID plus a connection point index. SetEnd is the one path that
 * changes an end; the destructor and LoadTail detach both ends. Loading only reads IDs, and
 * LinkReferences later turns them back into pointers through Find.
 */
#include "model/connectors/ConnectorElement.h"

#include "model/elements/ElementLinker.h"

namespace zor {

TConnectorElement::TConnectorElement(IElementOwner* document) : TElement(document, etConnector) {}

TConnectorElement::~TConnectorElement() {
    // Detaching both ends removes the connector from each element's Connectors, so no element
    // keeps a pointer to it.
    SetEnd(begin_, nullptr);
    SetEnd(end_, nullptr);
}

void TConnectorElement::SetEnd(TEnd& end, TElement* element) {
    TElement* old = end.element;
    // Storing the new element before Unlist lets Unlist see that the other end may still join old,
    // which then keeps the connector listed.
    end.element = element;
    if (old != element)
        Unlist(old);
    if (element)
        element->GetConnectors().Add(this);
}

void TConnectorElement::Unlist(TElement* element) {
    if (element && begin_.element != element && end_.element != element)
        element->GetConnectors().Remove(this);
}

void TConnectorElement::ForgetReference(const TElement& gone) {
    // The gone element's Connectors list is left alone; only the pointers are cleared.
    if (begin_.element == &gone)
        begin_.element = nullptr;
    if (end_.element == &gone)
        end_.element = nullptr;
}

std::unique_ptr<TElement> TConnectorElement::NewOfSameKind() const {
    return std::make_unique<TConnectorElement>(GetDocument());
}

void TConnectorElement::LinkReferences(const TElementLinker& linker) {
    SetEnd(begin_, begin_.Find(linker));
    SetEnd(end_, end_.Find(linker));
}

void TConnectorElement::SaveTail(io::Stream& stream) const {
    begin_.Save(stream);
    end_.Save(stream);
}

void TConnectorElement::LoadTail(io::Stream& stream) {
    // Elements joined before the load stop listing the connector; the loaded ends attach only at
    // LinkReferences.
    SetEnd(begin_, nullptr);
    SetEnd(end_, nullptr);
    begin_.Load(stream);
    end_.Load(stream);
}

void TConnectorElement::TEnd::Save(io::Stream& stream) const {
    // An end off every layer could not be found again after loading.
    if (!element || !element->GetLayer()) {
        stream.WriteBool(false);
        return;
    }
    // id is mutable so that this const save can refresh it from the current element.
    id = element->GetID();
    stream.WriteValues(io::StoredBool(true), id, index);
}

void TConnectorElement::TEnd::Load(io::Stream& stream) {
    if (stream.ReadUInt8() != 0) {
        id = stream.ReadInt32();
        index = stream.ReadInt32();
    } else {
        id = -1;
        index = 0;
    }
}

TElement* TConnectorElement::TEnd::Find(const TElementLinker& linker) const {
    TElement* found = linker.FindByID(id);
    // The index came from a file: it must name one of the element's points.
    if (!found || index < 0 || index >= found->GetConnectionPoints().GetCount())
        return nullptr;
    return found;
}

} // namespace zor
