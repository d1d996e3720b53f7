#pragma once

#include "com/Guid.h"
#include "com/HResult.h"

#include <cstdint>

namespace zor::com {

using ULONG = std::uint32_t;

inline constexpr GUID IID_IUnknown{0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// Every interface starts with these three slots. Objects free themselves on the
// last Release; nobody deletes through an interface pointer.
class IUnknown {
public:
    // On success *object holds an added reference; on failure it is null.
    virtual HRESULT QueryInterface(const GUID& iid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    ~IUnknown() = default;
};

// The interface identifier of an interface type, declared beside each interface.
template <class Interface>
struct InterfaceId;

template <>
struct InterfaceId<IUnknown> {
    static constexpr const GUID& value = IID_IUnknown;
};

template <class Interface>
inline constexpr const GUID& IidOf = InterfaceId<Interface>::value;

} // namespace zor::com
