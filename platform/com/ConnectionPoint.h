#pragma once

#include "com/ComPtr.h"
#include "com/Unknown.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

namespace zor::com {

inline constexpr GUID IID_IConnectionPointContainer{
    0xB196B284, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
inline constexpr GUID IID_IConnectionPoint{
    0xB196B286, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};

class IConnectionPoint;

class IConnectionPointContainer : public IUnknown {
public:
    using BaseInterface = IUnknown;

    // The connection point for the outgoing interface `iid`.
    virtual HRESULT FindConnectionPoint(const GUID& iid, IConnectionPoint** point) = 0;

protected:
    ~IConnectionPointContainer() = default;
};

class IConnectionPoint : public IUnknown {
public:
    using BaseInterface = IUnknown;

    virtual HRESULT GetConnectionInterface(GUID* iid) = 0;
    virtual HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) = 0;
    // Connects a sink; the cookie undoes it.
    virtual HRESULT Advise(IUnknown* sink, std::uint32_t* cookie) = 0;
    virtual HRESULT Unadvise(std::uint32_t cookie) = 0;

protected:
    ~IConnectionPoint() = default;
};

template <>
struct InterfaceId<IConnectionPointContainer> {
    static constexpr const GUID& value = IID_IConnectionPointContainer;
};
template <>
struct InterfaceId<IConnectionPoint> {
    static constexpr const GUID& value = IID_IConnectionPoint;
};

// A connection point living inside its container: it shares the container's
// reference count, so a host holding it keeps the container alive and no
// cycle forms. Sinks are held with a reference while connected.
class ConnectionPoint final : public IConnectionPoint {
public:
    // Told the sink now in effect after each Advise and Unadvise: the newest
    // sink after Advise, the oldest remaining one (or null) after Unadvise.
    using SinkChanged = std::function<void(IUnknown* sink)>;

    ConnectionPoint(IConnectionPointContainer& container, const GUID& iid, std::size_t maxSinks,
                    SinkChanged changed = {});
    ~ConnectionPoint();
    ConnectionPoint(const ConnectionPoint&) = delete;
    ConnectionPoint& operator=(const ConnectionPoint&) = delete;

    HRESULT QueryInterface(const GUID& iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetConnectionInterface(GUID* iid) override;
    HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) override;
    HRESULT Advise(IUnknown* sink, std::uint32_t* cookie) override;
    HRESULT Unadvise(std::uint32_t cookie) override;

    const GUID& Iid() const { return iid_; }
    // A copy, so a sink may disconnect while it is being called.
    std::vector<ComPtr<IUnknown>> Sinks() const;

private:
    struct Connection {
        std::uint32_t cookie;
        ComPtr<IUnknown> sink;
    };

    IConnectionPointContainer& container_;
    GUID iid_;
    std::size_t maxSinks_;
    SinkChanged changed_;
    std::vector<Connection> connections_;
    std::uint32_t nextCookie_ = 1;
};

// FindConnectionPoint over a container's points.
HRESULT FindConnectionPointIn(std::initializer_list<ConnectionPoint*> points, const GUID& iid,
                              IConnectionPoint** point);

} // namespace zor::com
