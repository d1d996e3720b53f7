/*
 * Implements a label element whose caption lives in its text geometry, while the label name is a
 * plain field. The caption is read and written through a dynamic_cast of the element's geometry.
 * Assign, Clone and the record tail each carry labelName_ alongside the base element's state.
 */
#include "model/elements/LabelElement.h"

#include "model/geometry/TextGeometry.h"
#include "model/records/StreamUtils.h"

#include <stdexcept>

namespace zor {

TLabelElement::TLabelElement(IElementOwner* document) : TElement(document, etLabel) {}

std::string TLabelElement::GetLabelCaption() const {
    const auto* text = dynamic_cast<const TTextGeometry*>(GetGeometry());
    // Any other geometry, or none, gives an empty caption rather than an error.
    return text ? text->GetText() : std::string();
}

void TLabelElement::SetLabelCaption(const std::string& caption) {
    auto* text = dynamic_cast<TTextGeometry*>(GetGeometry());
    if (!text)
        throw std::logic_error("A label without a text geometry has no caption");
    text->SetText(caption);
}

std::unique_ptr<TElement> TLabelElement::NewOfSameKind() const {
    return std::make_unique<TLabelElement>(GetDocument());
}

void TLabelElement::Assign(const TElement& other) {
    TElement::Assign(other);
    if (const auto* label = dynamic_cast<const TLabelElement*>(&other))
        labelName_ = label->labelName_;
}

std::unique_ptr<TElement> TLabelElement::Clone() const {
    std::unique_ptr<TElement> copy = TElement::Clone();
    // The cast relies on the base Clone returning a TLabelElement.
    static_cast<TLabelElement&>(*copy).labelName_ = labelName_;
    return copy;
}

void TLabelElement::SaveTail(io::Stream& stream) const {
    WriteStreamString(labelName_, stream);
    // The caption is written even when it is empty, so LoadTail always finds two strings.
    WriteStreamString(GetLabelCaption(), stream);
}

void TLabelElement::LoadTail(io::Stream& stream) {
    ReadStreamString(labelName_, stream);
    // The caption is read even when it cannot be kept, so the stream stays positioned at whatever
    // follows this record.
    const std::string caption = ReadStreamString(stream);
    if (auto* text = dynamic_cast<TTextGeometry*>(GetGeometry()))
        text->SetText(caption);
}

} // namespace zor
