/*
 * Registers the type library into a registry kept in a temporary file, reads back the library and
 * interface keys, then unregisters and checks what remains. A foreign TypeLib key is written
 * first, so the test also shows that unregistering removes only this library's entries.
 */
#include "support/TempFolder.h"
#include "typelib/VecdraftControl.h"

#include "com/ServerModule.h"
#include "com/UserRegistry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace zor::vecdraft {
namespace {

namespace fs = std::filesystem;

TEST(TypeLibRegistration, RegisteringLinksTheLibraryAndItsInterfacesAndUnregisteringRemovesThem) {
    const test::TempFolder folder("zor_typelib");
    const fs::path file = folder / "registry.reg";
    UserRegistry registry(file);
    // A key belonging to another library, which must survive unregistration.
    registry.Write({{"TypeLib\\{00000000-0000-0000-0000-000000000001}", "", "someone else's"}});

    // The module is built over kTypeInfos and given the library's own registry entries before
    // RegisterServer writes them.
    ServerModule module(&kTypeInfos);
    module.AddLibraryEntries(TypeLibRegistryEntries);
    ASSERT_EQ(module.RegisterServer(&registry), S_OK);

    const std::string lib = "TypeLib\\{7F549A0C-72AC-41A6-AA09-92FBAE554C89}\\1.0";
    const std::string path = module.LibraryPath();
    EXPECT_EQ(registry.ReadString(lib), "VecdraftControl Library");
    EXPECT_EQ(registry.ReadString(lib + "\\FLAGS"), "2");
    // The path stored under the locale and platform subkey equals the module's library path.
    EXPECT_EQ(registry.ReadString(lib + "\\409\\linux64"), path);
    EXPECT_EQ(registry.ReadString("Interface\\{5DE78A9F-B7E5-46DE-850F-F4D0D415D7A8}"), "IVecdraft");
    EXPECT_EQ(registry.ReadString("Interface\\{ACCA5625-206C-4257-A9DD-3B5D28424E78}\\TypeLib"),
              "{7F549A0C-72AC-41A6-AA09-92FBAE554C89}");
    EXPECT_EQ(registry.ReadString("Interface\\{A6F44E0B-A276-44AC-907A-67E76F4F33A0}\\TypeLib", "Version"), "1.0");

    ASSERT_EQ(module.UnregisterServer(&registry), S_OK);
    EXPECT_FALSE(registry.KeyExists("TypeLib\\{7F549A0C-72AC-41A6-AA09-92FBAE554C89}"));
    // No Interface key is left at all, since the seeded data had none.
    EXPECT_FALSE(registry.KeyExists("Interface"));
    EXPECT_TRUE(registry.KeyExists("TypeLib\\{00000000-0000-0000-0000-000000000001}"));
    fs::remove(file);
}

} // namespace
} // namespace zor::vecdraft
