/*
 * Holds a document's layers as unowned pointers: keeps each layer's document in step, lists a
 * layer at most once, checks indexes, and writes and reads the list. Reading builds every layer
 * under unique_ptr ownership, so a failure part way frees the layers already read, and the list is
 * swapped only after all of them succeeded.
 */
#include "model/document/Layers.h"

#include "model/document/Layer.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

namespace zor {

void TLayers::SetDocument(TCADViewData* document) {
    document_ = document;
    for (TLayer* layer : items_)
        layer->SetDocument(document);
}

int TLayers::Add(TLayer* layer) {
    // Listed once, so the document frees it once.
    if (const int index = IndexOf(layer); index >= 0)
        return index;
    items_.push_back(layer);
    return Count() - 1;
}

TLayer* TLayers::GetItem(int index) const {
    if (index < 0 || index >= Count())
        throw std::out_of_range("Layer index " + std::to_string(index) + " out of range");
    return items_[static_cast<std::size_t>(index)];
}

int TLayers::IndexOf(const TLayer* layer) const {
    const auto found = std::find(items_.begin(), items_.end(), layer);
    return found == items_.end() ? -1 : static_cast<int>(found - items_.begin());
}

void TLayers::SaveToStream(io::Stream& stream) const {
    stream.WriteInt32(io::StoredCount(items_.size()));
    for (const TLayer* layer : items_)
        layer->SaveToStream(stream);
}

void TLayers::LoadFromStream(io::Stream& stream) {
    const std::int32_t count = stream.ReadInt32();
    // Checks the count against the bytes left, at kMinLayerRecordSize per layer, before anything
    // is reserved for it.
    stream.RequireAvailable(count, kMinLayerRecordSize, "layer count");
    std::vector<std::unique_ptr<TLayer>> read;
    read.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        read.push_back(std::make_unique<TLayer>(document_));
        read.back()->LoadFromStream(stream);
    }
    std::vector<TLayer*> layers;
    layers.reserve(read.size());
    for (auto& layer : read)
        layers.push_back(layer.release());
    // The old pointers end up in the local vector and are dropped without being freed.
    items_.swap(layers);
}

} // namespace zor
