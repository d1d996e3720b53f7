/*
 * Moves an element between layers by index. The constructor fixes the old layer and checks the new
 * one. Execute records the element's place in the old layer's list and in the document's list,
 * then removes it and appends it to the new layer. Undo reverses this and also moves the element
 * back in the document's list. Layers are looked up by index each time, so a missing layer throws.
 */
#include "editing/commands/MoveElementToLayerCommand.h"

#include "model/document/CADViewData.h"
#include "model/document/Layer.h"

#include <stdexcept>

namespace zor {

namespace {

TLayer& LayerAt(IEditContext& context, int index) {
    const TLayers& layers = context.Document().GetLayers();
    if (index < 0 || index >= layers.Count())
        throw std::invalid_argument("The drawing has no layer " + std::to_string(index));
    return *layers.GetItem(index);
}

int CurrentLayer(IEditContext& context, const TElement& element) {
    const int index = element.GetLayer() ? context.Document().GetLayers().IndexOf(element.GetLayer()) : -1;
    if (index < 0)
        throw std::invalid_argument("The element is on no layer");
    return index;
}

} // namespace

TMoveElementToLayerCommand::TMoveElementToLayerCommand(IEditContext& context, TElement& element, int newLayer)
    : context_(context), element_(element), newLayer_(newLayer), oldLayer_(CurrentLayer(context, element)) {
    LayerAt(context, newLayer);
}

void TMoveElementToLayerCommand::Execute() {
    TLayer& from = LayerAt(context_, oldLayer_);
    // Read on each Execute, so a redo records the place the element has at that time.
    oldPlace_ = from.GetElements().IndexOf(&element_);
    oldListed_ = context_.Document().GetElements().IndexOf(&element_);
    element_.Changing();
    from.RemoveElement(&element_);
    LayerAt(context_, newLayer_).AddElement(&element_);
    element_.Changed();
}

void TMoveElementToLayerCommand::Undo() {
    element_.Changing();
    LayerAt(context_, newLayer_).RemoveElement(&element_);
    LayerAt(context_, oldLayer_).InsertElement(oldPlace_, &element_);
    // A paint since has put the drawing's list in its layers' order, the
    // element after the new layer's: it goes back to its place there, which
    // the file keeps.
    TElements& listed = context_.Document().GetElements();
    // The move is skipped when the element is not listed or the recorded place is past the end of
    // the list.
    if (const int at = listed.IndexOf(&element_); at >= 0 && oldListed_ >= 0 && oldListed_ < listed.Count())
        listed.Move(at, oldListed_);
    element_.Changed();
}

} // namespace zor
