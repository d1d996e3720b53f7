#include "model/records/CustomProperties.h"

#include "com/SafeArray.h"
#include "com/VariantConvert.h"
#include "com/WideString.h"
#include "io/MemoryStream.h"
#include "model/records/RecordGuids.h"
#include "model/records/StreamUtils.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <string>
#include <utility>

namespace zor {

using namespace com;

namespace {

constexpr std::uint8_t kLastKind = static_cast<std::uint8_t>(TPropKind::Other);

// The type later values are converted to once a property has this kind;
// VT_EMPTY where they are taken unchanged. Null, binary and other values pin
// nothing: pinning them to null would silently drop every later edit.
VARTYPE PinnedType(TPropKind kind) {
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
    if (v.Type() == VT_UI8) {
        const auto u = v.ValueAs<std::uint64_t>();
        return u <= static_cast<std::uint64_t>(INT32_MAX) ? std::optional(static_cast<std::int32_t>(u)) : std::nullopt;
    }
    const std::int64_t i = VariantToInt64(v);
    return i >= INT32_MIN && i <= INT32_MAX ? std::optional(static_cast<std::int32_t>(i)) : std::nullopt;
}

// The value as a save and a load give it back (references resolved); a value
// the record cannot store raises UnsupportedVariantTypeError or
// std::length_error, as writing it would.
Variant StoredForm(const Variant& value) {
    io::MemoryStream stream;
    WriteVariantToStream(value, stream, false);
    stream.Seek(0);
    Variant stored;
    ReadVariantFromStream(stream, stored, false);
    return stored;
}

// Name length, kind and ValueShow, then one byte per flag the version adds.
std::int64_t MinItemSize(std::int32_t version) {
    return 4 + 1 + 1 + (version >= 1 ? 1 : 0) + (version >= 2 ? 1 : 0);
}

// A stream string read straight into the property's text.
void ReadText(TPropText& text, io::Stream& stream) {
    const std::int32_t length = stream.ReadInt32();
    if (length <= 0)
        return;
    stream.RequireAvailable(length, 1, "string length");
    const auto size = static_cast<std::size_t>(length);
    stream.ReadBuffer(text.Prepare(size), size);
}

} // namespace

PropertyConversionError::PropertyConversionError(const std::string& propertyName)
    : std::runtime_error("试图给属性" + propertyName + "赋值时发生转换错误.") {}

int TCustomProperties::IndexOfName(std::string_view name) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (EqualsIgnoringAsciiCase(items_[i].name, name))
            return static_cast<int>(i);
    return -1;
}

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

const std::string& TCustomProperties::GetName(int index) const {
    CheckIndex(index);
    return At(index)->name;
}

void TCustomProperties::SetName(int index, std::string name) {
    CheckIndex(index);
    At(index)->name = std::move(name);
}

TPropKind TCustomProperties::GetKind(int index) const {
    CheckIndex(index);
    return At(index)->kind;
}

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
    StoreValue(items_[static_cast<std::size_t>(FindOrAppend(name))], value);
}

void TCustomProperties::Delete(std::string_view name) {
    const int index = IndexOfName(name);
    if (index >= 0)
        items_.erase(items_.begin() + index);
}

