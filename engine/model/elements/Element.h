#pragma once

#include "base/LifeToken.h"
#include "io/Stream.h"
#include "model/elements/ElementName.h"
#include "model/elements/Elements.h"
#include "model/geometry/Geometry.h"
#include "model/math/CADPoints.h"
#include "model/math/CADTypes.h"
#include "model/records/CustomProperties.h"
#include "model/styles/Style.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zor {

class IElementOwner;
class ITextMeasurer;
class TElementLinker;
class TLayer;

// Kind byte of an element; the control publishes the same values.
enum TElementKind : std::uint8_t {
    etGeometry = 0,
    etElement = 1,
    etLabel = 2,
    etKey = 3,
    etConnector = 4,
    etConnectorSocket = 5,
    etGrid = 6,
    etOle = 7,
};
inline constexpr std::uint8_t kLastElementKind = etOle;

// Kinds served by the class TElement itself; the others have classes of their own.
constexpr bool IsPlainElementKind(std::uint8_t kind) {
    return kind == etGeometry || kind == etElement || kind == etKey;
}

// The version every element record is written in.
inline constexpr std::int32_t kElementRecordVersion = 6;
// Labels and children nest at most this deep below a top element, in records
// and in linked groups, so that damaged or hostile data cannot exhaust the stack.
inline constexpr int kMaxElementNesting = 64;

// One object of a drawing. Kinds 0, 1 and 3 use this class; the other kinds
// derive from it, keep their fixed kind and append a tail to the element record.
//
// Ownership: an element owns its geometry, style, properties, labels and the
// children whose Parent it is; the connector list and the document's and
// layers' lists do not own.
class TElement {
public:
    // A plain element of kind 0.
    explicit TElement(IElementOwner* document = nullptr);
    // Frees the children whose Parent this is and all labels.
    virtual ~TElement();
    TElement(const TElement&) = delete;
    TElement& operator=(const TElement&) = delete;

    std::uint8_t GetKind() const { return kind_; }
    // Only between the plain kinds 0, 1 and 3, and only on a plain element;
    // anything else is ignored, so class and kind always agree.
    void SetKind(std::uint8_t kind);

    std::int32_t GetID() const { return id_; }
    // The document's ID index follows.
    void SetID(std::int32_t id);
    const std::string& GetName() const { return name_.Get(); }
    void SetName(const std::string& name);
    std::int32_t GetLoadedVersion() const { return loadedVersion_; }

    IElementOwner* GetDocument() const { return document_; }
    // Also on the labels and children, recursively.
    void SetDocument(IElementOwner* document);
    TLayer* GetLayer() const { return layer_; }
    // Also on the children, recursively.
    void SetLayer(TLayer* layer);
    // The layer index as stored: refreshed when written, resolved by linking.
    std::int32_t GetLayerID() const { return layerID_; }
    TElement* GetParent() const { return parent_; }
    void SetParent(TElement* parent) { parent_ = parent; }
    // The parent's ID as stored: refreshed when written, resolved by linking.
    std::int32_t GetParentID() const { return parentID_; }

    TGeometry* GetGeometry() const { return geometry_.get(); }
    // Frees the old geometry.
    void SetGeometry(std::unique_ptr<TGeometry> geometry);
    // The style as it is drawn and stored.
    const TStyle* GetStyle() const { return style_ ? style_.get() : sharedStyle_.get(); }
    // The style to change: one the element shares with others (as read from
    // a drawing) is copied first, so the change stays the element's own.
    TStyle* GetStyle();
    // Frees the old style and hooks the new one: its changes are pushed into
    // the children when it is a complex style.
    void SetStyle(std::unique_ptr<TStyle> style);
    // Shares a style that no one changes any more, as many elements of an
    // import carry the same one. The copy GetStyle makes before the first
    // change is hooked as SetStyle hooks.
    void SetSharedStyle(std::shared_ptr<const TStyle> style);
    TCustomProperties& GetProperties() { return MadeExtras().properties; }
    const TCustomProperties& GetProperties() const { return Extras().properties; }
    TCADPoints& GetConnectionPoints() { return MadeExtras().connectionPoints; }
    const TCADPoints& GetConnectionPoints() const { return Extras().connectionPoints; }
    // Builds a tree that no document holds yet: the element takes the child
    // (as a member whose Parent it is) or the label. Documents take elements
    // through their door instead.
    TElement& AddChild(std::unique_ptr<TElement> child);
    TElement& AddLabel(std::unique_ptr<TElement> label);
    TElements& GetLabels() { return MadeExtras().labels; }
    const TElements& GetLabels() const { return Extras().labels; }
    TElements& GetChildren() { return MadeExtras().children; }
    const TElements& GetChildren() const { return Extras().children; }
    TElements& GetConnectors() { return MadeExtras().connectors; }
    const TElements& GetConnectors() const { return Extras().connectors; }

