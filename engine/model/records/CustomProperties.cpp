/*
 * Keeps an element's custom properties as a list of items, each a shared name, a value whose kind
 * tells which union member is live, and four flags, and turns COM variants into items and back.
 * SetValue, Add and AssignFromInterface find or append an item with FindOrAppend, then StoreValue
 * converts the variant to the kind the item already holds and stores it; GetValue and GetValueAt
 * build a fresh variant with ValueOf. SaveToStream writes two GUIDs, the version and the count,
 * then each item through WriteItem. LoadFromStream reads the same layout through ReadItem into a
 * local vector and replaces items_ only once every item is read. Names are shared through a small
 * per-thread cache in the TPropName constructor.
 */
#include "model/records/CustomProperties.h"

#include "com/SafeArray.h"
#include "com/VariantConvert.h"
#include "com/WideString.h"
#include "io/MemoryStream.h"
#include "model/records/RecordGuids.h"
#include "model/records/StreamUtils.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <utility>

namespace zor {

using namespace com;

namespace {

// The highest kind that carries a value; a raw kind byte above it marks an item from a damaged
// record, which has no value to convert.
constexpr std::uint8_t kLastKind = static_cast<std::uint8_t>(TPropKind::Other);

// The type later values are converted to once a property has this kind;
// VT_EMPTY where they are taken unchanged. Null, binary and other values pin
// nothing: pinning them to null would silently drop every later edit.
VARTYPE PinnedType(TPropKind kind) {
    // For example, a Real property later set to the VT_I4 value 3 is converted to VT_R8 and stays
    // Real with 3.0; when the conversion throws, StoreValue reports PropertyConversionError.
    switch (kind) {
    case TPropKind::Integer: return VT_I4;
    case TPropKind::Real: return VT_R8;
    case TPropKind::Text: return VT_BSTR;
    case TPropKind::DateTime: return VT_DATE;
    case TPropKind::Boolean: return VT_BOOL;
    default: return VT_EMPTY;
    }
}

// A value of a type beyond int32 whose number fits int32; none when it does not.
std::optional<std::int32_t> Int32Of(const Variant& v) {
    // VT_UI8 is compared unsigned so that no value above INT64_MAX passes through a signed int64;
    // 3000000000 is above INT32_MAX and gives none.
    if (v.Type() == VT_UI8) {
        const auto u = v.ValueAs<std::uint64_t>();
        return u <= static_cast<std::uint64_t>(INT32_MAX) ? std::optional(static_cast<std::int32_t>(u)) : std::nullopt;
    }
    // The other wide types (VT_UI4, VT_I8, VT_INT, VT_UINT) all fit int64; VT_UI4 4294967295 gives
    // none, VT_I8 -5 gives -5.
    const std::int64_t i = VariantToInt64(v);
    return i >= INT32_MIN && i <= INT32_MAX ? std::optional(static_cast<std::int32_t>(i)) : std::nullopt;
}

// The value as a save and a load give it back (references resolved); a value
// the record cannot store raises UnsupportedVariantTypeError or
// std::length_error, as writing it would.
Variant StoredForm(const Variant& value) {
    // Uses the same write call WriteItem uses for Other, so a value that passes here can later be
    // saved.
    io::MemoryStream stream;
    WriteVariantToStream(value, stream, false);
    stream.Seek(0);
    Variant stored;
    ReadVariantFromStream(stream, stored, false);
    return stored;
}

// Name length, kind and ValueShow, then one byte per flag the version adds.
std::int64_t MinItemSize(std::int32_t version) {
    // Version 2 gives 4+1+1+1+1 = 8 bytes per item (empty name, a Null kind, three flags), version
    // 0 gives 6; LoadFromStream checks the count against this.
    return 4 + 1 + 1 + (version >= 1 ? 1 : 0) + (version >= 2 ? 1 : 0);
}

// A stream string read straight into the property's text.
void ReadText(TPropText& text, io::Stream& stream) {
    // A length of zero or less leaves the text as EmplaceText made it, empty.
    const std::int32_t length = stream.ReadInt32();
    if (length <= 0)
        return;
    // The length is checked against the bytes left before Prepare allocates, so a damaged length
    // cannot ask for more memory than the stream holds.
    stream.RequireAvailable(length, 1, "string length");
    const auto size = static_cast<std::size_t>(length);
    stream.ReadBuffer(text.Prepare(size), size);
}

// A property's name, shared from the stream's bytes where it lends them;
// scratch holds it otherwise.
TPropName ReadName(io::Stream& stream, std::string& scratch) {
    const std::int32_t length = stream.ReadInt32();
    if (length <= 0)
        return TPropName();
    stream.RequireAvailable(length, 1, "string length");
    const auto size = static_cast<std::size_t>(length);
    // Either way the Block copies the text, so scratch can be reused for the next item's name.
    if (const std::uint8_t* at = stream.PeekInPlace(size)) {
        TPropName name(std::string_view(reinterpret_cast<const char*>(at), size));
        stream.Skip(size);
        return name;
    }
    scratch.resize(size);
    stream.ReadBuffer(scratch.data(), size);
    return TPropName(scratch);
}

} // namespace

PropertyConversionError::PropertyConversionError(const std::string& propertyName)
    : std::runtime_error("试图给属性" + propertyName + "赋值时发生转换错误.") {}

// A default name has no block; a static empty string keeps the returned reference valid.
const std::string& TPropName::Text() const {
    static const std::string empty;
    return block_ ? block_->text : empty;
}

// An empty text leaves block_ null, so empty names are never cached or allocated.
TPropName::TPropName(std::string_view text) {
    if (text.empty())
        return;
    // A few recent names per thread, a few to each hash: reading a drawing
    // then shares the names its symbols repeat, with no table to lock.
    constexpr std::size_t kWays = 4;
    constexpr std::size_t kSets = 16;
    thread_local TPropName recent[kSets * kWays];
    thread_local std::size_t replaced = 0;
    // 32-bit FNV-1a of the bytes; it only picks the set, and equality is checked on the text.
    std::uint32_t hash = 2166136261u;
    for (const char c : text)
        hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
    // (hash % 16) * 4 is the first slot of the set: hash 37 gives set 5, slots 20 to 23.
    TPropName* set = recent + hash % kSets * kWays;
    for (std::size_t way = 0; way < kWays; ++way) {
        // A hit copies the cached name, raising the block's count, so equal names share one block.
        if (set[way].block_ && set[way].block_->text == text) {
            *this = set[way];
            return;
        }
    }
    // One counter per thread serves every set, so the slot replaced rotates with misses overall:
    // after 6 misses the next uses slot 2 of its set. The evicted block lives on while any
    // property still holds it.
    TPropName& slot = set[replaced++ % kWays];
    // The new block starts with one reference, moved into the cache slot; copying it to *this
    // makes two, one held by the cache until eviction or thread end.
    TPropName made;
    made.block_ = new Block(text);
    slot = std::move(made);
    *this = slot;
}

// real(0) zeroes the union's first eight bytes; then the member live for the kind is copied: Text
// by its constructor, Binary and Other into fresh heap copies owned by this item, anything else
// bit for bit.
TCustomProperties::Item::Item(const Item& other)
    : name(other.name),
      real(0),
      valueShow(other.valueShow),
      isTitles(other.isTitles),
      isReadOnly(other.isReadOnly),
      isLabel(other.isLabel) {
    switch (other.kind) {
    case TPropKind::Text: new (&text) TPropText(other.text); break;
    case TPropKind::Binary: bytes = new TBinaryData(*other.bytes); break;
    case TPropKind::Other: this->other = new Variant(*other.other); break;
    default: std::memcpy(&real, &other.real, sizeof real); break;
    }
    kind = other.kind;
}

// The name's block moves without touching its count; TakeValue takes the value and empties the
// source.
TCustomProperties::Item::Item(Item&& other) noexcept
    : name(std::move(other.name)),
      real(0),
      valueShow(other.valueShow),
      isTitles(other.isTitles),
      isReadOnly(other.isReadOnly),
      isLabel(other.isLabel) {
    TakeValue(other);
}

TCustomProperties::Item& TCustomProperties::Item::operator=(Item&& other) noexcept {
    if (this != &other) {
        // The self-move check keeps Reset from freeing the value about to be taken.
        Reset();
        name = std::move(other.name);
        valueShow = other.valueShow;
        isTitles = other.isTitles;
        isReadOnly = other.isReadOnly;
        isLabel = other.isLabel;
        TakeValue(other);
    }
    return *this;
}

// The other item is left Empty, so that only this one frees the value.
void TCustomProperties::Item::TakeValue(Item& other) noexcept {
    // Text needs its move constructor: its 24 bytes are more than the 8 memcpy copies, and the
    // source must give up its heap pointer.
    if (other.kind == TPropKind::Text)
        new (&text) TPropText(std::move(other.text));
    else
        std::memcpy(&real, &other.real, sizeof real); // the numbers and the pointers
    kind = other.kind;
    other.kind = TPropKind::Empty;
}

// Only Text, Binary and Other own memory; the other kinds, damaged ones included, need no freeing.
void TCustomProperties::Item::Reset() noexcept {
    switch (kind) {
    case TPropKind::Text: text.~TPropText(); break;
    case TPropKind::Binary: delete bytes; break;
    case TPropKind::Other: delete other; break;
    default: break;
    }
    kind = TPropKind::Empty;
}

TPropText& TCustomProperties::Item::EmplaceText() {
    Reset();
    new (&text) TPropText();
    kind = TPropKind::Text;
    return text;
}

void TCustomProperties::Item::SetBytes(TBinaryData value) {
    Reset();
    bytes = new TBinaryData(std::move(value));
    kind = TPropKind::Binary;
}

void TCustomProperties::Item::SetOther(Variant value) {
    Reset();
    other = new Variant(std::move(value));
    kind = TPropKind::Other;
}

// The first match wins: a list loaded from a stream or renamed with SetName can hold a name twice,
// and the later item is then never found by name.
int TCustomProperties::IndexOfName(std::string_view name) const {
    // The lengths first: most names differ in them, and a parts list looks
    // up every title in every listed element.
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const std::string& text = items_[i].name.Text();
        if (text.size() == name.size() && EqualsIgnoringAsciiCase(text, name))
            return static_cast<int>(i);
    }
    return -1;
}

