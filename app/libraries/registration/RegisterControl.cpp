/*
 * Registers the control library from the program's own folder. Entries that name another folder
 * are deleted first, then the library registers itself, and only after that succeeds is the folder
 * written. Each registry error or registration failure ends in false, with a message.
 */
#include "registration/RegisterControl.h"

#include "registration/RegPath.h"

#include "com/CreateInstance.h"
#include "com/ErrorInfo.h"
#include "com/ServerModule.h"
#include "com/WideString.h"
#include "typelib/VecdraftControl.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace zor::app {

namespace fs = std::filesystem;

namespace {

// Removes the control's registration when any of its library paths names a
// folder other than `folder`: the entries are data, never a place to load from.
void RemoveForeignRegistration(com::UserRegistry& registry, const fs::path& folder) {
    const std::string typeLib = "TypeLib\\" + vecdraft::LIBID_VecdraftControl.ToString();
    std::vector<std::string> pathKeys = {com::ClassKey(vecdraft::CLSID_Vecdraft) + "\\InprocServer32",
                                         com::ClassKey(vecdraft::CLSID_Properties) + "\\InprocServer32"};
    // The type library entries are generated for this folder only to learn their key names; their
    // values are not used.
    for (const com::RegistryValue& value : vecdraft::TypeLibRegistryEntries((folder / kControlLibraryName).string()))
        if (value.key.ends_with("\\linux64"))
            pathKeys.push_back(value.key);
    for (const std::string& key : pathKeys) {
        const std::optional<std::string> path = registry.ReadString(key);
        // One foreign path is enough to delete both class keys and the whole type library key. An
        // absent value is no reason to delete anything.
        if (path && fs::path(*path).parent_path() != folder) {
            registry.DeleteKeys(
                {com::ClassKey(vecdraft::CLSID_Vecdraft), com::ClassKey(vecdraft::CLSID_Properties), typeLib});
            return;
        }
    }
}

} // namespace

bool RegisterControl(std::string* error) {
    const auto fail = [&](std::string text) {
        if (error)
            *error = std::move(text);
        return false;
    };
    const fs::path& folder = com::CodeFolder();
    com::UserRegistry registry;
    try {
        RemoveForeignRegistration(registry, folder);
    } catch (const com::RegistryError& e) {
        return fail(e.what());
    }
    if (com::Failed(com::RegisterServer(folder / kControlLibraryName)))
        return fail(com::Utf16ToUtf8(com::TakeErrorDescription()));
    try {
        // Appending an empty element to the folder path adds the trailing separator that gets
        // stored.
        WriteRegPath((folder / "").string(), registry);
    } catch (const com::RegistryError& e) {
        return fail(e.what());
    }
    return true;
}

} // namespace zor::app