    std::uint8_t GetSpare1() const { return spare1_; }
    void SetSpare1(std::uint8_t value) { spare1_ = value; }
    std::uint8_t GetSpare2() const { return spare2_; }
    void SetSpare2(std::uint8_t value) { spare2_ = value; }
    bool GetShowInDetailList() const { return showInDetailList_; }
    // Calls Changed when the value changed.
    void SetShowInDetailList(bool value);
    bool GetCapture() const { return capture_; }
    void SetCapture(bool value) { capture_ = value; }
    bool GetVisible() const { return visible_; }
    void SetVisible(bool value) { visible_ = value; }
    double GetAngle() const { return angle_; }
    // Also on the children, recursively.
    void SetAngle(double angle);
    // The values of the top-most group.
    bool GetLockWidth() const;
    bool GetLockHeight() const;
    void SetLockWidth(bool value) { lockWidth_ = value; }
    void SetLockHeight(bool value) { lockHeight_ = value; }
    std::int16_t GetBConnectorCode() const { return bConnectorCode_; }
    void SetBConnectorCode(std::int16_t code) { bConnectorCode_ = code; }

    // Tells the document, when it holds the element.
    void Changed();
    // The same before a change, so that a partial repaint knows where the
    // element was; a change that does not announce itself repaints all.
    void Changing();
    // Expires when the element is freed.
    std::weak_ptr<TElement> Watch() { return MadeExtras().life.Watch(*this); }

    // With children: their rectangle; else the geometry's extent; else empty.
    TCADRect GetRect() const;
    // Point 0 of a simple geometry, else the centre of GetRect.
    TCADPoint GetCenter() const;
    // Index in the document's element list; -1 without a document.
    int GetDocumentIndex() const;

    // A new empty element of the same class in the same document.
    virtual std::unique_ptr<TElement> NewOfSameKind() const;
    // Copies kind, geometry, style, properties, labels (as clones), Spare1,
    // ShowInDetailList, connection points, children, locks, angle and name;
    // empties the connector list. Kinds that add data extend it.
    virtual void Assign(const TElement& other);
    // A copy without ID, layer, parent and connectors; a shared style stays
    // shared. Kinds that add data extend it.
    virtual std::unique_ptr<TElement> Clone() const;

    // Element record, version 6; refreshes LayerID and ParentID. Parts that
    // cannot be written for a reason of their content are written as their
    // defaults (no geometry, no style, no properties, no labels, a new
    // element's tail); stream failures propagate. Depth: the element records
    // around this one.
    void SaveToStream(io::Stream& stream, int depth = 0) const;
    // Reads an element record of any version 0..6. Damage raises the
    // io::StreamError family (io::DamagedRecordError beyond the nesting
    // limit). Any other exception comes from the kind's tail and leaves the
    // stream at the record's end.
    void LoadFromStream(io::Stream& stream, int depth = 0);

    // Linking after a load: a kind resolves the IDs its tail stored (they come
    // from a file and are checked here) and takes what it needs of the
    // document. Does nothing for plain elements.
    virtual void LinkReferences(const TElementLinker& linker);
    // The element whose label list now holds this one (kept by labels only).
    virtual void SetLabelOwner(TElement* owner);
    virtual TElement* GetLabelOwner() const { return nullptr; }
    // An element this one refers to (a connector's end, a socket's owner) is
    // being freed: the reference goes.
    virtual void ForgetReference(const TElement& gone);
    // Rebuilds what the element shows of its document (the parts-list grid's
    // rows); nothing for other kinds.
    virtual void UpdateRows();
    // Lays out what UpdateRows built for the view that asks (none without a
    // view); texts are measured with the document's text measurer.
    virtual void UpdateLayout(ITextMeasurer* view);

protected:
    // For the kinds: an element whose kind is fixed for its life.
    TElement(IElementOwner* document, std::uint8_t kind);