// The single bounds check behind CheckIndex and the flag accessors.
const TCustomProperties::Item* TCustomProperties::At(int index) const {
    return index >= 0 && index < GetCount() ? &items_[static_cast<std::size_t>(index)] : nullptr;
}

TCustomProperties::Item* TCustomProperties::At(int index) {
    return const_cast<Item*>(std::as_const(*this).At(index));
}

void TCustomProperties::CheckIndex(int index) const {
    if (!At(index))
        throw std::out_of_range("Property index " + std::to_string(index) + " out of range");
}

// The reference stays valid while the item keeps that name.
const std::string& TCustomProperties::GetName(int index) const {
    CheckIndex(index);
    return At(index)->name.Text();
}

void TCustomProperties::SetName(int index, std::string name) {
    CheckIndex(index);
    At(index)->name = TPropName(name);
}

TPropKind TCustomProperties::GetKind(int index) const {
    CheckIndex(index);
    return At(index)->kind;
}

std::string_view TCustomProperties::GetText(int index) const {
    CheckIndex(index);
    const Item& item = *At(index);
    // The view points into the item's storage; it goes stale when the value changes or items_
    // grows or shrinks.
    return item.kind == TPropKind::Text ? item.text.View() : std::string_view();
}

// A present property of kind Empty gives VT_EMPTY instead.
com::Variant TCustomProperties::GetValue(std::string_view name) const {
    const int index = IndexOfName(name);
    if (index < 0)
        return Variant::FromString(u"");
    return ValueOf(*At(index));
}

