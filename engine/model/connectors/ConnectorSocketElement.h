#pragma once

#include "model/elements/Element.h"

#include <cstdint>
#include <memory>

namespace zor {

// A connection point placed on another element, its owner. The owner is a
// reference: it lists the socket among its Connectors and does not own it.
// The setter keeps that list in step, so whichever of the two is freed first,
// the other is left with no reference.
class TConnectorSocketElement : public TElement {
public:
    // A point geometry without a point yet (the creator places it), a line
    // style, one connection point at the origin, no owner.
    explicit TConnectorSocketElement(IElementOwner* document = nullptr);
    ~TConnectorSocketElement() override;

    // The owner's ID as stored: refreshed when written, resolved by linking;
    // -1 for none.
    std::int32_t GetOwnerID() const { return ownerID_; }
    TElement* GetOwnerElement() const { return owner_; }
    void SetOwnerElement(TElement* owner);

    std::unique_ptr<TElement> NewOfSameKind() const override;
    // The base copy and the other socket's owner; anything but a socket is
    // ignored.
    void Assign(const TElement& other) override;
    // With the same owner.
    std::unique_ptr<TElement> Clone() const override;
    // The list's element with the stored ID becomes the owner and lists the
    // socket among its Connectors.
    void LinkReferences(const TElementLinker& linker) override;
    void ForgetReference(const TElement& gone) override;

protected:
    // OwnerID.
    void SaveTail(io::Stream& stream) const override;
    void LoadTail(io::Stream& stream) override;

private:
    mutable std::int32_t ownerID_ = -1;
    TElement* owner_ = nullptr;
};

} // namespace zor