    // The kind's tail after the element record's fields; nothing for plain
    // elements. A tail that cannot be written for a reason of its content is
    // replaced by the tail of a new element of the kind.
    virtual void SaveTail(io::Stream& stream) const;
    // Reads the tail. Damaged bytes raise the io::StreamError family. A tail
    // may refuse what it read with any other exception, but only after it has
    // read all of its bytes: the element is then left out of its list.
    virtual void LoadTail(io::Stream& stream);

private:
    // The points of a two-port symbol in place; more go to the heap.
    using TConnectionPointArray = TInlineVector<TCADPoint, 2>;

    // What most elements of a drawing leave empty (a shape inside a symbol
    // has no properties, labels, connectors, children or connection
    // points, and is never watched): made when first asked for to change.
    struct TExtras {
        explicit TExtras(IElementOwner* document) : labels(document), connectors(document), children(document) {}

        TCustomProperties properties;
        TElements labels;
        TElements connectors;
        TElements children;
        TConnectionPointArray connectionPointArray;
        // Declared after the array: destroyed first, while the array still exists.
        TCADPoints connectionPoints{connectionPointArray};
        TLifeToken<TElement> life;
    };

    // The element's extras, or a shared empty set for reading.
    const TExtras& Extras() const { return extras_ ? *extras_ : NoExtras(); }
    TExtras& MadeExtras();
    static const TExtras& NoExtras();
    // Whether the extras hold anything a copy takes.
    bool HasCopiedExtras() const;
    void AssignExtras(const TExtras& from);
    // An empty value makes no extras.
    template <class T>
    void StoreExtra(T TExtras::*part, T value);

    void ReadFields(io::Stream& stream, int depth);
    void PushStyleToChildren();
    void AdoptLabel(TElement* label);
    void ForgetConnectors();
    void FreeLabels();
    void SetStyleUnhooked(std::unique_ptr<TStyle> style);

    // Pointers first, then the smaller fields: no padding between them.
    IElementOwner* document_;
    TLayer* layer_ = nullptr;
    TElement* parent_ = nullptr;
    // Its own style, or one it shares and has not changed.
    std::unique_ptr<TStyle> style_;
    std::shared_ptr<const TStyle> sharedStyle_;
    std::unique_ptr<TGeometry> geometry_;
    std::unique_ptr<TExtras> extras_;
    // Apart from the extras: an imported element has a name and nothing else.
    TElementName name_;
    double angle_ = 0;
    mutable std::int32_t layerID_ = -1;
    mutable std::int32_t parentID_ = -1;
    std::int32_t id_ = -1;
    std::int16_t bConnectorCode_ = 0;
    // 0..kElementRecordVersion: a byte, so that the small fields fill one word less.
    std::uint8_t loadedVersion_ = 0;
    std::uint8_t kind_;
    std::uint8_t spare1_ = 1;
    std::uint8_t spare2_ = 1;
    bool showInDetailList_;
    bool capture_ = true;
    bool visible_ = true;
    bool lockWidth_ = false;
    bool lockHeight_ = false;
    // The shared style is hooked once it is copied: it stands for one set by SetStyle.
    bool hookSharedStyle_ = false;
    // Kept by its document's element index and checked there before use,
    // so that a drawing's elements need no maps keyed by address: its
    // entry's place plus one, and its place in the list last asked about
    // (its layer's mostly). They fill the allocation's padding.
    friend class TElementIndex;
    mutable std::uint32_t indexSlot_ = 0;
    mutable std::int32_t listPlace_ = -1;
};

// Whether a parts list could take a row from the element: symbols and
// sockets anywhere, plain shapes and connectors only outside groups.
inline bool CanBePart(const TElement& element) {
    switch (element.GetKind()) {
    case etElement:
    case etConnectorSocket: return true;
    case etGeometry:
    case etConnector: return !element.GetParent();
    default: return false;
    }
}

} // namespace zor
