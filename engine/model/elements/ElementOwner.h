#pragma once

#include <cstdint>

namespace zor {

class IDocumentEditService;
class ITextMeasurer;
class TElement;
class TElements;
class TLayer;
class TStylePool;

// What an element asks of the document that holds it. The document
// implements it; the element layer knows no more of the document than this.
class IElementOwner {
public:
    virtual ~IElementOwner() = default;

    // Every element the owner lists, in drawing order.
    virtual const TElements& GetElements() const = 0;
    // From TElement::Changing, before a change: a notice when the owner holds the element.
    virtual void ElementChanging(TElement& element) = 0;
    // From TElement::Changed: a notice when the owner holds the element.
    virtual void ElementChanged(TElement& element) = 0;
    // From TElement::SetID: keeps the owner's ID index exact.
    virtual void ElementIDChanged(TElement& element, std::int32_t oldID) = 0;
    // The layer's index in the owner's layer list; -1 for a layer it lacks.
    virtual int GetLayerIndex(const TLayer* layer) const = 0;
    // While a drawing is read: the styles its elements share; none otherwise.
    virtual TStylePool* GetStylePool() const = 0;
    // What layouts measure texts with.
    virtual ITextMeasurer& GetTextMeasurer() const = 0;
    // The edit service attached to the owner; none without one.
    virtual IDocumentEditService* GetEditService() const = 0;
};

} // namespace zor
