#pragma once

#include "model/elements/Element.h"

#include <memory>
#include <string>

namespace zor {

// A text shown on behalf of another element, its owner: normally the value of
// the owner's custom property named LabelName. The caption is the text of the
// label's geometry, a TTextGeometry.
class TLabelElement : public TElement {
public:
    explicit TLabelElement(IElementOwner* document = nullptr);

    const std::string& GetLabelName() const { return labelName_; }
    void SetLabelName(const std::string& name) { labelName_ = name; }
    // Empty when the geometry is not a text geometry.
    std::string GetLabelCaption() const;
    // Throws std::logic_error when the geometry is not a text geometry.
    void SetLabelCaption(const std::string& caption);

    // The element whose label list holds this one; none for a label on its own.
    TElement* GetOwner() const { return owner_; }
    void SetLabelOwner(TElement* owner) override { owner_ = owner; }
    TElement* GetLabelOwner() const override { return owner_; }

    std::unique_ptr<TElement> NewOfSameKind() const override;
    // The base copy, and the name of another label. The owner stays.
    void Assign(const TElement& other) override;
    // Keeps the name; the copy's owner is the element that adopts it.
    std::unique_ptr<TElement> Clone() const override;

protected:
    // LabelName, then the caption.
    void SaveTail(io::Stream& stream) const override;
    // A caption without a text geometry to hold it is dropped.
    void LoadTail(io::Stream& stream) override;

private:
    std::string labelName_;
    TElement* owner_ = nullptr;
};

} // namespace zor
