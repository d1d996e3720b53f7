#pragma once

#include "com/ComPtr.h"
#include "com/UserFolders.h"
#include "com/UserRegistry.h"

#include <filesystem>

namespace zor::com {

// The folder of the running executable, resolved once from /proc/self/exe and
// never from the environment: code (server libraries, programs to start) is
// trusted only from here.
const std::filesystem::path& CodeFolder();

// Creates an object of a registered class: reads the library from the class's
// InprocServer32 key, loads it only when it lies directly in the code folder
// (and never unloads it), and asks its DllGetClassObject for the
// factory. Failures set an error description:
// REGDB_E_CLASSNOTREG when the class is not registered, E_ACCESSDENIED for a
// library elsewhere, HRESULT_MOD_NOT_FOUND when it cannot be loaded,
// CO_E_ERRORINDLL without the entry point, and what the library answers.
// `registry` null means the user's registry.
HRESULT CreateInstance(const GUID& clsid, IUnknown* outer, const GUID& iid, void** object,
                       const UserRegistry* registry = nullptr);

// Registers a server library in process: the library must lie directly in
// the code folder; it is loaded as CreateInstance loads it and its
// DllRegisterServer called. Fails as CreateInstance does, else answers what
// the library answers.
HRESULT RegisterServer(const std::filesystem::path& library);

template <class T>
HRESULT CreateInstance(const GUID& clsid, ComPtr<T>& object, const UserRegistry* registry = nullptr) {
    return CreateInstance(clsid, nullptr, IidOf<T>, object.PutVoid(), registry);
}

} // namespace zor::com
