#include "com/CreateInstance.h"

#include "com/ClassFactory.h"
#include "com/ComObject.h"
#include "com/OleSysError.h"
#include "com/ServerEntryPoints.h"
#include "com/ServerModule.h"

#include <cstdlib>
#include <dlfcn.h>
#include <optional>
#include <system_error>

namespace zor::com {

namespace fs = std::filesystem;

const fs::path& ProgramFolder() {
    static const fs::path folder = [] {
        std::error_code ec;
        if (const char* home = std::getenv("ZORDRAW_HOME"); home && *home)
            return fs::weakly_canonical(home, ec);
        return fs::canonical("/proc/self/exe", ec).parent_path();
    }();
    return folder;
}

namespace {

[[noreturn]] void Fail(const std::string& text, HRESULT hr) {
    throw OleSysError(text, hr);
}

// The registered library, checked to lie directly in the program folder, so
// that an entry pointing elsewhere never gets code loaded into the process.
fs::path TrustedLibrary(const GUID& clsid, const UserRegistry& registry) {
    std::optional<std::string> registered;
    try {
        registered = registry.ReadString(ClassKey(clsid) + "\\InprocServer32");
    } catch (const RegistryError& e) {
        Fail(e.what(), REGDB_E_READREGDB);
    }
    if (!registered || registered->empty())
        Fail("Class " + clsid.ToString() + " is not registered", REGDB_E_CLASSNOTREG);
    const fs::path library(*registered);
    if (!library.is_absolute())
        Fail("The library of class " + clsid.ToString() + " is registered without a full path: " + *registered,
             E_ACCESSDENIED);
    std::error_code ec;
    const fs::path resolved = fs::canonical(library, ec);
    if (ec)
        Fail("Cannot find the library " + *registered, HRESULT_MOD_NOT_FOUND);
    const fs::path folder = fs::canonical(ProgramFolder(), ec);
    if (ec || resolved.parent_path() != folder)
        Fail("The library " + resolved.string() + " is not in the program folder " + ProgramFolder().string(),
             E_ACCESSDENIED);
    return resolved;
}

DllGetClassObjectFn LoadServer(const fs::path& library) {
    // Loaded libraries stay: objects and types from them may outlive any count.
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle) {
        const char* error = dlerror();
        Fail("Cannot load the library " + library.string() + (error ? std::string(": ") + error : std::string()),
             HRESULT_MOD_NOT_FOUND);
    }
    auto entry = reinterpret_cast<DllGetClassObjectFn>(dlsym(handle, "DllGetClassObject"));
    if (!entry)
        Fail("The library " + library.string() + " has no DllGetClassObject", CO_E_ERRORINDLL);
    return entry;
}

} // namespace

HRESULT CreateInstance(const GUID& clsid, IUnknown* outer, const GUID& iid, void** object,
                       const UserRegistry* registry) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    return ComObject::Guard(IID_IUnknown, [&] {
        const fs::path library = TrustedLibrary(clsid, registry ? *registry : UserRegistry());
        const DllGetClassObjectFn getClassObject = LoadServer(library);
        ComPtr<IClassFactory> factory;
        const HRESULT hr = getClassObject(clsid, IID_IClassFactory, factory.PutVoid());
        if (Failed(hr))
            return hr;
        return factory->CreateInstance(outer, iid, object);
    });
}

} // namespace zor::com
