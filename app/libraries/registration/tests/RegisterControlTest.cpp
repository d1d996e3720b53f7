/*
 * Tests control registration against a registry file of each test's own, chosen through
 * ZORDRAW_REGISTRY. The cases cover a first registration followed by creating the control,
 * replacing registrations that name other folders without loading from them, keeping a damaged
 * registry as it is, and failing without the library. The last case runs a copy of this program
 * from a folder that lacks the library.
 */
#include "registration/RegisterControl.h"
#include "registration/RegPath.h"

#include "FileText.h"
#include "ScopedEnv.h"
#include "TempFolder.h"

#include "com/CreateInstance.h"
#include "com/ServerModule.h"
#include "host/VecdraftHost.h"

#include <QProcess>
#include <QWidget>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fstream>

namespace zor::app {
namespace {

namespace fs = std::filesystem;
using vecdraft::CLSID_Properties;
using vecdraft::CLSID_Vecdraft;

// Each test has a registry of its own.
class RegisterControlTest : public ::testing::Test {
protected:
    // folder_ is declared before registryEnv_, so it is already built when its path is used here.
    RegisterControlTest() : registryEnv_("ZORDRAW_REGISTRY", (folder_.Path() / "registry.reg").c_str()) {}

    static fs::path Library() { return com::CodeFolder() / kControlLibraryName; }
    // The control's entries that name its library's file.
    static std::vector<std::string> PathKeys() {
        // These are the same keys that registration compares against the code folder.
        std::vector<std::string> keys = {com::ClassKey(CLSID_Vecdraft) + "\\InprocServer32",
                                         com::ClassKey(CLSID_Properties) + "\\InprocServer32"};
        for (const com::RegistryValue& value : vecdraft::TypeLibRegistryEntries(Library().string()))
            if (value.key.ends_with("\\linux64"))
                keys.push_back(value.key);
        return keys;
    }
    // A copy of the library in a folder of its own, which must never be loaded.
    fs::path Decoy(const std::string& name) const {
        const fs::path decoy = folder_.Path() / name / kControlLibraryName;
        fs::create_directories(decoy.parent_path());
        // A real copy, so loading it would succeed and would show up in Loaded.
        fs::copy_file(Library(), decoy);
        return decoy;
    }
    static bool Loaded(const fs::path& library) {
        // RTLD_NOLOAD only looks among libraries already loaded and never loads one.
        void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD);
        return handle != nullptr;
    }

