#pragma once

#include "com/ComPtr.h"
#include "com/Dispatch.h"
#include "com/Variant.h"
#include "com/VariantConvert.h"
#include "com/WideString.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace zor::com {

enum class MemberKind : std::uint8_t {
    Method,
    Get,
    Put
};

// One row of a generated dispatch table: a member of an interface in its
// virtual-table order. `call` runs the member on an object of the table's
// interface (null for members of a dispatch-only interface that nobody
// implements in C++).
struct DispatchMember {
    DISPID dispid;
    MemberKind kind;
    const char* name;
    std::uint8_t argCount; // dispatch arguments, the result not counted
    bool hidden;
    HRESULT (*call)(void* self, std::span<Variant> args, Variant* result);
};

struct DispatchTable {
    const char* interfaceName;
    const GUID* iid;
    std::span<const DispatchMember> members;

    const DispatchMember* Find(DISPID dispid, std::uint16_t flags) const;
};

// Invoke served from a table. A member's own failure gives DISP_E_EXCEPTION
// with the code and description in excepInfo (or the member's code when the
// caller passed none); an argument of the wrong type gives DISP_E_TYPEMISMATCH
// with its index, in interface order, in argErr.
HRESULT InvokeByTable(const DispatchTable& table, void* self, DISPID member, std::uint16_t flags, DispParams* params,
                      Variant* result, ExcepInfo* excepInfo, std::uint32_t* argErr) noexcept;
HRESULT IdsOfNamesByTable(const DispatchTable& table, const char16_t* const* names, std::uint32_t count,
                          DISPID* ids) noexcept;

// The generated table of an interface, specialised beside it.
template <class I>
const DispatchTable& DispatchTableOf();

// IDispatch for a dual interface or an event handler, served from its table.
template <class I>
class DualDispatch : public I {
public:
    using BaseInterface = I;

    HRESULT GetTypeInfoCount(std::uint32_t* count) override {
        if (!count)
            return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(std::uint32_t, LCID, IUnknown** info) override {
        if (info)
            *info = nullptr;
        return E_NOTIMPL;
    }
    HRESULT GetIDsOfNames(const GUID&, const char16_t* const* names, std::uint32_t count, LCID, DISPID* ids) override {
        return IdsOfNamesByTable(DispatchTableOf<I>(), names, count, ids);
    }
    HRESULT Invoke(DISPID member, const GUID&, LCID, std::uint16_t flags, DispParams* params, Variant* result,
                   ExcepInfo* excepInfo, std::uint32_t* argErr) override {
        return InvokeByTable(DispatchTableOf<I>(), static_cast<I*>(this), member, flags, params, result, excepInfo,
                             argErr);
    }

protected:
    ~DualDispatch() = default;
};

// The conversions generated member thunks use.
namespace dispatch {

// Thrown by a conversion; InvokeByTable reports the argument's index.
struct ArgumentError {
    std::size_t index;
    HRESULT code;
};

template <class T>
inline constexpr bool kIsRecord = requires {
    T::kRecordId;
};

template <class T>
inline constexpr bool kIsInterfacePtr = std::is_pointer_v<T>&& std::is_base_of_v<IUnknown, std::remove_pointer_t<T>>;

template <class T>
Variant ToVariant(const T& value) {
    if constexpr (std::is_same_v<T, double>)
        return Variant::FromDouble(value);
    else if constexpr (std::is_same_v<T, VARIANT_BOOL>)
        return Variant::FromBool(value != 0);
    else if constexpr (std::is_same_v<T, std::int32_t> || std::is_enum_v<T>)
        return Variant::FromInt32(static_cast<std::int32_t>(value));
    else if constexpr (std::is_same_v<T, std::uint32_t>)
        return Variant::FromUInt32(value);
    else if constexpr (std::is_same_v<T, BString>)
        return Variant::FromString(value);
    else if constexpr (std::is_same_v<T, Variant>)
        return value;
    else if constexpr (kIsRecord<T>) {
        std::uint8_t bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        return Variant::FromRecord(T::kRecordId, bytes);
    } else if constexpr (kIsInterfacePtr<T>) {
        if constexpr (std::is_base_of_v<IDispatch, std::remove_pointer_t<T>>)
            return Variant::FromDispatch(value);
        else
            return Variant::FromUnknown(ComPtr<IUnknown>(value));
    } else
        static_assert(!sizeof(T), "no variant form");
}

template <class T>
T FromVariant(const Variant& raw, std::size_t index);

// An interface argument: null, or an object queried for the interface. The
// holder keeps the reference for the duration of the call.
template <class I>
ComPtr<I> InterfaceFromVariant(const Variant& raw, std::size_t index) {
    const Variant& v = raw.Deref();
    if (v.IsEmpty() || v.IsNull())
        return nullptr;
    if (v.Type() != VT_DISPATCH && v.Type() != VT_UNKNOWN)
        throw ArgumentError{index, DISP_E_TYPEMISMATCH};
    if (!v.Interface())
        return nullptr;
    ComPtr<I> result = v.Interface().template As<I>();
    if (!result)
        throw ArgumentError{index, DISP_E_TYPEMISMATCH};
    return result;
}

template <class T>
T FromVariant(const Variant& raw, std::size_t index) {
    try {
        if constexpr (std::is_same_v<T, double>)
            return VariantToDouble(raw);
        else if constexpr (std::is_same_v<T, VARIANT_BOOL>)
            return VariantToBool(raw) ? VARIANT_TRUE : VARIANT_FALSE;
        else if constexpr (std::is_same_v<T, std::int32_t> || std::is_enum_v<T>)
            return static_cast<T>(VariantToInt32(raw));
        else if constexpr (std::is_same_v<T, std::uint32_t>) {
            const std::int64_t n = VariantToInt64(raw);
            // Colours come as signed or unsigned 32-bit numbers.
            if (n < INT32_MIN || n > static_cast<std::int64_t>(UINT32_MAX))
                throw ArgumentError{index, DISP_E_OVERFLOW};
            return static_cast<std::uint32_t>(n);
        } else if constexpr (std::is_same_v<T, BString>)
            return VariantToString(raw);
        else if constexpr (std::is_same_v<T, Variant>)
            return raw.Deref();
        else if constexpr (kIsRecord<T>) {
            const Variant& v = raw.Deref();
            if (v.Type() != VT_RECORD || v.RecordType() != T::kRecordId || v.RecordBytes().size() != sizeof(T))
                throw ArgumentError{index, DISP_E_TYPEMISMATCH};
            T value;
            std::memcpy(&value, v.RecordBytes().data(), sizeof(T));
            return value;
        } else
            static_assert(!sizeof(T), "no variant form");
    } catch (const VariantConversionError& e) {
        throw ArgumentError{index, e.Why() == VariantConversionError::Reason::Overflow ? DISP_E_OVERFLOW
                                                                                       : DISP_E_TYPEMISMATCH};
    } catch (const std::logic_error&) {
        throw ArgumentError{index, DISP_E_TYPEMISMATCH};
    }
}

// An out or in/out argument must be a reference the callee can write through;
// checked before the call so a refused call has no effect.
void CheckOut(std::span<Variant> args, std::size_t index);

// Writes through the by-reference variant of an out or in/out argument; a
// typed reference keeps its type, so the value is converted to it.
void WriteOutVariant(std::span<Variant> args, std::size_t index, Variant value);

template <class T>
void WriteOut(std::span<Variant> args, std::size_t index, const T& value) {
    WriteOutVariant(args, index, ToVariant(value));
}

} // namespace dispatch

} // namespace zor::com
