/*
 * Implements a connection point whose reference count is its container's and which keeps connected
 * sinks in insertion order, each under a cookie from a counter starting at 1. Advise and Unadvise
 * update the list first and then tell the owner's SinkChanged callback which sink is now in
 * effect. The callback runs under Guard, so an exception from it becomes a failure result instead
 * of leaving the method.
 */
#include "com/ConnectionPoint.h"

#include "com/ComObject.h"

#include <algorithm>
#include <utility>

namespace zor::com {

ConnectionPoint::ConnectionPoint(IConnectionPointContainer& container, const GUID& iid, std::size_t maxSinks,
                                 SinkChanged changed)
    : container_(container), iid_(iid), maxSinks_(maxSinks), changed_(std::move(changed)) {}

ConnectionPoint::~ConnectionPoint() = default;

HRESULT ConnectionPoint::QueryInterface(const GUID& iid, void** object) {
    if (!object)
        return E_POINTER;
    // Only IUnknown and IConnectionPoint are answered here, and the IUnknown handed out is this
    // point's own, not the container's.
    if (iid == IID_IUnknown || iid == IID_IConnectionPoint) {
        *object = static_cast<IConnectionPoint*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG ConnectionPoint::AddRef() {
    return container_.AddRef();
}

ULONG ConnectionPoint::Release() {
    return container_.Release();
}

HRESULT ConnectionPoint::GetConnectionInterface(GUID* iid) {
    if (!iid)
        return E_POINTER;
    *iid = iid_;
    return S_OK;
}

HRESULT ConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** container) {
    if (!container)
        return E_POINTER;
    container_.AddRef();
    *container = &container_;
    return S_OK;
}

HRESULT ConnectionPoint::Advise(IUnknown* sink, std::uint32_t* cookie) {
    if (!cookie)
        return E_POINTER;
    *cookie = 0;
    if (!sink)
        return E_POINTER;
    if (connections_.size() >= maxSinks_)
        return CONNECT_E_ADVISELIMIT;
    try {
        connections_.push_back({nextCookie_, ComPtr<IUnknown>(sink)});
    } catch (...) {
        return E_OUTOFMEMORY;
    }
    *cookie = nextCookie_++;
    return ComObject::Guard(IID_IConnectionPoint, [&] {
        if (changed_)
            changed_(sink);
    });
}

HRESULT ConnectionPoint::Unadvise(std::uint32_t cookie) {
    const auto it =
        std::find_if(connections_.begin(), connections_.end(), [&](const Connection& c) { return c.cookie == cookie; });
    if (it == connections_.end())
        return CONNECT_E_NOCONNECTION;
    // Released only after the owner has stopped using it.
    const ComPtr<IUnknown> leaving = std::move(it->sink);
    connections_.erase(it);
    return ComObject::Guard(IID_IConnectionPoint, [&] {
        if (changed_)
            changed_(connections_.empty() ? nullptr : connections_.front().sink.Get());
    });
}

std::vector<ComPtr<IUnknown>> ConnectionPoint::Sinks() const {
    std::vector<ComPtr<IUnknown>> sinks;
    for (const Connection& c : connections_)
        sinks.push_back(c.sink);
    return sinks;
}

HRESULT FindConnectionPointIn(std::initializer_list<ConnectionPoint*> points, const GUID& iid,
                              IConnectionPoint** point) {
    if (!point)
        return E_POINTER;
    *point = nullptr;
    // Points are checked in the order given and the first whose interface matches wins; the
    // reference it adds is the container's.
    for (ConnectionPoint* candidate : points) {
        if (candidate->Iid() == iid) {
            candidate->AddRef();
            *point = candidate;
            return S_OK;
        }
    }
    return CONNECT_E_NOCONNECTION;
}

} // namespace zor::com
