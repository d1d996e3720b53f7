#pragma once

// The element codes in use, which a host asks for each new code instead of
// reading every element of a large drawing. The control answers it beside
// IControlWindow and IControlTools.

#include "com/Unknown.h"
#include "com/WideString.h"

#include <cstdint>

namespace zor::vecdraft {

using namespace zor::com;

inline constexpr GUID IID_IControlCodes{0x6B1E3D22, 0x51A4, 0x4C7E, {0x9F, 0x2B, 0x83, 0x0D, 0x4A, 0x6C, 0x11, 0x50}};

class IControlCodes : public IUnknown {
public:
    using BaseInterface = IUnknown;

    // The highest number that follows letter (one character) in the codes
    // the drawing's top-level elements hold in the property: S_OK with it,
    // or S_FALSE and 0 when no such code counts. A code counts when the rest
    // after its first character is a whole number below the 64-bit limit.
    virtual HRESULT GetHighestCode(const BString& property, const BString& letter, std::int64_t* highest) = 0;

protected:
    ~IControlCodes() = default;
};

} // namespace zor::vecdraft

template <>
struct zor::com::InterfaceId<zor::vecdraft::IControlCodes> {
    static constexpr const GUID& value = zor::vecdraft::IID_IControlCodes;
};
