/*
 * Reads property values for the parts list and turns them into texts, grouping equality and group
 * keys. GridValueAt and GridValueTextAt read by index, with GridValue going through the name's
 * index. GridValueText wraps the variant-to-UTF-8 conversion so that its failures give the empty
 * text. ClassOf puts a value into empty, null or other, and GridValuesEqual and AppendGroupKey
 * both decide by that class first and then by the text, so the two agree.
 */
#include "model/grid/GridValues.h"

#include "model/records/CustomProperties.h"

#include "com/VariantConvert.h"

#include <algorithm>
#include <new>
#include <stdexcept>

namespace zor {

com::Variant GridValue(const TCustomProperties& properties, std::string_view name) {
    return GridValueAt(properties, properties.IndexOfName(name));
}

com::Variant GridValueAt(const TCustomProperties& properties, int index) {
    // Kinds ordered after TPropKind::Other read as the empty text, the same as an index out of
    // range.
    if (index < 0 || index >= properties.GetCount() || properties.GetKind(index) > TPropKind::Other)
        return com::Variant::FromString(u"");
    return properties.GetValueAt(index);
}

namespace {

enum class TValueClass : char {
    Empty = 'E',
    Null = 'N',
    Other = 'T'
};

TValueClass ClassOf(const com::Variant& value) {
    try {
        const com::Variant& v = value.Deref();
        if (v.IsEmpty())
            return TValueClass::Empty;
        if (v.IsNull())
            return TValueClass::Null;
    } catch (const std::logic_error&) {
        // A broken reference has no value: it groups with the empty ones.
        return TValueClass::Empty;
    }
    return TValueClass::Other;
}

} // namespace

std::string GridValueText(const com::Variant& value) {
    try {
        return com::VariantToUtf8(value);
    } catch (const com::VariantConversionError&) {
        return {};
    } catch (const std::logic_error&) {
        return {};
    }
}

std::string GridValueTextAt(const TCustomProperties& properties, int index) {
    // An ASCII text reads the same through a variant: most cells of a long
    // list skip the two conversions.
    if (index >= 0 && index < properties.GetCount() && properties.GetKind(index) == TPropKind::Text) {
        const std::string_view text = properties.GetText(index);
        // Only an all-ASCII text is returned as stored; any byte at 0x80 or above takes the
        // variant route.
        if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
            return std::string(text);
    }
    return GridValueText(GridValueAt(properties, index));
}

bool GridValuesEqual(const com::Variant& a, const com::Variant& b) {
    const TValueClass classA = ClassOf(a);
    if (classA != ClassOf(b))
        return false;
    // Two empty values or two null values are equal without any text conversion.
    return classA != TValueClass::Other || GridValueText(a) == GridValueText(b);
}

void AppendGroupKey(const com::Variant& value, std::string& key) {
    const TValueClass valueClass = ClassOf(value);
    key += static_cast<char>(valueClass);
    if (valueClass != TValueClass::Other)
        return;
    const std::string text = GridValueText(value);
    // The length prefix keeps keys apart that plain texts would merge: the values ("aT", "b") give
    // "T2:aTT1:b" and ("a", "Tb") give "T1:aT2:Tb", where without lengths both would read "TaTTb".
    key += std::to_string(text.size());
    key += ':';
    key += text;
}

} // namespace zor
