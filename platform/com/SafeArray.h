#pragma once

#include "com/VarType.h"
#include "com/Variant.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zor::com {

struct SafeArrayBound {
    std::uint32_t elements = 0;
    std::int32_t lowBound = 0;

    friend bool operator==(const SafeArrayBound&, const SafeArrayBound&) = default;
};

// Array of any number of dimensions, stored in the Windows order: the FIRST
// index varies fastest. Fixed-size element types keep raw little-endian
// storage; VT_BSTR and VT_VARIANT elements are held as values.
class SafeArray {
public:
    // Throws std::invalid_argument for an unsupported element type, no
    // dimensions, or a high bound beyond int32; std::length_error when the
    // storage size overflows, or when the non-empty dimensions of an empty
    // array multiply beyond what an array could hold.
    SafeArray(VARTYPE elementType, std::vector<SafeArrayBound> bounds);

    static bool IsSupportedElementType(VARTYPE type);

    VARTYPE ElementType() const { return type_; }
    std::size_t Dimensions() const { return bounds_.size(); }
    const std::vector<SafeArrayBound>& Bounds() const { return bounds_; }
    std::int32_t LowBound(std::size_t dimension) const;
    std::int32_t HighBound(std::size_t dimension) const;
    std::size_t ElementCount() const { return count_; }
    // Bytes per element for raw storage; 0 for strings and variants.
    std::size_t ElementSize() const { return elementSize_; }
    bool HasRawStorage() const { return elementSize_ != 0; }

    // Storage position of an index vector; throws std::out_of_range.
    std::size_t Offset(std::span<const std::int32_t> index) const;

    Variant Get(std::span<const std::int32_t> index) const { return GetAt(Offset(index)); }
    // Converts the value to the element type (VariantConversionError when it cannot).
    void Put(std::span<const std::int32_t> index, const Variant& value) { PutAt(Offset(index), value); }
    Variant GetAt(std::size_t offset) const;
    void PutAt(std::size_t offset, const Variant& value);

    // Raw storage for fixed-size element types (empty otherwise).
    std::span<std::uint8_t> Data() { return bytes_; }
    std::span<const std::uint8_t> Data() const { return bytes_; }

    friend bool operator==(const SafeArray&, const SafeArray&) = default;

private:
    void CheckOffset(std::size_t offset) const;

    VARTYPE type_;
    std::vector<SafeArrayBound> bounds_;
    std::size_t count_ = 0;
    std::size_t elementSize_ = 0;
    std::vector<std::uint8_t> bytes_;
    std::vector<std::u16string> strings_;
    std::vector<Variant> variants_;
};

} // namespace zor::com
