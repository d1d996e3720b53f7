#include "registration/RegPath.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

namespace zor::app {
namespace {

// The stored folder is data: whatever it holds comes back as it was written.
TEST(RegPath, AbsentIsEmptyAndStoredTextReadsBackVerbatim) {
    const test::TempFolder folder("zor_regpath");
    const com::UserRegistry registry(folder.Path() / "registry.reg");
    EXPECT_EQ(ReadRegPath(registry), "");
    for (const std::string stored :
         {"/opt/zor draw/", "   ", "/a\"b\" & rm -rf x; echo/", "C:\\Program Files\\ZOR\\"}) {
        WriteRegPath(stored, registry);
        EXPECT_EQ(ReadRegPath(registry), stored);
    }
    EXPECT_EQ(registry.ReadString("REG", "Reg"), "C:\\Program Files\\ZOR\\") << "key \"reg\", value \"reg\"";
}

} // namespace
} // namespace zor::app