com::Variant TCustomProperties::GetValueAt(int index) const {
    CheckIndex(index);
    return ValueOf(*At(index));
}

void TCustomProperties::SetValue(std::string_view name, const com::Variant& value) {
    // The item is appended before conversion, so a new name whose value fails is left in the list
    // as an Empty property.
    StoreValue(items_[static_cast<std::size_t>(FindOrAppend(name))], value);
}

void TCustomProperties::Delete(std::string_view name) {
    const int index = IndexOfName(name);
    // Only the first match is removed, and later indices shift down by one.
    if (index >= 0)
        items_.erase(items_.begin() + index);
}

int TCustomProperties::FindOrAppend(std::string_view name) {
    const int index = IndexOfName(name);
    if (index >= 0)
        return index;
    // A fresh item is Empty with all four flags true.
    items_.emplace_back().name = TPropName(name);
    return GetCount() - 1;
}

bool TCustomProperties::Flag(int index, bool Item::*flag) const {
    const Item* item = At(index);
    return item && item->*flag;
}

void TCustomProperties::SetFlag(int index, bool Item::*flag, bool value) {
    if (Item* item = At(index))
        item->*flag = value;
}

bool TCustomProperties::GetValueShow(int index) const {
    return Flag(index, &Item::valueShow);
}
bool TCustomProperties::GetIsTitles(int index) const {
    return Flag(index, &Item::isTitles);
}
bool TCustomProperties::GetIsReadOnly(int index) const {
    return Flag(index, &Item::isReadOnly);
}
bool TCustomProperties::GetIsLabel(int index) const {
    return Flag(index, &Item::isLabel);
}
void TCustomProperties::SetValueShow(int index, bool value) {
    SetFlag(index, &Item::valueShow, value);
}
void TCustomProperties::SetIsTitles(int index, bool value) {
    SetFlag(index, &Item::isTitles, value);
}
void TCustomProperties::SetIsReadOnly(int index, bool value) {
    SetFlag(index, &Item::isReadOnly, value);
}
void TCustomProperties::SetIsLabel(int index, bool value) {
    SetFlag(index, &Item::isLabel, value);
}

