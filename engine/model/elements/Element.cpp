/*
 * Implements the element: kind checks, ownership of children and labels, styles shared until first
 * changed, copying, and the element record. Rarely used data lives in an extras block that is made
 * on demand: readers go through Extras, which falls back to a shared empty block, and writers go
 * through MadeExtras. Saving writes each optional part through WriteOrDefault, so a part that
 * cannot be written becomes its default. Loading reads the fields, then the kind's tail, and turns
 * unexpected errors from the fields into damage errors.
 */
#include "model/elements/Element.h"

#include "com/Guid.h"
#include "model/elements/ElementOwner.h"
#include "model/elements/ElementRange.h"
#include "model/geometry/GeometryFactory.h"
#include "model/geometry/SimpleGeometry.h"
#include "model/records/RecordGuids.h"
#include "model/records/RecordWriting.h"
#include "model/records/StreamUtils.h"
#include "model/styles/ComplexStyle.h"
#include "model/styles/StyleFactory.h"
#include "model/styles/StylePool.h"

#include <algorithm>
#include <string>
#include <vector>

namespace zor {

namespace {

bool ShowsInDetailListOnCreation(std::uint8_t kind) {
    // Geometry, connector and socket kinds start outside the detail list; every other kind starts
    // in it.
    return kind != etGeometry && kind != etConnector && kind != etConnectorSocket;
}

// Each listed element once, so that a list holding one twice frees it once.
std::vector<TElement*> Distinct(const TElements& list) {
    std::vector<TElement*> items = list.Items();
    // Sorting puts equal pointers side by side so that unique can drop the repeats.
    std::sort(items.begin(), items.end());
    items.erase(std::unique(items.begin(), items.end()), items.end());
    return items;
}

void WriteEmptyElementList(io::Stream& stream) {
    // The record of an empty list, so a reader still finds a valid label list with zero items.
    TElements().SaveToStream(stream);
}

} // namespace

TElement::TElement(IElementOwner* document) : TElement(document, etGeometry) {}

TElement::TElement(IElementOwner* document, std::uint8_t kind)
    : document_(document), kind_(kind), showInDetailList_(ShowsInDetailListOnCreation(kind)) {}

TElement::~TElement() {
    // Without extras there are no children, labels or connectors to release.
    if (!extras_)
        return;
    ForgetConnectors();
    for (TElement* child : Distinct(extras_->children))
        if (child->parent_ == this)
            delete child;
    extras_->children.Clear();
    FreeLabels();
}

TElement::TExtras& TElement::MadeExtras() {
    if (!extras_)
        extras_ = std::make_unique<TExtras>(document_);
    return *extras_;
}

// Never freed, so that elements freed during exit can still read it.
const TElement::TExtras& TElement::NoExtras() {
    static const TExtras& none = *new TExtras(nullptr);
    return none;
}

bool TElement::HasCopiedExtras() const {
    if (!extras_)
        return false;
    const TExtras& extras = *extras_;
    // Connectors and the life token are not counted, because a copy takes neither.
    return extras.properties.GetCount() > 0 || extras.labels.Count() > 0 ||
           extras.children.Count() > 0 || !extras.connectionPointArray.empty();
}

template <class T>
void TElement::StoreExtra(T TExtras::*part, T value) {
    // Existing extras always take the value, so an empty value can clear a stored one; without
    // extras, an empty value makes nothing.
    if (extras_ || !value.empty())
        MadeExtras().*part = std::move(value);
}

void TElement::SetName(const std::string& name) {
    name_ = TElementName(name);
}

// Connectors and sockets that refer to this element lose the reference, so
// none points at freed memory.
void TElement::ForgetConnectors() {
    if (!extras_)
        return;
    // The list is copied and cleared before the connectors are called, so one that reaches back
    // into it during ForgetReference finds it empty.
    const std::vector<TElement*> connectors = extras_->connectors.Items();
    extras_->connectors.Clear();
    for (TElement* connector : connectors)
        connector->ForgetReference(*this);
}

void TElement::ForgetReference(const TElement&) {}

void TElement::SetID(std::int32_t id) {
    const std::int32_t old = id_;
    id_ = id;
    // The document gets the old ID so it can move its index entry; setting the same ID sends
    // nothing.
    if (document_ && old != id)
        document_->ElementIDChanged(*this, old);
}

TElement& TElement::AddChild(std::unique_ptr<TElement> child) {
    TElement& added = *child;
    added.SetParent(this);
    MadeExtras().children.Add(child.release());
    return added;
}

TElement& TElement::AddLabel(std::unique_ptr<TElement> label) {
    TElement& added = *label;
    AdoptLabel(label.release());
    return added;
}

void TElement::SetKind(std::uint8_t kind) {
    // Example: 0 to 3 is taken, while 0 to 6, or 1 on a grid element, is ignored.
    if (IsPlainElementKind(kind_) && IsPlainElementKind(kind))
        kind_ = kind;
}

void TElement::SetDocument(IElementOwner* document) {
    document_ = document;
    if (!extras_)
        return;
    extras_->labels.SetDocument(document);
    extras_->children.SetDocument(document);
}

void TElement::SetLayer(TLayer* layer) {
    layer_ = layer;
    // Extras(), not MadeExtras(): an element without children makes no extras here.
    for (TElement* child : Extras().children.Items())
        child->SetLayer(layer);
}

void TElement::SetGeometry(std::unique_ptr<TGeometry> geometry) {
    geometry_ = std::move(geometry);
}

TStyle* TElement::GetStyle() {
    // The first mutable access clones the shared style, so the other elements sharing it see no
    // change.
    if (!style_ && sharedStyle_) {
        std::unique_ptr<TStyle> own = sharedStyle_->Clone();
        // The clone is hooked only when the share came from SetSharedStyle; a share read from a
        // pool stays unhooked.
        if (hookSharedStyle_)
            SetStyle(std::move(own));
        else
            SetStyleUnhooked(std::move(own));
    }
    return style_.get();
}

void TElement::SetSharedStyle(std::shared_ptr<const TStyle> style) {
    // The own style is dropped so that the const GetStyle returns the shared one.
    style_.reset();
    sharedStyle_ = std::move(style);
    hookSharedStyle_ = true;
}

void TElement::SetStyle(std::unique_ptr<TStyle> style) {
    // Without this check, the move below would free the very style it is being handed.
    if (style.get() == style_.get()) {
        // The caller handed over the style this element already owns.
        (void)style.release();
        return;
    }
    style_ = std::move(style);
    sharedStyle_.reset();
    if (style_)
        style_->OnChange = [this](TStyleProperties*) { PushStyleToChildren(); };
}

// Styles made by reading a record or by Assign are not hooked: their changes
// reach no child.
void TElement::SetStyleUnhooked(std::unique_ptr<TStyle> style) {
    style_ = std::move(style);
    sharedStyle_.reset();
}

void TElement::PushStyleToChildren() {
    // Only a complex style is pushed; other styles change this element alone.
    const auto* complex = dynamic_cast<const TComplexStyle*>(style_.get());
    if (!complex)
        return;
    for (TElement* child : Extras().children.Items())
        complex->AssignTo(child->GetStyle());
}

void TElement::SetShowInDetailList(bool value) {
    if (showInDetailList_ == value)
        return;
    showInDetailList_ = value;
    Changed();
}

void TElement::SetAngle(double angle) {
    angle_ = angle;
    for (TElement* child : Extras().children.Items())
        child->SetAngle(angle);
}

bool TElement::GetLockWidth() const {
    const TElement* top = this;
    // Walks to the top of the parent chain; an element without a parent answers with its own flag.
    while (top->parent_)
        top = top->parent_;
    return top->lockWidth_;
}

bool TElement::GetLockHeight() const {
    const TElement* top = this;
    while (top->parent_)
        top = top->parent_;
    return top->lockHeight_;
}

void TElement::Changed() {
    if (document_)
        document_->ElementChanged(*this);
}

void TElement::Changing() {
    if (document_)
        document_->ElementChanging(*this);
}

TCADRect TElement::GetRect() const {
    // A group's rectangle comes from its children; its own geometry is then ignored.
    if (const TElements& children = Extras().children; children.Count() > 0)
        return children.GetRect();
    if (geometry_) {
        TElementRange range;
        geometry_->Accept(range);
        return range.GetRange();
    }
    return {};
}

TCADPoint TElement::GetCenter() const {
    if (const auto* simple = dynamic_cast<const TSimpleGeometry*>(geometry_.get()))
        return simple->GetFirstPoint();
    return CADRectCenter(GetRect());
}

int TElement::GetDocumentIndex() const {
    return document_ ? document_->GetElements().IndexOf(this) : -1;
}

std::unique_ptr<TElement> TElement::NewOfSameKind() const {
    // Plain elements make a TElement; the kinds override this, and Clone and the tail fallback in
    // SaveToStream depend on it.
    return std::make_unique<TElement>(document_);
}

void TElement::AdoptLabel(TElement* label) {
    MadeExtras().labels.Add(label);
    // A label gets this element as its parent, plus the owner link that label kinds keep.
    label->SetParent(this);
    label->SetLabelOwner(this);
}

void TElement::FreeLabels() {
    if (!extras_)
        return;
    // Every label is owned whatever its parent, so each distinct one is freed.
    for (TElement* label : Distinct(extras_->labels))
        delete label;
    extras_->labels.Clear();
}

void TElement::Assign(const TElement& other) {
    // Assigning to itself would free the labels it is copying from.
    if (&other == this)
        return;
    SetKind(other.kind_);
    if (other.geometry_) {
        if (!geometry_)
            geometry_ = GeometryFactory().CreateGeometry(other.geometry_->GeometryType());
        geometry_->Assign(*other.geometry_);
    }
    if (const TStyle* source = other.GetStyle()) {
        // This calls the non-const GetStyle, so a shared style is cloned before anything is
        // assigned into it.
        if (!GetStyle())
            SetStyleUnhooked(StyleFactory().CreateStyle(source->StyleType()));
        style_->Assign(*source);
    }
    spare1_ = other.spare1_;
    showInDetailList_ = other.showInDetailList_;
    // Extras are made only when there is something to copy, or something of this element's own to
    // overwrite.
    if (extras_ || other.HasCopiedExtras())
        AssignExtras(other.Extras());
    name_ = other.name_;
    // The source's effective locks, taken from its top group, become this element's own flags.
    lockWidth_ = other.GetLockWidth();
    lockHeight_ = other.GetLockHeight();
    angle_ = other.angle_;
}

void TElement::AssignExtras(const TExtras& from) {
    TExtras& to = MadeExtras();
    to.properties.Assign(from.properties);

    // Old labels are freed and the source's labels cloned, so the two elements never share a
    // label.
    FreeLabels();
    for (const TElement* label : from.labels.Items())
        AdoptLabel(label->Clone().release());

    to.connectionPoints.Assign(from.connectionPoints);
    // Connectors that refer to this element drop the reference, and the list empties.
    ForgetConnectors();

    TElements& children = to.children;
    // Same count: children are assigned pairwise by index and keep their own objects.
    if (children.Count() == from.children.Count()) {
        for (int i = 0; i < children.Count(); ++i) {
            TElement* child = children.GetItem(i);
            child->Assign(*from.children.GetItem(i));
            child->SetParent(this);
        }
    } else if (children.Count() == 0) {
        children.Reserve(static_cast<std::size_t>(from.children.Count()));
        for (const TElement* child : from.children.Items()) {
            TElement* copy = child->Clone().release();
            copy->SetParent(this);
            children.Add(copy);
        }
    }
}

std::unique_ptr<TElement> TElement::Clone() const {
    std::unique_ptr<TElement> copy = NewOfSameKind();
    // NewOfSameKind may already have fixed the kind; SetKind only changes a plain kind.
    copy->SetKind(kind_);
    if (geometry_)
        copy->SetGeometry(geometry_->Clone());
    // A style that is still shared stays shared by the copy; neither side clones it until it
    // changes.
    if (!style_ && sharedStyle_)
        copy->SetSharedStyle(sharedStyle_);
    else if (style_)
        copy->SetStyle(style_->Clone());
    copy->SetSpare1(spare1_);
    copy->SetShowInDetailList(showInDetailList_);
    // Extras are copied only when they hold something, so an empty original makes no extras in the
    // copy.
    if (HasCopiedExtras())
        copy->AssignExtras(*extras_);
    copy->name_ = name_;
    copy->lockWidth_ = lockWidth_;
    copy->lockHeight_ = lockHeight_;
    copy->SetAngle(angle_);
    return copy;
}

void TElement::SaveToStream(io::Stream& stream, int depth) const {
    // The stored IDs are refreshed from the live links before writing; they are mutable so this
    // const method can do it.
    layerID_ = document_ && layer_ ? document_->GetLayerIndex(layer_) : -1;
    parentID_ = parent_ ? parent_->id_ : -1;

    // GUID, version, ID and kind head the record; the reader treats the GUID as optional.
    stream.WriteValues(ElementGuid, kElementRecordVersion, id_, kind_);
    WriteOrDefault(
        stream,
        [&](io::Stream& part) {
            part.WriteBool(geometry_ != nullptr);
            if (geometry_)
                GeometryFactory().WriteGeometry(*geometry_, part);
        },
        [](io::Stream& part) { part.WriteBool(false); });
    WriteOrDefault(
        stream,
        [&](io::Stream& part) {
            const TStyle* style = GetStyle();
            part.WriteBool(style != nullptr);
            if (style)
                StyleFactory().WriteStyle(*style, part);
        },
        [](io::Stream& part) { part.WriteBool(false); });
    WriteOrDefault(
        stream, [&](io::Stream& part) { Extras().properties.SaveToStream(part); },
        [](io::Stream& part) { TCustomProperties().SaveToStream(part); });
    // Example: at depth 63 the labels are written at depth 64, which is allowed; at depth 64 they
    // would be at 65, beyond kMaxElementNesting.
    if (depth + 1 > kMaxElementNesting) {
        // Labels this deep could not be read back.
        WriteEmptyElementList(stream);
    } else {
        WriteOrDefault(
            stream, [&](io::Stream& part) { Extras().labels.SaveToStream(part, depth + 1); }, WriteEmptyElementList);
    }
    // These fields follow the order in which ReadFields reads them; a change on one side needs the
    // same change on the other.
    stream.WriteValues(spare1_, io::StoredBool(showInDetailList_));
    WritePointArray(Extras().connectionPointArray, stream);
    stream.WriteValues(layerID_, io::StoredBool(capture_), io::StoredBool(visible_), spare2_, parentID_,
                       io::StoredBool(lockWidth_), io::StoredBool(lockHeight_), angle_);
    WriteStreamString(name_.Get(), stream);
    WriteOrDefault(
        stream, [&](io::Stream& part) { SaveTail(part); }, [&](io::Stream& part) { NewOfSameKind()->SaveTail(part); });
}

void TElement::LoadFromStream(io::Stream& stream, int depth) {
    // Checked before any byte is read, so deep nesting stops before recursing further.
    if (depth > kMaxElementNesting)
        throw io::DamagedRecordError("Damaged element record: elements nested deeper than " +
                                     std::to_string(kMaxElementNesting));
    try {
        ReadFields(stream, depth);
    } catch (const io::StreamError&) {
        // Stream errors and allocation failures pass through unchanged; any other exception from
        // the fields becomes a damage error.
        throw;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        // Where the reading stopped is unknown: the rest cannot be trusted.
        throw io::DamagedRecordError(std::string("Damaged element record: ") + e.what());
    }
    // The tail is read outside the try, so its own exceptions reach the caller as they are.
    LoadTail(stream);
}

void TElement::ReadFields(io::Stream& stream, int depth) {
    std::int32_t version = 0;
    // A record without the GUID is version 0 and has no version field.
    if (com::ReadOptionalGuid(stream, ElementGuid)) {
        version = stream.ReadInt32();
        // Example: version 7 or -1 is rejected; versions 0 through 6 are read.
        if (version < 0 || version > kElementRecordVersion)
            throw io::DamagedRecordError("Damaged element record: version " + std::to_string(version));
    }
    loadedVersion_ = static_cast<std::uint8_t>(version);
    // IDs are stored from version 6 on; older records leave the current ID as it is.
    if (version > 5)
        id_ = stream.ReadInt32();
    // SetKind ignores a kind byte that belongs to another class, so the class decides the kind.
    SetKind(stream.ReadUInt8());

    geometry_.reset();
    if (stream.ReadUInt8() != 0)
        geometry_ = GeometryFactory().ReadGeometry(stream, {version, 0});
    style_.reset();
    sharedStyle_.reset();
    hookSharedStyle_ = false;
    if (stream.ReadUInt8() != 0) {
        // With a document pool, the style becomes a shared one from the pool; without one, it is
        // the element's own and unhooked.
        if (TStylePool* pool = document_ ? document_->GetStylePool() : nullptr)
            sharedStyle_ = pool->Read(stream);
        else
            SetStyleUnhooked(StyleFactory().ReadStyle(stream));
    }
    TCustomProperties properties;
    properties.LoadFromStream(stream);
    // Properties are read into a local, so an element without any makes no extras.
    if (extras_ || properties.GetCount() > 0)
        MadeExtras().properties = std::move(properties);

    FreeLabels();
    // Labels are read into a local list and swapped in only when there are some.
    TElements labels(document_);
    labels.LoadFromStream(stream, depth + 1);
    if (labels.Count() > 0) {
        MadeExtras().labels.Swap(labels);
        for (TElement* label : extras_->labels.Items()) {
            label->SetParent(this);
            label->SetLabelOwner(this);
        }
    }

    spare1_ = stream.ReadUInt8();
    // Version 0 records have no detail-list flag and no connection points, so those fields keep
    // their current values.
    if (version > 0) {
        showInDetailList_ = stream.ReadBool();
        TConnectionPointArray points;
        ReadPointArray(points, stream);
        StoreExtra(&TExtras::connectionPointArray, std::move(points));
    }
    layerID_ = stream.ReadInt32();
    capture_ = stream.ReadBool();
    visible_ = stream.ReadBool();
    spare2_ = stream.ReadUInt8();
    parentID_ = stream.ReadInt32();
    if (version >= 2) {
        lockWidth_ = stream.ReadBool();
        lockHeight_ = stream.ReadBool();
    } else {
        // Before version 2, both locks read as set.
        lockWidth_ = true;
        lockHeight_ = true;
    }
    // The angle comes from version 3 and the name from version 4; older records get 0 and an empty
    // name.
    angle_ = version >= 3 ? stream.ReadDouble() : 0.0;
    name_ = TElementName(version >= 4 ? ReadStreamString(stream) : std::string());
}

void TElement::SaveTail(io::Stream&) const {}

void TElement::LoadTail(io::Stream&) {}

// These defaults are empty: a plain element has no tail, no references, no label owner and nothing
// to lay out.
void TElement::LinkReferences(const TElementLinker&) {}

void TElement::SetLabelOwner(TElement*) {}

void TElement::UpdateRows() {}

void TElement::UpdateLayout(ITextMeasurer*) {}

} // namespace zor
