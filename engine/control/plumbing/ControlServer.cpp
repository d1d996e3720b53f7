/*
 * Registers the library's two creatable classes with the server module. Each entry pairs a factory
 * that builds the object bound to the module with a function that produces its registry values.
 * Both classes share ProgIdEntries for the class key's ProgID, type library, version and
 * programmable keys, and for the ProgID's link back to the class. The control adds its control,
 * misc-status and toolbox keys, and the type library's own entries follow both classes.
 */
#include "control/plumbing/ControlServer.h"

#include "control/objects/PropertiesIntf.h"
#include "control/vecdraft/Vecdraft.h"

#include <string>

namespace zor {

namespace {

// OLEMISC_SIMPLEFRAME and OLEMISC_ACTSLIKELABEL, with the bits every control
// carries: RECOMPOSEONRESIZE, CANTLINKINSIDE, INSIDEOUT, ACTIVATEWHENVISIBLE
// and SETCLIENTSITEFIRST.
constexpr std::uint32_t kMiscStatus = 0x12000 | 0x1 | 0x10 | 0x80 | 0x100 | 0x20000;
// Pins the combined value, so an edit to the listed bits cannot silently change what is
// registered.
static_assert(kMiscStatus == 0x32191);

const std::string kLibraryName = "VecdraftControl";

std::vector<com::RegistryValue> ProgIdEntries(const std::string& key, const std::string& progId,
                                              const std::string& description, const com::GUID& clsid) {
    // Each entry is a key, a value name and data; an empty name sets the key's default value.
    return {
        {key + "\\ProgID", "", progId}, {key + "\\TypeLib", "", vecdraft::LIBID_VecdraftControl.ToString()},
        {key + "\\Version", "", "1.0"}, {key + "\\Programmable", "", ""},
        {progId, "", description},      {progId + "\\CLSID", "", clsid.ToString()},
    };
}

} // namespace

void AddControlClasses(com::ServerModule& module) {
    const std::string propertiesDescription = "Properties";
    module.AddClass({vecdraft::CLSID_Properties, propertiesDescription, "Apartment",
                     [&module] { return com::MakeUnknown<TPropertiesIntf>(&module); },
                     [=](const std::string&) {
                         return ProgIdEntries(com::ClassKey(vecdraft::CLSID_Properties), kLibraryName + ".Properties",
                                              propertiesDescription, vecdraft::CLSID_Properties);
                     }});
    const std::string controlDescription = "Vecdraft Control";
    module.AddClass({vecdraft::CLSID_Vecdraft, controlDescription, "Apartment",
                     [&module] { return com::MakeUnknown<TVecdraft>(&module); },
                     [=](const std::string& libraryPath) {
                         const std::string key = com::ClassKey(vecdraft::CLSID_Vecdraft);
                         auto values = ProgIdEntries(key, kLibraryName + ".Vecdraft", controlDescription,
                                                     vecdraft::CLSID_Vecdraft);
                         values.push_back({key + "\\Control", "", ""});
                         // The MiscStatus key's default value is "0", and the subkey for aspect 1
                         // (DVASPECT_CONTENT) carries the full flags.
                         values.push_back({key + "\\MiscStatus", "", "0"});
                         // std::to_string writes the flags in decimal.
                         values.push_back({key + "\\MiscStatus\\1", "", std::to_string(kMiscStatus)});
                         // The bitmap is named as resource 1 in the library file at libraryPath,
                         // which is supplied when registration runs.
                         values.push_back({key + "\\ToolboxBitmap32", "", libraryPath + ", 1"});
                         return values;
                     }});
    module.AddLibraryEntries(vecdraft::TypeLibRegistryEntries);
}

} // namespace zor