// Built in a local vector, so a conversion that throws leaves this list as it was. Each value goes
// onto a fresh Empty item, so no kind is pinned from before; isReadOnly is copied too.
void TCustomProperties::Assign(const TCustomProperties& other) {
    if (&other == this)
        return;
    std::vector<Item> items;
    items.reserve(other.items_.size());
    for (const Item& source : other.items_) {
        // ValueOf would throw DamagedRecordError for such a kind, so the item is copied whole.
        if (static_cast<std::uint8_t>(source.kind) > kLastKind) {
            items.push_back(source); // no value to convert; kept as it was read
            continue;
        }
        Item& item = items.emplace_back();
        item.name = source.name;
        StoreValue(item, ValueOf(source));
        item.valueShow = source.valueShow;
        item.isTitles = source.isTitles;
        item.isReadOnly = source.isReadOnly;
        item.isLabel = source.isLabel;
    }
    items_ = std::move(items);
}

void TCustomProperties::AssignFromInterface(const ICustomPropertySource* source) {
    // Cleared first, so a value that throws partway leaves the items taken so far. isReadOnly and
    // isLabel keep true for new items, and a repeated name converts its value to the earlier
    // item's kind.
    Clear();
    if (!source)
        return;
    const int count = source->GetCount();
    for (int i = 0; i < count; ++i) {
        const std::string name = source->GetName(i);
        const Variant value = source->GetValue(i);
        // A repeated name lands on the earlier item, so its flags go there too.
        Item& item = items_[static_cast<std::size_t>(FindOrAppend(name))];
        StoreValue(item, value);
        item.valueShow = source->GetValueShow(i);
        item.isTitles = source->GetIsTitles(i);
    }
}

// Each call builds a new variant: text back to an OLE string from UTF-8, binary into a new byte
// array; an empty binary gives VT_EMPTY, not an empty array.
com::Variant TCustomProperties::ValueOf(const Item& item) {
    switch (item.kind) {
    case TPropKind::Null: return Variant::Null();
    case TPropKind::Empty: return Variant();
    case TPropKind::Integer: return Variant::FromInt32(item.integer);
    case TPropKind::Real: return Variant::FromDouble(item.real);
    case TPropKind::Text: return Variant::FromUtf8(std::string(item.text.View()));
    case TPropKind::DateTime: return Variant::FromDate(item.real);
    case TPropKind::Boolean: return Variant::FromBool(item.boolean != 0);
    case TPropKind::Binary: {
        const TBinaryData& bytes = *item.bytes;
        if (bytes.empty())
            return Variant();
        // One dimension of n elements with lower bound 0.
        SafeArray array(VT_UI1, {{static_cast<std::uint32_t>(bytes.size()), 0}});
        std::copy(bytes.begin(), bytes.end(), array.Data().begin());
        return Variant::FromArray(std::move(array));
    }
    case TPropKind::Other: return *item.other;
    }
    // Only a damaged record gives such a kind: its error, which callers of
    // the readers already expect.
    throw io::DamagedRecordError("Assertion failure: property " + item.name.Text() + " of unknown kind " +
                                 std::to_string(static_cast<int>(item.kind)));
}

