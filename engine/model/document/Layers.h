#pragma once

#include "io/Stream.h"

#include <vector>

namespace zor {

class TCADViewData;
class TLayer;

// The layer list of a document. It does not free its layers: the document does.
class TLayers {
public:
    explicit TLayers(TCADViewData* document = nullptr) : document_(document) {}
    TLayers(const TLayers&) = delete;
    TLayers& operator=(const TLayers&) = delete;

    TCADViewData* GetDocument() const { return document_; }
    // The list's document and every layer's.
    void SetDocument(TCADViewData* document);

    // A layer already listed keeps its place.
    int Add(TLayer* layer);
    int Count() const { return static_cast<int>(items_.size()); }
    // std::out_of_range outside 0..Count-1.
    TLayer* GetItem(int index) const;
    int IndexOf(const TLayer* layer) const;
    // Without freeing.
    void Clear() { items_.clear(); }
    const std::vector<TLayer*>& Items() const { return items_; }
    // Exchanges the layers of two lists; the documents stay.
    void Swap(TLayers& other) { items_.swap(other.items_); }

    // int32 count, then each layer record.
    void SaveToStream(io::Stream& stream) const;
    // Replaces the list by new layers of the list's document, once all were
    // read; the new layers belong to the caller, the old ones are not freed.
    // Damage raises the io::StreamError family and leaves the list as it was.
    void LoadFromStream(io::Stream& stream);

private:
    TCADViewData* document_;
    std::vector<TLayer*> items_;
};

} // namespace zor
