/*
 * Keeps a layer's document link in step with its element list, lists and unlists elements while
 * setting their layer, and writes and reads the layer record. Reading gathers every field into
 * locals and assigns them only at the end, so an exception from the stream leaves the layer
 * unchanged.
 */
#include "model/document/Layer.h"

#include "model/document/CADViewData.h"
#include "model/elements/Element.h"
#include "model/records/StreamUtils.h"
#include "model/styles/StyleFactory.h"

namespace zor {

TLayer::TLayer(TCADViewData* document)
    : document_(document), defaultStyle_(std::make_unique<TComplexStyle>()), elements_(document) {}

void TLayer::SetDocument(TCADViewData* document) {
    document_ = document;
    elements_.SetDocument(document);
}

int TLayer::GetID() const {
    // Found by searching the document's list on each call, so it never goes stale.
    return document_ ? document_->GetLayers().IndexOf(this) : -1;
}

void TLayer::AddElement(TElement* element) {
    element->SetLayer(this);
    elements_.Add(element);
}

void TLayer::InsertElement(int index, TElement* element) {
    element->SetLayer(this);
    // The Contains check keeps an element from being listed twice; its layer is set either way.
    if (!elements_.Contains(element))
        elements_.Insert(index, element);
}

void TLayer::RemoveElement(TElement* element) {
    elements_.Remove(element);
    element->SetLayer(nullptr);
}

void TLayer::SaveToStream(io::Stream& stream) const {
    WriteStreamString(name_, stream);
    stream.WriteBool(capture_);
    stream.WriteBool(visible_);
    stream.WriteBool(printed_);
    stream.WriteBool(useDefaultStyle_);
    StyleFactory().WriteStyle(*defaultStyle_, stream);
}

void TLayer::LoadFromStream(io::Stream& stream) {
    std::string name = ReadStreamString(stream);
    const bool capture = stream.ReadBool();
    const bool visible = stream.ReadBool();
    const bool printed = stream.ReadBool();
    const bool useDefaultStyle = stream.ReadBool();
    std::unique_ptr<TStyle> style = StyleFactory().ReadStyle(stream);

    // When the style is complex, both pointers own the same object; releasing style then leaves
    // complex as its only owner, so it is not freed twice.
    std::unique_ptr<TComplexStyle> complex(dynamic_cast<TComplexStyle*>(style.get()));
    if (complex) {
        (void)style.release();
    } else {
        // Painting and the dialogs take a layer's style as a complex style.
        complex = std::make_unique<TComplexStyle>();
        complex->GetLineProperties().Assign(style->GetLineProperties());
    }
    name_ = std::move(name);
    capture_ = capture;
    visible_ = visible;
    printed_ = printed;
    useDefaultStyle_ = useDefaultStyle;
    defaultStyle_ = std::move(complex);
}

} // namespace zor
