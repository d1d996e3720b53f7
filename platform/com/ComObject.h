#pragma once

#include "com/ComPtr.h"
#include "com/ErrorInfo.h"
#include "com/HResult.h"
#include "com/Unknown.h"

#include <atomic>
#include <concepts>
#include <new>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace zor::com {

class ServerModule;

// Reference counting, the count of live objects of a server module, and the
// guard every interface member runs in.
class ComObject {
public:
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    ULONG RefCount() const noexcept { return refs_.load(); }

    // Runs a member body. An exception becomes a failure result with its text
    // as the thread's error description (an OleSysError gives its own code,
    // running out of memory E_OUTOFMEMORY, anything else E_UNEXPECTED), so no
    // exception leaves the member. A body may return void or its own HRESULT;
    // success empties the error slot, a returned failure leaves it alone.
    template <class Body>
    static HRESULT Guard(const GUID& iid, Body&& body) noexcept {
        try {
            if constexpr (std::is_void_v<std::invoke_result_t<Body>>) {
                std::forward<Body>(body)();
                SetErrorInfo(nullptr);
                return S_OK;
            } else {
                const HRESULT hr = std::forward<Body>(body)();
                if (Succeeded(hr))
                    SetErrorInfo(nullptr);
                return hr;
            }
        } catch (...) {
            return ReportCurrentException(iid);
        }
    }

    // For use inside a catch block: the failure result of the exception in
    // flight, with its text set as the error description.
    static HRESULT ReportCurrentException(const GUID& iid) noexcept;
    // Sets `description` as the error description and returns `hr`.
    static HRESULT ReportError(const GUID& iid, HRESULT hr, std::u16string_view description) noexcept;

protected:
    // `module` counts this object while it lives; null for objects a host makes
    // for itself (event sinks).
    explicit ComObject(ServerModule* module = nullptr) noexcept;
    virtual ~ComObject();

    ULONG AddRefImpl() noexcept { return ++refs_; }
    ULONG ReleaseImpl() noexcept {
        const ULONG left = --refs_;
        if (left == 0)
            delete this;
        return left;
    }

private:
    std::atomic<ULONG> refs_{1};
    ServerModule* module_;
};

namespace detail {

// Walks an interface and its bases; helper layers without an identifier of
// their own (the dispatch implementation) are passed through.
template <class I>
void* FindInterface(I* self, const GUID& iid) noexcept {
    if constexpr (requires { InterfaceId<I>::value; })
        if (iid == IidOf<I>)
            return self;
    if constexpr (requires { typename I::BaseInterface; })
        return FindInterface<typename I::BaseInterface>(self, iid);
    else
        return nullptr;
}

} // namespace detail

// An object implementing `Interfaces` (and their base interfaces). It is born
// with one reference, which Make hands to the caller. IUnknown is answered
// through the first interface, so every query for it gives the same pointer.
template <class... Interfaces>
class ComImpl : public ComObject, public Interfaces... {
public:
    HRESULT QueryInterface(const GUID& iid, void** object) override {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        ((*object = *object ? *object : detail::FindInterface<Interfaces>(static_cast<Interfaces*>(this), iid)), ...);
        if (!*object) {
            *object = QueryExtraInterface(iid);
            if (!*object)
                return E_NOINTERFACE;
        }
        AddRefImpl();
        return S_OK;
    }
    ULONG AddRef() override { return AddRefImpl(); }
    ULONG Release() override { return ReleaseImpl(); }

    // The identity IUnknown, the one QueryInterface hands out.
    IUnknown* Unknown() noexcept { return static_cast<FirstInterface*>(this); }

protected:
    using ComObject::ComObject;
    using FirstInterface = std::tuple_element_t<0, std::tuple<Interfaces...>>;

    // For interfaces served by a sub-object (connection point containers);
    // the result must share this object's reference count.
    virtual void* QueryExtraInterface(const GUID&) { return nullptr; }
};

// Creates an object with the caller owning its first reference.
template <class T, class... Args>
ComPtr<T> MakeObject(Args&&... args) {
    return ComPtr<T>::Attach(new T(std::forward<Args>(args)...));
}

// The same, handing out the object's IUnknown (for class factories).
template <class T, class... Args>
ComPtr<IUnknown> MakeUnknown(Args&&... args) {
    return ComPtr<IUnknown>::Attach((new T(std::forward<Args>(args)...))->Unknown());
}

} // namespace zor::com