    test::TempFolder folder_{"zor_register_control"};
    test::ScopedEnv registryEnv_;
};

TEST_F(RegisterControlTest, TheFirstStartRegistersAndTheControlIsThenCreated) {
    // The build's library name and the header's name must agree.
    ASSERT_EQ(std::string(ZOR_CONTROL_LIBRARY), kControlLibraryName);
    std::string error;
    ASSERT_TRUE(RegisterControl(&error)) << error;
    // The stored folder ends in a slash, and each path value holds the library's canonical path.
    EXPECT_EQ(ReadRegPath(), com::CodeFolder().string() + "/");
    for (const std::string& key : PathKeys())
        EXPECT_EQ(com::UserRegistry().ReadString(key), fs::canonical(Library()).string()) << key;

    QWidget container;
    vecdraft::TVecdraftHost host;
    // The control is created and released, and then a second registration from the same folder
    // must also succeed.
    EXPECT_EQ(host.Create(&container), com::S_OK);
    EXPECT_NE(host.View(), nullptr);
    host.Release();
    EXPECT_TRUE(RegisterControl(&error)) << "a later start from the same folder: " << error;
}

TEST_F(RegisterControlTest, ARegistrationNamingAnotherFolderIsReplacedAndNothingIsLoadedFromThere) {
    const fs::path elsewhere = Decoy("old");
    const fs::path home = Decoy("home");
    // ZORDRAW_HOME names the folder of the home decoy, which the data folder case registers from.
    const test::ScopedEnv homeEnv("ZORDRAW_HOME", home.parent_path().c_str());
    // A stale type library version key. It must be gone afterwards, together with the whole type
    // library key.
    const std::string staleTypeLib = "TypeLib\\" + vecdraft::LIBID_VecdraftControl.ToString() + "\\0.9\\0\\linux64";
    struct Case {
        const char* what;
        fs::path registered;
        std::string stored;
    } const cases[] = {
        {"an older installation", elsewhere, elsewhere.parent_path().string() + "/"},
        {"the data folder", home, "   "},
        {"a stored folder with shell characters", elsewhere, "/x\" & rm -rf ~; \"/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<com::RegistryValue> entries = vecdraft::TypeLibRegistryEntries(c.registered.string());
        entries.push_back({com::ClassKey(CLSID_Vecdraft) + "\\InprocServer32", "", c.registered.string()});
        entries.push_back({com::ClassKey(CLSID_Properties) + "\\InprocServer32", "", c.registered.string()});
        entries.push_back({staleTypeLib, "", c.registered.string()});
        com::UserRegistry().Write(entries);
        // A stored folder that is blank or holds shell characters must still end up replaced.
        WriteRegPath(c.stored);

        std::string error;
        ASSERT_TRUE(RegisterControl(&error)) << error;
        for (const std::string& key : PathKeys())
            EXPECT_EQ(com::UserRegistry().ReadString(key), fs::canonical(Library()).string()) << key;
        EXPECT_FALSE(com::UserRegistry().KeyExists(staleTypeLib));
        EXPECT_EQ(ReadRegPath(), com::CodeFolder().string() + "/");
    }
    // No case loaded either decoy.
    EXPECT_FALSE(Loaded(elsewhere));
    EXPECT_FALSE(Loaded(home));
}

TEST_F(RegisterControlTest, ADamagedRegistryIsReportedAndKeptAsItIs) {
    const fs::path file = folder_.Path() / "registry.reg";
    // The unterminated quoted value is what makes this file damaged.
    const std::string damaged = "ZORDraw Registry 1\n[reg]\n\"reg\"=\"unterminated\n";
    std::ofstream(file, std::ios::binary) << damaged;
    std::string error;
    EXPECT_FALSE(RegisterControl(&error));
    EXPECT_NE(error.find("Damaged"), std::string::npos) << error;
    // The file is left byte for byte as it was written.
    EXPECT_EQ(test::FileText(file), damaged);
}

// Run by the next test in a copy of this program, in a folder without the library.
TEST_F(RegisterControlTest, WithoutTheLibraryInTheProgramsFolder) {
    // Skipped in a normal run; only the copy started by the next test sets this variable.
    if (!qEnvironmentVariableIsSet("ZOR_COPIED_PROGRAM"))
        GTEST_SKIP() << "runs in a copy of this program only";
    // The variable carries the parent's registry file, so the parent can check what the child
    // stored.
    const test::ScopedEnv registry("ZORDRAW_REGISTRY", qgetenv("ZOR_COPIED_PROGRAM").constData());
    std::string error;
    EXPECT_FALSE(RegisterControl(&error));
    EXPECT_NE(error.find(kControlLibraryName), std::string::npos) << error;
}

TEST_F(RegisterControlTest, AMissingLibraryAnswersFalseAndStoresNothing) {
    const fs::path program = folder_.Path() / "program" / "libraries_tests";
    fs::create_directories(program.parent_path());
    // Copies the running binary, so the child's code folder lacks the library.
    fs::copy_file("/proc/self/exe", program);
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ZOR_COPIED_PROGRAM", QString::fromStdString((folder_.Path() / "registry.reg").string()));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QString::fromStdString(program.string()),
                {"--gtest_filter=RegisterControlTest.WithoutTheLibraryInTheProgramsFolder"});
    // Waits up to 60 seconds; the child's exit code carries its own test's result.
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
    // The child used this registry file, so empty values here show it stored nothing.
    EXPECT_EQ(ReadRegPath(), "");
    EXPECT_FALSE(com::UserRegistry().KeyExists(com::ClassKey(CLSID_Vecdraft)));
}

} // namespace
} // namespace zor::app
