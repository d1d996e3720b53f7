/*
 * A socket's owner pointer and the owner's Connectors list are changed together only through
 * SetOwnerElement: the destructor, ForgetReference, Assign, Clone and LinkReferences all route
 * through it. Loading reads just the owner's ID, and LinkReferences later resolves it to an
 * element.
 */
#include "model/connectors/ConnectorSocketElement.h"

#include "model/elements/ElementLinker.h"
#include "model/geometry/SimpleGeometry.h"
#include "model/styles/LineStyle.h"

namespace zor {

TConnectorSocketElement::TConnectorSocketElement(IElementOwner* document) : TElement(document, etConnectorSocket) {
    SetGeometry(std::make_unique<TPointGeometry>());
    SetStyle(std::make_unique<TLineStyle>());
    GetConnectionPoints().Add(TCADPoint{0, 0, 0});
}

TConnectorSocketElement::~TConnectorSocketElement() {
    // Leaving the owner first takes this socket off its Connectors list before the socket is
    // freed.
    SetOwnerElement(nullptr);
}

void TConnectorSocketElement::SetOwnerElement(TElement* owner) {
    // Returning early for the same owner keeps the socket from being added to its Connectors
    // twice.
    if (owner_ == owner)
        return;
    if (owner_)
        owner_->GetConnectors().Remove(this);
    owner_ = owner;
    if (owner_)
        owner_->GetConnectors().Add(this);
}

void TConnectorSocketElement::ForgetReference(const TElement& gone) {
    if (owner_ == &gone)
        SetOwnerElement(nullptr);
}

std::unique_ptr<TElement> TConnectorSocketElement::NewOfSameKind() const {
    return std::make_unique<TConnectorSocketElement>(GetDocument());
}

void TConnectorSocketElement::Assign(const TElement& other) {
    const auto* socket = dynamic_cast<const TConnectorSocketElement*>(&other);
    if (!socket || socket == this)
        return;
    TElement::Assign(other);
    SetOwnerElement(socket->owner_);
}

std::unique_ptr<TElement> TConnectorSocketElement::Clone() const {
    std::unique_ptr<TElement> copy = TElement::Clone();
    // Going through the setter makes the owner list the copy as well as the original.
    static_cast<TConnectorSocketElement&>(*copy).SetOwnerElement(owner_);
    return copy;
}

void TConnectorSocketElement::LinkReferences(const TElementLinker& linker) {
    SetOwnerElement(linker.FindByID(ownerID_));
}

void TConnectorSocketElement::SaveTail(io::Stream& stream) const {
    // The ID is refreshed on every save, so it stays current after the owner was changed.
    ownerID_ = owner_ ? owner_->GetID() : -1;
    stream.WriteInt32(ownerID_);
}

void TConnectorSocketElement::LoadTail(io::Stream& stream) {
    ownerID_ = stream.ReadInt32();
    // Only the ID is read here; the owner is found later by LinkReferences.
    owner_ = nullptr;
}

} // namespace zor
