#pragma once

#include "base/LifeToken.h"
#include "io/Stream.h"
#include "model/elements/Elements.h"
#include "model/math/CADTypes.h"
#include "model/styles/ComplexStyle.h"

#include <memory>
#include <string>

namespace zor {

class TCADViewData;
class TElement;

// One layer of a document: its flags, its default style and the elements on it.
class TLayer {
public:
    explicit TLayer(TCADViewData* document = nullptr);
    virtual ~TLayer() = default;
    TLayer(const TLayer&) = delete;
    TLayer& operator=(const TLayer&) = delete;

    TCADViewData* GetDocument() const { return document_; }
    // Also the document of the layer's element list.
    void SetDocument(TCADViewData* document);

    const std::string& GetName() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }
    // Its elements can be hit and snapped.
    bool GetCapture() const { return capture_; }
    void SetCapture(bool value) { capture_ = value; }
    // Its elements are drawn and count for the document's extent.
    bool GetVisible() const { return visible_; }
    void SetVisible(bool value) { visible_ = value; }
    // Its elements are drawn when printing and exporting.
    bool GetPrinted() const { return printed_; }
    void SetPrinted(bool value) { printed_ = value; }
    // DefaultStyle overrides the elements' styles when drawing.
    bool GetUseDefaultStyle() const { return useDefaultStyle_; }
    void SetUseDefaultStyle(bool value) { useDefaultStyle_ = value; }
    TComplexStyle& GetDefaultStyle() { return *defaultStyle_; }
    const TComplexStyle& GetDefaultStyle() const { return *defaultStyle_; }
    // The elements on the layer; not owned.
    TElements& GetElements() { return elements_; }
    const TElements& GetElements() const { return elements_; }

    virtual bool IsEmpty() const { return elements_.Count() == 0; }
    // Expires when the layer is freed.
    std::weak_ptr<TLayer> Watch() { return life_.Watch(*this); }
    // Index in the document's layer list; -1 without a document.
    int GetID() const;
    // Sets the element's layer (and its children's) and lists it here.
    void AddElement(TElement* element);
    // The same at a place in the list; an index outside 0..Count appends. An
    // element listed already keeps its place.
    void InsertElement(int index, TElement* element);
    // Unlists the element and clears its layer (and its children's).
    void RemoveElement(TElement* element);
    TCADRect GetRect() const { return elements_.GetRect(); }

    // Layer record: name, the four flags, the default style in factory form.
    void SaveToStream(io::Stream& stream) const;
    // The style read replaces DefaultStyle; a style of another kind gives a
    // complex style with its line settings. Damage raises the io::StreamError
    // family and changes nothing.
    void LoadFromStream(io::Stream& stream);

private:
    TCADViewData* document_;
    std::string name_;
    bool capture_ = false;
    bool visible_ = false;
    bool printed_ = false;
    bool useDefaultStyle_ = false;
    std::unique_ptr<TComplexStyle> defaultStyle_;
    TElements elements_;
    TLifeToken<TLayer> life_;
};

// The fewest bytes a layer record can have: an empty name, the flags, a style
// kind byte and the shortest line properties record.
inline constexpr std::int64_t kMinLayerRecordSize = 4 + 4 + 1 + 13;

} // namespace zor
