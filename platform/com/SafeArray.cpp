/*
 * Implements a multi-dimensional array. The constructor checks the element type and bounds,
 * computes the element count, and allocates one of three stores: zero-filled raw bytes for
 * fixed-size types, strings for VT_BSTR, or variants for VT_VARIANT. Offset maps an index vector
 * to a flat position with the first dimension varying fastest. GetAt and PutAt then read and write
 * that position in whichever store the type uses, and PutAt converts values to the element type
 * first.
 */
#include "com/SafeArray.h"

#include "com/VariantConvert.h"

#include <cstring>
#include <limits>
#include <stdexcept>

namespace zor::com {

bool SafeArray::IsSupportedElementType(VARTYPE type) {
    return ScalarSize(type) != 0 || type == VT_BSTR || type == VT_VARIANT;
}

SafeArray::SafeArray(VARTYPE elementType, std::vector<SafeArrayBound> bounds)
    : type_(elementType), bounds_(std::move(bounds)) {
    if (!IsSupportedElementType(type_))
        throw std::invalid_argument("Unsupported array element type: " + VarTypeName(type_));
    if (bounds_.empty())
        throw std::invalid_argument("An array needs at least one dimension");
    constexpr auto kMaxCount = std::numeric_limits<std::size_t>::max();
    // Every dimension counts, an empty one anywhere included, so the shape is
    // refused or accepted whatever the order of its dimensions.
    std::size_t shape = 1;
    bool empty = false;
    for (const SafeArrayBound& b : bounds_) {
        // The high bound is computed in 64 bits, so lowBound 2147483647 with 2 elements yields
        // 2147483648 and is refused rather than wrapping.
        const std::int64_t high = static_cast<std::int64_t>(b.lowBound) + b.elements - 1;
        if (high > std::numeric_limits<std::int32_t>::max() || high < std::numeric_limits<std::int32_t>::min())
            throw std::invalid_argument("Array high bound beyond the 32-bit range");
        // An empty dimension is skipped rather than multiplied in, so the other dimensions are
        // still checked for overflow; the count then becomes 0.
        if (b.elements == 0) {
            empty = true;
            continue;
        }
        // Dividing first detects overflow without performing the overflowing multiplication.
        if (shape > kMaxCount / b.elements)
            throw std::length_error("Array too large");
        shape *= b.elements;
    }
    count_ = empty ? 0 : shape;
    elementSize_ = ScalarSize(type_);
    if (elementSize_ != 0) {
        if (count_ > kMaxCount / elementSize_)
            throw std::length_error("Array too large");
        bytes_.assign(count_ * elementSize_, 0);
    } else if (type_ == VT_BSTR) {
        strings_.resize(count_);
    } else {
        variants_.resize(count_);
    }
}

std::int32_t SafeArray::LowBound(std::size_t dimension) const {
    return bounds_.at(dimension).lowBound;
}

std::int32_t SafeArray::HighBound(std::size_t dimension) const {
    const SafeArrayBound& b = bounds_.at(dimension);
    return static_cast<std::int32_t>(static_cast<std::int64_t>(b.lowBound) + b.elements - 1);
}

std::size_t SafeArray::Offset(std::span<const std::int32_t> index) const {
    if (index.size() != bounds_.size())
        throw std::out_of_range("Array index has " + std::to_string(index.size()) + " dimensions, the array " +
                                std::to_string(bounds_.size()));
    std::size_t offset = 0;
    std::size_t stride = 1;
    for (std::size_t d = 0; d < bounds_.size(); ++d) {
        // Example: bounds {2 elements from 0, 3 elements from 1} and index (1, 2) give 1*1 +
        // (2-1)*2 = offset 3.
        const std::int64_t i = static_cast<std::int64_t>(index[d]) - bounds_[d].lowBound;
        // The difference is taken in 64 bits, so an index far from a low bound near the int32
        // limits cannot wrap back into range.
        if (i < 0 || i >= static_cast<std::int64_t>(bounds_[d].elements))
            throw std::out_of_range("Array index " + std::to_string(index[d]) + " out of bounds in dimension " +
                                    std::to_string(d + 1));
        offset += static_cast<std::size_t>(i) * stride;
        stride *= bounds_[d].elements;
    }
    return offset;
}

void SafeArray::CheckOffset(std::size_t offset) const {
    if (offset >= count_)
        throw std::out_of_range("Array offset " + std::to_string(offset) + " out of bounds");
}

Variant SafeArray::GetAt(std::size_t offset) const {
    CheckOffset(offset);
    if (type_ == VT_BSTR)
        return Variant::FromString(strings_[offset]);
    if (type_ == VT_VARIANT)
        return variants_[offset];
    return Variant::FromValueBytes(type_, std::span(bytes_).subspan(offset * elementSize_, elementSize_));
}

void SafeArray::PutAt(std::size_t offset, const Variant& value) {
    CheckOffset(offset);
    if (type_ == VT_VARIANT) {
        variants_[offset] = value;
        return;
    }
    // VT_VARIANT elements keep the value as given; every other type is converted first, so a
    // failing conversion throws before the element changes.
    const Variant converted = VariantChangeType(value, type_);
    if (type_ == VT_BSTR)
        strings_[offset] = converted.String();
    else
        std::memcpy(bytes_.data() + offset * elementSize_, converted.ValueBytes().data(), elementSize_);
}

} // namespace zor::com
