#pragma once

#include "com/Variant.h"

#include <string>
#include <string_view>

namespace zor {

class TCustomProperties;

// A property's value as the parts list reads it: an item of a kind a damaged
// file left without a value reads as empty, so the drawing still lists.
com::Variant GridValue(const TCustomProperties& properties, std::string_view name);
// The same for the item at index; an index outside the list reads as empty.
com::Variant GridValueAt(const TCustomProperties& properties, int index);

// A property value as the parts list shows it (the shared variant-to-text
// conversion); a value without a text form (a byte array, an invalid date)
// shows as the empty text. Never throws a conversion error.
std::string GridValueText(const com::Variant& value);
// The text of the item at index, the same as GridValueText of GridValueAt.
std::string GridValueTextAt(const TCustomProperties& properties, int index);

// The equality of grouping: two empty values are equal, two null values are
// equal, an empty or null value equals nothing else, and any other two values
// are equal when their texts are (with regard to case).
bool GridValuesEqual(const com::Variant& a, const com::Variant& b);

// Appends a form of value to key so that two keys built from the same number
// of values are equal exactly when the values are equal by GridValuesEqual.
void AppendGroupKey(const com::Variant& value, std::string& key);

} // namespace zor