void TCustomProperties::StoreValue(Item& item, const com::Variant& value) {
    // Deref reads through a by-reference variant, so the referenced value is stored, not the
    // reference.
    const Variant& v = value.Deref();
    // Read before Reset, which makes the kind Empty.
    const TPropKind pinned = item.kind;
    item.Reset();

    try {
        // Arrays are never pinned: an Integer property set to a one-dimensional byte array becomes
        // Binary; any other array is kept as Other.
        if (v.IsArray()) {
            if (v.Type() == (VT_ARRAY | VT_UI1) && v.Array().Dimensions() == 1) {
                const auto bytes = v.Array().Data();
                item.SetBytes(TBinaryData(bytes.begin(), bytes.end()));
            } else {
                item.SetOther(StoredForm(v));
            }
            return;
        }

        const VARTYPE target = PinnedType(pinned);
        const Variant converted = target == VT_EMPTY ? v : VariantChangeType(v, target);
        switch (converted.Type()) {
        // A VT_EMPTY result leaves the item Empty after the Reset above.
        case VT_EMPTY: return;
        case VT_NULL: item.kind = TPropKind::Null; return;
        case VT_I1:
        case VT_UI1:
        case VT_I2:
        case VT_UI2:
        case VT_I4:
            // These all widen to int32 without loss.
            item.integer = VariantToInt32(converted);
            item.kind = TPropKind::Integer;
            return;
        case VT_UI4:
        case VT_I8:
        case VT_UI8:
        case VT_INT:
        case VT_UINT:
            // The record holds 32-bit integers; wider ones keep their value as reals.
            if (const auto i = Int32Of(converted)) {
                item.integer = *i;
                item.kind = TPropKind::Integer;
            } else {
                // 5000000000 as VT_I8 becomes the Real 5e9.
                item.real = VariantToDouble(converted);
                item.kind = TPropKind::Real;
            }
            return;
        case VT_R4:
        case VT_R8:
        // Currency is kept as its double value.
        case VT_CY:
            item.real = VariantToDouble(converted);
            item.kind = TPropKind::Real;
            return;
        case VT_DATE:
            // The OLE date's double is stored as it is.
            item.real = converted.ValueAs<double>();
            item.kind = TPropKind::DateTime;
            return;
        // Stored as UTF-8; ValueOf turns it back into UTF-16.
        case VT_BSTR: item.EmplaceText() = TPropText(Utf16ToUtf8(converted.String())); return;
        case VT_BOOL:
            // VARIANT_TRUE (-1) is stored as 1; bytes read from a file keep their own value.
            item.boolean = converted.ValueAs<VARIANT_BOOL>() != 0 ? 1 : 0;
            item.kind = TPropKind::Boolean;
            return;
        // Any remaining type goes through a save and load; one the stream cannot write throws and
        // is caught below.
        default: item.SetOther(StoredForm(converted)); return;
        }
    } catch (const VariantConversionError&) {
    } catch (const UnsupportedVariantTypeError&) {
    } catch (const std::length_error&) {
    } catch (const io::StreamError&) {
    }
    // Whatever step threw, the item is left Empty before the error names it.
    item.Reset();
    throw PropertyConversionError(item.name.Text());
}

void TCustomProperties::SaveToStream(io::Stream& stream) const {
    // Always the current version, so ReadItem later expects all three flags; isReadOnly is not
    // saved.
    stream.WriteValues(CustomPropertiesGuid, CustomPropertiesVersionGuid, CurrentVersion, GetCount());
    for (const Item& item : items_)
        WriteItem(item, stream);
}