int TCustomProperties::FindOrAppend(std::string_view name) {
    const int index = IndexOfName(name);
    if (index >= 0)
        return index;
    items_.emplace_back().name = std::string(name);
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

void TCustomProperties::Assign(const TCustomProperties& other) {
    if (&other == this)
        return;
    std::vector<Item> items;
    items.reserve(other.items_.size());
    for (const Item& source : other.items_) {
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

com::Variant TCustomProperties::ValueOf(const Item& item) {
    switch (item.kind) {
    case TPropKind::Null: return Variant::Null();
    case TPropKind::Empty: return Variant();
    case TPropKind::Integer: return Variant::FromInt32(std::get<std::int32_t>(item.value));
    case TPropKind::Real: return Variant::FromDouble(std::get<double>(item.value));
    case TPropKind::Text: return Variant::FromUtf8(std::string(std::get<TPropText>(item.value).View()));
    case TPropKind::DateTime: return Variant::FromDate(std::get<double>(item.value));
    case TPropKind::Boolean: return Variant::FromBool(std::get<std::uint8_t>(item.value) != 0);
    case TPropKind::Binary: {
        const TBinaryData& bytes = *std::get<TBoxed<TBinaryData>>(item.value);
        if (bytes.empty())
            return Variant();
        SafeArray array(VT_UI1, {{static_cast<std::uint32_t>(bytes.size()), 0}});
        std::copy(bytes.begin(), bytes.end(), array.Data().begin());
        return Variant::FromArray(std::move(array));
    }
    case TPropKind::Other: return *std::get<TBoxed<Variant>>(item.value);
    }
    throw std::logic_error("Assertion failure: property " + item.name + " of unknown kind " +
                           std::to_string(static_cast<int>(item.kind)));
}

void TCustomProperties::StoreValue(Item& item, const com::Variant& value) {
    const Variant& v = value.Deref();
    const TPropKind pinned = item.kind;
    item.kind = TPropKind::Empty;
    item.value = std::monostate();

    try {
        if (v.IsArray()) {
            if (v.Type() == (VT_ARRAY | VT_UI1) && v.Array().Dimensions() == 1) {
                const auto bytes = v.Array().Data();
                item.value.emplace<TBoxed<TBinaryData>>(TBinaryData(bytes.begin(), bytes.end()));
                item.kind = TPropKind::Binary;
            } else {
                item.value.emplace<TBoxed<Variant>>(StoredForm(v));
                item.kind = TPropKind::Other;
            }
            return;
        }

        const VARTYPE target = PinnedType(pinned);
        const Variant converted = target == VT_EMPTY ? v : VariantChangeType(v, target);
        switch (converted.Type()) {
        case VT_EMPTY: return;
        case VT_NULL: item.kind = TPropKind::Null; return;
        case VT_I1:
        case VT_UI1:
        case VT_I2:
        case VT_UI2:
        case VT_I4:
            item.value.emplace<std::int32_t>(VariantToInt32(converted));
            item.kind = TPropKind::Integer;
            return;
        case VT_UI4:
        case VT_I8:
        case VT_UI8:
        case VT_INT:
        case VT_UINT:
            // The record holds 32-bit integers; wider ones keep their value as reals.
            if (const auto i = Int32Of(converted)) {
                item.value.emplace<std::int32_t>(*i);
                item.kind = TPropKind::Integer;
            } else {
                item.value.emplace<double>(VariantToDouble(converted));
                item.kind = TPropKind::Real;
            }
            return;
        case VT_R4:
        case VT_R8:
        case VT_CY:
            item.value.emplace<double>(VariantToDouble(converted));
            item.kind = TPropKind::Real;
            return;
        case VT_DATE:
            item.value.emplace<double>(converted.ValueAs<double>());
            item.kind = TPropKind::DateTime;
            return;
        case VT_BSTR:
            item.value.emplace<TPropText>(Utf16ToUtf8(converted.String()));
            item.kind = TPropKind::Text;
            return;
        case VT_BOOL:
            item.value.emplace<std::uint8_t>(converted.ValueAs<VARIANT_BOOL>() != 0 ? 1 : 0);
            item.kind = TPropKind::Boolean;
            return;
        default:
            item.value.emplace<TBoxed<Variant>>(StoredForm(converted));
            item.kind = TPropKind::Other;
            return;
        }
    } catch (const VariantConversionError&) {
    } catch (const UnsupportedVariantTypeError&) {
    } catch (const std::length_error&) {
    } catch (const io::StreamError&) {
    }
    item.value = std::monostate();
    throw PropertyConversionError(item.name);
}

void TCustomProperties::SaveToStream(io::Stream& stream) const {
    WriteGuid(CustomPropertiesGuid, stream);
    WriteGuid(CustomPropertiesVersionGuid, stream);
    stream.WriteInt32(CurrentVersion);
    stream.WriteInt32(GetCount());
    for (const Item& item : items_)
        WriteItem(item, stream);
}

void TCustomProperties::WriteItem(const Item& item, io::Stream& stream) {
    WriteStreamString(item.name, stream);
    stream.WriteUInt8(static_cast<std::uint8_t>(item.kind));
    switch (item.kind) {
    case TPropKind::Null:
    case TPropKind::Empty: break;
    case TPropKind::Integer: stream.WriteInt32(std::get<std::int32_t>(item.value)); break;
    case TPropKind::Real:
    case TPropKind::DateTime: stream.WriteDouble(std::get<double>(item.value)); break;
    case TPropKind::Text: WriteStreamString(std::get<TPropText>(item.value).View(), stream); break;
    case TPropKind::Boolean: stream.WriteUInt8(std::get<std::uint8_t>(item.value)); break;
    case TPropKind::Binary: {
        const TBinaryData& bytes = *std::get<TBoxed<TBinaryData>>(item.value);
        stream.WriteInt32(static_cast<std::int32_t>(bytes.size()));
        stream.Write(bytes.data(), bytes.size());
        break;
    }
    case TPropKind::Other: WriteVariantToStream(*std::get<TBoxed<Variant>>(item.value), stream, false); break;
    default: break; // a kind from a damaged record, which has no value bytes
    }
    stream.WriteBool(item.valueShow);
    stream.WriteBool(item.isTitles);
    stream.WriteBool(item.isLabel);
}

void TCustomProperties::LoadFromStream(io::Stream& stream) {
    // Required here: a record of another kind, or too short for the GUID, is not ours.
    if (!ReadOptionalGuid(stream, CustomPropertiesGuid))
        throw io::DamagedRecordError("自定义属性流格式错误。");
    const std::int32_t version = ReadOptionalGuid(stream, CustomPropertiesVersionGuid) ? stream.ReadInt32() : 0;
    const std::int32_t count = stream.ReadInt32();
    stream.RequireAvailable(count, MinItemSize(version), "property count");

    std::vector<Item> items;
    items.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i)
        items.push_back(ReadItem(stream, version));
    items_ = std::move(items);
}

TCustomProperties::Item TCustomProperties::ReadItem(io::Stream& stream, std::int32_t version) {
    Item item;
    ReadStreamString(item.name, stream);
    // A kind above Other has no value bytes, so the record stays in step.
    item.kind = static_cast<TPropKind>(stream.ReadUInt8());
    switch (item.kind) {
    case TPropKind::Null:
    case TPropKind::Empty: break;
    case TPropKind::Integer: item.value.emplace<std::int32_t>(stream.ReadInt32()); break;
    case TPropKind::Real:
    case TPropKind::DateTime: item.value.emplace<double>(stream.ReadDouble()); break;
    case TPropKind::Text: ReadText(item.value.emplace<TPropText>(), stream); break;
    case TPropKind::Boolean: item.value.emplace<std::uint8_t>(stream.ReadUInt8()); break;
    case TPropKind::Binary: {
        const std::int32_t length = stream.ReadInt32();
        stream.RequireAvailable(length, 1, "binary property length");
        TBinaryData& bytes = *item.value.emplace<TBoxed<TBinaryData>>(TBinaryData(static_cast<std::size_t>(length)));
        stream.ReadBuffer(bytes.data(), bytes.size());
        break;
    }
    case TPropKind::Other: {
        Variant value;
        ReadVariantFromStream(stream, value, false);
        item.value.emplace<TBoxed<Variant>>(std::move(value));
        break;
    }
    default: break;
    }
    item.valueShow = stream.ReadBool();
    if (version >= 1)
        item.isTitles = stream.ReadBool();
    if (version >= 2)
        item.isLabel = stream.ReadBool();
    return item;
}

} // namespace zor
