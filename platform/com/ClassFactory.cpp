#include "com/ClassFactory.h"

#include "com/ServerModule.h"

#include <utility>

namespace zor::com {

// The module counts the factory as one of its objects: a host holding a
// factory will call into the library again.
ClassFactory::ClassFactory(ServerModule& module, Creator creator)
    : ComImpl(&module), module_(module), creator_(std::move(creator)) {}

HRESULT ClassFactory::CreateInstance(IUnknown* outer, const GUID& iid, void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (outer)
        return CLASS_E_NOAGGREGATION;
    return Guard(IID_IClassFactory, [&] {
        const ComPtr<IUnknown> created = creator_();
        if (!created)
            return E_UNEXPECTED;
        // An object that lacks the interface goes away with `created`.
        return created->QueryInterface(iid, object);
    });
}

HRESULT ClassFactory::LockServer(bool lock) {
    if (lock) {
        module_.Lock();
        return S_OK;
    }
    return module_.Unlock() ? S_OK : E_UNEXPECTED;
}

} // namespace zor::com
