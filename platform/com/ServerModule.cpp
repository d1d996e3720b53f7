/*
 * Serves one library's classes to hosts and registers them. GetClassObject looks a class up by
 * CLSID and returns a new class factory for it, and the atomic object and lock counters decide
 * CanUnloadNow. RegisterServer and UnregisterServer write or delete the registry values that
 * Entries builds from each class and each library-wide callback, all keyed to the path dladdr
 * finds for the library.
 */
#include "com/ServerModule.h"

#include "com/ComObject.h"
#include "com/OleSysError.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <utility>

namespace zor::com {

std::string ClassKey(const GUID& clsid) {
    return "CLSID\\" + clsid.ToString();
}

ServerModule::ServerModule(const void* addressInLibrary) : address_(addressInLibrary) {}

void ServerModule::AddClass(ClassInfo info) {
    classes_.push_back(std::move(info));
}

HRESULT ServerModule::GetClassObject(const GUID& clsid, const GUID& iid, void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    return ComObject::Guard(IID_IClassFactory, [&] {
        const auto it =
            std::find_if(classes_.begin(), classes_.end(), [&](const ClassInfo& c) { return c.clsid == clsid; });
        if (it == classes_.end())
            throw OleSysError("Class " + clsid.ToString() + " is not available from this library",
                              CLASS_E_CLASSNOTAVAILABLE);
        // Each call makes a fresh factory holding this module and the class's creator, and returns
        // it only through QueryInterface for the requested iid.
        return MakeObject<ClassFactory>(*this, it->create)->QueryInterface(iid, object);
    });
}

HRESULT ServerModule::CanUnloadNow() const {
    return objects_.load() == 0 && locks_.load() == 0 ? S_OK : S_FALSE;
}

bool ServerModule::Unlock() noexcept {
    long current = locks_.load();
    // compare_exchange_weak reloads current when it fails, so the loop retries on races and
    // spurious failures and never takes the count below 0.
    while (current > 0)
        if (locks_.compare_exchange_weak(current, current - 1))
            return true;
    return false;
}

std::string ServerModule::LibraryPath() const {
    Dl_info info{};
    if (!dladdr(address_, &info) || !info.dli_fname)
        return {};
    char resolved[PATH_MAX];
    // If realpath cannot resolve the name, the name dladdr reported is returned as it is.
    if (!realpath(info.dli_fname, resolved))
        return info.dli_fname;
    return resolved;
}

void ServerModule::AddLibraryEntries(std::function<std::vector<RegistryValue>(const std::string&)> entries) {
    libraryEntries_.push_back(std::move(entries));
}

std::vector<RegistryValue> ServerModule::Entries(const std::string& path) const {
    std::vector<RegistryValue> values;
    auto append = [&](std::vector<RegistryValue> more) {
        values.insert(values.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    };
    for (const ClassInfo& info : classes_) {
        const std::string key = ClassKey(info.clsid);
        // For each class: the description as the key's default value, the library path as
        // InprocServer32's default value, and the ThreadingModel value.
        append({
            {key, "", info.description},
            {key + "\\InprocServer32", "", path},
            {key + "\\InprocServer32", "ThreadingModel", info.threadingModel},
        });
        if (info.extraEntries)
            append(info.extraEntries(path));
    }
    for (const auto& entries : libraryEntries_)
        append(entries(path));
    return values;
}

HRESULT ServerModule::RegisterServer(UserRegistry* registry) const {
    return ComObject::Guard(IID_IUnknown, [&] {
        const std::string path = LibraryPath();
        if (path.empty())
            throw OleSysError("Cannot find the path of the server library", SELFREG_E_CLASS);
        try {
            (registry ? *registry : UserRegistry()).Write(Entries(path));
        } catch (const RegistryError& e) {
            throw OleSysError(e.what(), SELFREG_E_CLASS);
        }
    });
}

HRESULT ServerModule::UnregisterServer(UserRegistry* registry) const {
    return ComObject::Guard(IID_IUnknown, [&] {
        std::vector<std::string> keys;
        // Keys come from the same Entries list that registration writes, so InprocServer32 appears
        // twice per class in keys.
        for (const RegistryValue& value : Entries(LibraryPath()))
            keys.push_back(value.key);
        try {
            (registry ? *registry : UserRegistry()).DeleteKeys(keys);
        } catch (const RegistryError& e) {
            throw OleSysError(e.what(), SELFREG_E_CLASS);
        }
    });
}

} // namespace zor::com
