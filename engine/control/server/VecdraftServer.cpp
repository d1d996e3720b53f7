// The four entry points of libVecdraftControl.so, the only names it exports.
#include "com/ServerEntryPoints.h"
#include "control/plumbing/ControlServer.h"

namespace {

// Only the address of this constant is used: it is handed to the module below.
const int anchor = 0;

// Both statics are built on the first call from any export, and C++ runs each initialiser exactly
// once. The lambda runs only after the module exists, so AddControlClasses fills it once, and
// every later call returns that same module.
zor::com::ServerModule& Module() {
    static zor::com::ServerModule module(&anchor);
    static const bool classesAdded = [] {
        zor::AddControlClasses(module);
        return true;
    }();
    (void)classesAdded;
    return module;
}

} // namespace

using zor::com::GUID;
using zor::com::HRESULT;

// Each of the four exports forwards to the one shared module, so whichever the host calls first
// builds it.
ZOR_SERVER_EXPORT HRESULT DllGetClassObject(const GUID& clsid, const GUID& iid, void** object) {
    return Module().GetClassObject(clsid, iid, object);
}

ZOR_SERVER_EXPORT HRESULT DllCanUnloadNow() {
    return Module().CanUnloadNow();
}

ZOR_SERVER_EXPORT HRESULT DllRegisterServer() {
    return Module().RegisterServer();
}

ZOR_SERVER_EXPORT HRESULT DllUnregisterServer() {
    return Module().UnregisterServer();
}
