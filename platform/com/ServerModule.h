#pragma once

#include "com/ClassFactory.h"
#include "com/Guid.h"
#include "com/HResult.h"
#include "com/UserRegistry.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace zor::com {

// The server side of one library: its classes, the count of its live objects
// and of server locks, and its registration. Each library holds one instance.
class ServerModule {
public:
    struct ClassInfo {
        GUID clsid;
        std::string description;
        std::string threadingModel = "Apartment";
        ClassFactory::Creator create;
        // Further registry values, given the library's path (control entries,
        // type-library link). Their keys are removed again on unregistering.
        std::function<std::vector<RegistryValue>(const std::string& libraryPath)> extraEntries;
    };

    // `addressInLibrary` is any address inside the library, from which its
    // path is found for registration.
    explicit ServerModule(const void* addressInLibrary);

    void AddClass(ClassInfo info);
    // Registry values of the library as a whole (its type library), given its path.
    void AddLibraryEntries(std::function<std::vector<RegistryValue>(const std::string& libraryPath)> entries);

    // The factory of a class of this library; CLASS_E_CLASSNOTAVAILABLE for others.
    HRESULT GetClassObject(const GUID& clsid, const GUID& iid, void** object);
    // S_OK when no object (a class factory included) lives and no lock is
    // held, else S_FALSE.
    HRESULT CanUnloadNow() const;
    // Write and remove this library's entries in the per-user registry (null:
    // the user's own).
    HRESULT RegisterServer(UserRegistry* registry = nullptr) const;
    HRESULT UnregisterServer(UserRegistry* registry = nullptr) const;

    // The full path of the library file.
    std::string LibraryPath() const;

    long ObjectCount() const { return objects_.load(); }
    long LockCount() const { return locks_.load(); }

    void ObjectCreated() noexcept { ++objects_; }
    void ObjectDestroyed() noexcept { --objects_; }
    void Lock() noexcept { ++locks_; }
    // False, with the count left at 0, for an unlock without a lock.
    bool Unlock() noexcept;

private:
    std::vector<RegistryValue> Entries(const std::string& path) const;

    const void* address_;
    std::vector<ClassInfo> classes_;
    std::vector<std::function<std::vector<RegistryValue>(const std::string&)>> libraryEntries_;
    std::atomic<long> objects_{0};
    std::atomic<long> locks_{0};
};

// The registry key of a class, "CLSID\{...}".
std::string ClassKey(const GUID& clsid);

} // namespace zor::com
