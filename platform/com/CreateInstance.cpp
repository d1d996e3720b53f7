/*
 * Locates, vets and loads in-process server libraries and calls their entry points. CreateInstance
 * reads the library path from the registry, TrustedLibrary resolves it and requires it to sit
 * directly in CodeFolder, ServerEntry loads it and looks up the entry point, and the factory that
 * entry point yields creates the object; RegisterServer skips the registry step. Every failure is
 * thrown as OleSysError and turned into its HRESULT and description by Guard.
 */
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

const fs::path& CodeFolder() {
    // A function-local static, so the folder is computed once, on the first call, and the same
    // path is returned afterwards.
    static const fs::path folder = [] {
        std::error_code ec;
        return fs::canonical("/proc/self/exe", ec).parent_path();
    }();
    return folder;
}

namespace {

[[noreturn]] void Fail(const std::string& text, HRESULT hr) {
    throw OleSysError(text, hr);
}

// The library, checked to lie directly in the code folder, so that a path
// pointing elsewhere never gets code loaded into the process.
fs::path TrustedLibrary(const std::string& library) {
    if (!fs::path(library).is_absolute())
        Fail("The library is not named by a full path: " + library, E_ACCESSDENIED);
    std::error_code ec;
    // canonical follows symbolic links and removes dot segments, so the comparison below sees
    // where the file really lies.
    const fs::path resolved = fs::canonical(library, ec);
    if (ec)
        Fail("Cannot find the library " + library, HRESULT_MOD_NOT_FOUND);
    // The parent must match exactly, so a library in a subfolder of the code folder is refused as
    // well.
    if (resolved.parent_path() != CodeFolder())
        Fail("The library " + resolved.string() + " is not in the program's folder " + CodeFolder().string(),
             E_ACCESSDENIED);
    return resolved;
}

fs::path RegisteredLibrary(const GUID& clsid, const UserRegistry& registry) {
    std::optional<std::string> registered;
    try {
        registered = registry.ReadString(ClassKey(clsid) + "\\InprocServer32");
    } catch (const RegistryError& e) {
        Fail(e.what(), REGDB_E_READREGDB);
    }
    // A missing value and an empty one are both treated as not registered.
    if (!registered || registered->empty())
        Fail("Class " + clsid.ToString() + " is not registered", REGDB_E_CLASSNOTREG);
    return TrustedLibrary(*registered);
}

// An entry point of a trusted library, which stays loaded: objects and types
// from it may outlive any count.
template <class Fn>
Fn ServerEntry(const fs::path& library, const char* name) {
    // RTLD_NOW resolves every symbol at load so missing dependencies fail here rather than later;
    // RTLD_NODELETE keeps the library mapped even if its handle is closed.
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle) {
        const char* error = dlerror();
        Fail("Cannot load the library " + library.string() + (error ? std::string(": ") + error : std::string()),
             HRESULT_MOD_NOT_FOUND);
    }
    auto entry = reinterpret_cast<Fn>(dlsym(handle, name));
    if (!entry)
        Fail("The library " + library.string() + " has no " + name, CO_E_ERRORINDLL);
    return entry;
}

} // namespace

HRESULT CreateInstance(const GUID& clsid, IUnknown* outer, const GUID& iid, void** object,
                       const UserRegistry* registry) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    return ComObject::Guard(IID_IUnknown, [&] {
        const fs::path library = RegisteredLibrary(clsid, registry ? *registry : UserRegistry());
        const auto getClassObject = ServerEntry<DllGetClassObjectFn>(library, "DllGetClassObject");
        ComPtr<IClassFactory> factory;
        const HRESULT hr = getClassObject(clsid, IID_IClassFactory, factory.PutVoid());
        if (Failed(hr))
            return hr;
        return factory->CreateInstance(outer, iid, object);
    });
}

HRESULT RegisterServer(const fs::path& library) {
    return ComObject::Guard(IID_IUnknown, [&] {
        const fs::path trusted = TrustedLibrary(library.string());
        return ServerEntry<DllRegisterServerFn>(trusted, "DllRegisterServer")();
    });
}

} // namespace zor::com
