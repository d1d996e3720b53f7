#pragma once

#include "com/Unknown.h"

#include <cstdint>

namespace zor::com {

// 0x00BBGGRR.
using OLE_COLOR = std::uint32_t;

inline constexpr GUID IID_IPicture{0x7BF80980, 0xBF32, 0x101A, {0x8B, 0xBB, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB}};
inline constexpr GUID IID_IFont{0xBEF6E002, 0xA874, 0x101A, {0x8B, 0xBA, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB}};

// The standard picture and font objects a control hands to hosts. Their
// members come with the code that makes them.
class IPicture : public IUnknown {
public:
    using BaseInterface = IUnknown;

protected:
    ~IPicture() = default;
};

class IFont : public IUnknown {
public:
    using BaseInterface = IUnknown;

protected:
    ~IFont() = default;
};

template <>
struct InterfaceId<IPicture> {
    static constexpr const GUID& value = IID_IPicture;
};
template <>
struct InterfaceId<IFont> {
    static constexpr const GUID& value = IID_IFont;
};

} // namespace zor::com