// The layout ReadItem reads at version 2: name, kind byte, value bytes for the kind, then three
// flags.
void TCustomProperties::WriteItem(const Item& item, io::Stream& stream) {
    WriteStreamString(item.name.Text(), stream);
    stream.WriteUInt8(static_cast<std::uint8_t>(item.kind));
    switch (item.kind) {
    case TPropKind::Null:
    case TPropKind::Empty: break;
    case TPropKind::Integer: stream.WriteInt32(item.integer); break;
    case TPropKind::Real:
    case TPropKind::DateTime: stream.WriteDouble(item.real); break;
    case TPropKind::Text: WriteStreamString(item.text.View(), stream); break;
    case TPropKind::Boolean: stream.WriteUInt8(item.boolean); break;
    case TPropKind::Binary: {
        const TBinaryData& bytes = *item.bytes;
        stream.WriteInt32(static_cast<std::int32_t>(bytes.size()));
        stream.Write(bytes.data(), bytes.size());
        break;
    }
    case TPropKind::Other: WriteVariantToStream(*item.other, stream, false); break;
    // Only the kind byte is written, matching ReadItem, which reads no value bytes for such a
    // kind.
    default: break; // a kind from a damaged record, which has no value bytes
    }
    stream.WriteValues(io::StoredBool(item.valueShow), io::StoredBool(item.isTitles), io::StoredBool(item.isLabel));
}

void TCustomProperties::LoadFromStream(io::Stream& stream) {
    // Required here: a record of another kind, or too short for the GUID, is not ours.
    if (!ReadOptionalGuid(stream, CustomPropertiesGuid))
        throw io::DamagedRecordError("自定义属性流格式错误。");
    // Without the version GUID the version is 0, and each item ends with ValueShow alone.
    const std::int32_t version = ReadOptionalGuid(stream, CustomPropertiesVersionGuid) ? stream.ReadInt32() : 0;
    const std::int32_t count = stream.ReadInt32();
    // At version 2, a count of 1000 needs at least 8000 bytes left; otherwise the read stops
    // before anything is reserved.
    stream.RequireAvailable(count, MinItemSize(version), "property count");

    std::vector<Item> items;
    items.reserve(static_cast<std::size_t>(count));
    // One buffer reused for every name that cannot be read in place.
    std::string name;
    for (std::int32_t i = 0; i < count; ++i)
        ReadItem(items.emplace_back(), stream, version, name);
    // Reached only when every item was read; a throw leaves the old list.
    items_ = std::move(items);
}

void TCustomProperties::ReadItem(Item& item, io::Stream& stream, std::int32_t version, std::string& name) {
    // The item is fresh and Empty, so a scalar read that throws leaves nothing to free.
    item.name = ReadName(stream, name);
    // A kind above Other has no value bytes, so the record stays in step.
    const auto kind = static_cast<TPropKind>(stream.ReadUInt8());
    switch (kind) {
    case TPropKind::Integer: item.integer = stream.ReadInt32(); break;
    case TPropKind::Real:
    case TPropKind::DateTime: item.real = stream.ReadDouble(); break;
    case TPropKind::Text: ReadText(item.EmplaceText(), stream); break;
    case TPropKind::Boolean: item.boolean = stream.ReadUInt8(); break;
    case TPropKind::Binary: {
        const std::int32_t length = stream.ReadInt32();
        // Checked against the bytes left before the vector is allocated.
        stream.RequireAvailable(length, 1, "binary property length");
        item.SetBytes(TBinaryData(static_cast<std::size_t>(length)));
        stream.ReadBuffer(item.bytes->data(), item.bytes->size());
        break;
    }
    case TPropKind::Other: {
        Variant value;
        ReadVariantFromStream(stream, value, false);
        item.SetOther(std::move(value));
        break;
    }
    default: break;
    }
    // Set for every kind: scalars get their kind only now, and a damaged kind keeps its byte so
    // WriteItem writes it back unchanged.
    item.kind = kind;
    item.valueShow = stream.ReadBool();
    // Flags the version lacks keep their default of true.
    if (version >= 1)
        item.isTitles = stream.ReadBool();
    if (version >= 2)
        item.isLabel = stream.ReadBool();
}

} // namespace zor
