#pragma once

#include "com/ComPtr.h"
#include "com/Guid.h"
#include "com/VarType.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace zor::com {

class SafeArray;
class IDispatch;

// An interface a variant carries; compared by pointer.
using InterfaceHandle = ComPtr<IUnknown>;

// Copyable OLE Automation variant. Scalars sit in an 8-byte little-endian value
// area; strings are UTF-16; an array variant owns its SafeArray (copies copy
// it); a record variant holds its record's type and bytes; a by-reference variant points to a Variant owned by someone
// else, of the base type, or of any type for VT_VARIANT | VT_BYREF.
class Variant {
public:
    using ValueArea = std::array<std::uint8_t, 8>;

    Variant() noexcept;
    ~Variant();
    Variant(const Variant& other);
    Variant(Variant&& other) noexcept;
    Variant& operator=(const Variant& other);
    Variant& operator=(Variant&& other) noexcept;

    static Variant Null();
    static Variant FromInt8(std::int8_t value);
    static Variant FromByte(std::uint8_t value);
    static Variant FromInt16(std::int16_t value);
    static Variant FromUInt16(std::uint16_t value);
    static Variant FromInt32(std::int32_t value);
    static Variant FromUInt32(std::uint32_t value);
    static Variant FromInt64(std::int64_t value);
    static Variant FromUInt64(std::uint64_t value);
    static Variant FromSingle(float value);
    static Variant FromDouble(double value);
    // Currency as its scaled integer: 1.5 is 15000.
    static Variant FromCurrency(std::int64_t scaled);
    static Variant FromDate(double oleDate);
    static Variant FromBool(bool value);
    static Variant FromError(std::int32_t scode);
    static Variant FromString(std::u16string text);
    static Variant FromUtf8(std::string_view text);
    static Variant FromArray(SafeArray array);
    // Both add a reference of their own.
    static Variant FromDispatch(IDispatch* object);
    static Variant FromUnknown(InterfaceHandle object);
    // A record of the type `recordType`, its fields packed little-endian.
    static Variant FromRecord(const GUID& recordType, std::span<const std::uint8_t> bytes);
    // A scalar of `type` (no flags) from the first ScalarSize(type) bytes;
    // VT_EMPTY, VT_NULL and VT_DECIMAL take no bytes. Other types throw
    // std::invalid_argument.
    static Variant FromValueBytes(VARTYPE type, std::span<const std::uint8_t> bytes);
    // VT_BYREF | target's type; the target must outlive the reference.
    static Variant RefTo(Variant& target);
    // VT_VARIANT | VT_BYREF.
    static Variant RefToVariant(Variant& target);

    VARTYPE Type() const { return vt_; }
    VARTYPE BaseType() const { return vt_ & VT_TYPEMASK; }
    bool IsEmpty() const { return vt_ == VT_EMPTY; }
    bool IsNull() const { return vt_ == VT_NULL; }
    bool IsArray() const { return (vt_ & VT_ARRAY) != 0; }
    bool IsByRef() const { return (vt_ & VT_BYREF) != 0; }

    // The value area of this variant itself (a reference's is all zeros).
    const ValueArea& ValueBytes() const { return value_; }
    template <class T>
    T ValueAs() const {
        static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= sizeof(ValueArea));
        T result;
        std::memcpy(&result, value_.data(), sizeof(T));
        return result;
    }

    // Accessors throw std::logic_error when the variant is not of that kind.
    const std::u16string& String() const;
    const SafeArray& Array() const;
    SafeArray& Array();
    Variant* Ref() const;
    const InterfaceHandle& Interface() const;
    // The IDispatch of a VT_DISPATCH variant.
    ComPtr<IDispatch> Dispatch() const;
    const GUID& RecordType() const;
    std::span<const std::uint8_t> RecordBytes() const;

    // The variant a reference chain ends at (this one when not by reference).
    // Throws std::logic_error on a stale typed reference or a cycle.
    const Variant& Deref() const;

    void Clear() noexcept;

    friend bool operator==(const Variant& a, const Variant& b);

private:
    template <class T>
    static Variant Scalar(VARTYPE type, T value);

    VARTYPE vt_ = VT_EMPTY;
    ValueArea value_{};
    std::u16string string_;
    std::unique_ptr<SafeArray> array_;
    Variant* ref_ = nullptr;
    InterfaceHandle object_;
    GUID recordType_;
    std::vector<std::uint8_t> record_;
};

} // namespace zor::com
