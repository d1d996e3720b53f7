#pragma once

#include "com/Unknown.h"
#include "com/WideString.h"

#include <cstdint>

// The one class of the test server library.
namespace zor::com::test {

inline constexpr GUID CLSID_TestAdder{0x3C1A7E52, 0x0B4D, 0x4F0E, {0x9A, 0x61, 0x2D, 0x7C, 0x88, 0x15, 0xE4, 0x03}};
inline constexpr GUID IID_ITestAdder{0x3C1A7E53, 0x0B4D, 0x4F0E, {0x9A, 0x61, 0x2D, 0x7C, 0x88, 0x15, 0xE4, 0x03}};

class ITestAdder : public IUnknown {
public:
    using BaseInterface = IUnknown;

    virtual HRESULT Add(std::int32_t a, std::int32_t b, std::int32_t* sum) = 0;
    // Throws inside the server with `text` as the message.
    virtual HRESULT Throw(const BString& text) = 0;

protected:
    ~ITestAdder() = default;
};

} // namespace zor::com::test

template <>
struct zor::com::InterfaceId<zor::com::test::ITestAdder> {
    static constexpr const GUID& value = zor::com::test::IID_ITestAdder;
};
