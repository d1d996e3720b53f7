#pragma once

#include "com/ComObject.h"
#include "com/Unknown.h"

#include <functional>

namespace zor::com {

inline constexpr GUID IID_IClassFactory{0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

class IClassFactory : public IUnknown {
public:
    using BaseInterface = IUnknown;

    virtual HRESULT CreateInstance(IUnknown* outer, const GUID& iid, void** object) = 0;
    // Keeps the server loaded without a live object; calls pair up.
    virtual HRESULT LockServer(bool lock) = 0;

protected:
    ~IClassFactory() = default;
};

template <>
struct InterfaceId<IClassFactory> {
    static constexpr const GUID& value = IID_IClassFactory;
};

class ServerModule;

// Makes the objects of one class. The creator returns the new object's first
// reference; aggregation is not offered. A live factory keeps its server
// loaded, as its objects do.
class ClassFactory final : public ComImpl<IClassFactory> {
public:
    using Creator = std::function<ComPtr<IUnknown>()>;

    ClassFactory(ServerModule& module, Creator creator);

    HRESULT CreateInstance(IUnknown* outer, const GUID& iid, void** object) override;
    HRESULT LockServer(bool lock) override;

private:
    ServerModule& module_;
    Creator creator_;
};

} // namespace zor::com
