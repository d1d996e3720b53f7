#pragma once

#include "com/Unknown.h"
#include "com/Variant.h"

#include <cstdint>
#include <span>
#include <string>

namespace zor::com {

using DISPID = std::int32_t;
using LCID = std::uint32_t;

inline constexpr DISPID DISPID_UNKNOWN = -1;

inline constexpr std::uint16_t DISPATCH_METHOD = 1;
inline constexpr std::uint16_t DISPATCH_PROPERTYGET = 2;
inline constexpr std::uint16_t DISPATCH_PROPERTYPUT = 4;

// Arguments of a late-bound call, in the order the interface lists them (not
// reversed); a property put passes the new value last. An out or in/out
// parameter is a by-reference variant the callee writes through.
struct DispParams {
    std::span<Variant> args;
};

// Filled when Invoke returns DISP_E_EXCEPTION: the member's own failure and its text.
struct ExcepInfo {
    HRESULT scode = S_OK;
    std::u16string source;
    std::u16string description;
};

inline constexpr GUID IID_IDispatch{0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

class IDispatch : public IUnknown {
public:
    using BaseInterface = IUnknown;

    virtual HRESULT GetTypeInfoCount(std::uint32_t* count) = 0;
    virtual HRESULT GetTypeInfo(std::uint32_t index, LCID lcid, IUnknown** info) = 0;
    // The first name is a member, matched without regard to ASCII case.
    virtual HRESULT GetIDsOfNames(const GUID& iid, const char16_t* const* names, std::uint32_t count, LCID lcid,
                                  DISPID* ids) = 0;
    virtual HRESULT Invoke(DISPID member, const GUID& iid, LCID lcid, std::uint16_t flags, DispParams* params,
                           Variant* result, ExcepInfo* excepInfo, std::uint32_t* argErr) = 0;

protected:
    ~IDispatch() = default;
};

template <>
struct InterfaceId<IDispatch> {
    static constexpr const GUID& value = IID_IDispatch;
};

} // namespace zor::com
