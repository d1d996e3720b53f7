/*
 * Tests how CreateInstance finds, loads and refuses in-process server libraries, and how the test
 * server's exported entry points register it, report its live objects and unregister it. The
 * fixture gives each test its own temporary folder and points ZORDRAW_REGISTRY at a registry file
 * inside it, so no test sees another's entries. Tests write InprocServer32 entries directly and
 * check the returned code, that the output pointer stays empty on failure and that an error
 * description is left behind. The last test runs in a fresh child process so that the code and
 * data folders are resolved under an environment it sets.
 */
#include "TestServerInterface.h"

#include "com/CreateInstance.h"
#include "com/ErrorInfo.h"
#include "com/ServerEntryPoints.h"
#include "com/ServerModule.h"

#include "support/ProcessStateScope.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace zor::com {
namespace {

namespace fs = std::filesystem;
using test::CLSID_TestAdder;
using test::ITestAdder;

// A class identifier the test server does not serve; one test registers it against that library
// anyway.
constexpr GUID CLSID_Unknown{0x3C1A7E59, 0x0B4D, 0x4F0E, {0x9A, 0x61, 0x2D, 0x7C, 0x88, 0x15, 0xE4, 0x03}};

// Each test runs against its own registry file.
class CreateInstanceTest : public ::testing::Test {
protected:

    // The server library is taken from the test program's own folder, the only folder the tests
    // below accept code from.
    static fs::path ServerPath() { return CodeFolder() / ZOR_TEST_SERVER; }
    // The server as a host reaches it to register it.
    template <class Fn>
    static Fn Entry(const char* name) {
        // RTLD_NODELETE keeps the library mapped although this handle is never released, so the
        // returned pointer stays callable. If CreateInstance already loaded the same file, dlopen
        // returns that copy, which is why DllCanUnloadNow here counts objects made through
        // CreateInstance.
        void* handle = dlopen(ServerPath().c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        EXPECT_NE(handle, nullptr) << dlerror();
        // On failure the test is marked failed and a null pointer is returned; callers invoke the
        // result at once, so they depend on the library loading.
        return handle ? reinterpret_cast<Fn>(dlsym(handle, name)) : nullptr;
    }

    const zor::test::TempFolder folder_{"zor_create"};
    const fs::path dir_ = folder_.Path();
    // Declared after dir_ because members start in declaration order and this one needs the
    // folder's path.
    const zor::test::EnvironmentScope registry_{"ZORDRAW_REGISTRY", (dir_ / "registry.reg").string()};
};

TEST_F(CreateInstanceTest, RegisteredServerCreatesWorkingObjectsAndUnregistersCleanly) {
    // Registration writes the name, the canonical library path and the threading model that the
    // test server passes to AddClass.
    ASSERT_EQ(Entry<DllRegisterServerFn>("DllRegisterServer")(), S_OK);
    const UserRegistry registry;
    const std::string key = ClassKey(CLSID_TestAdder);
    EXPECT_EQ(registry.ReadString(key), "Test Adder");
    EXPECT_EQ(registry.ReadString(key + "\\InprocServer32"), fs::canonical(ServerPath()).string());
    EXPECT_EQ(registry.ReadString(key + "\\InprocServer32", "ThreadingModel"), "Apartment");

    ComPtr<ITestAdder> adder;
    ASSERT_EQ(CreateInstance(CLSID_TestAdder, adder), S_OK) << Utf16ToUtf8(TakeErrorDescription());
    std::int32_t sum = 0;
    EXPECT_EQ(adder->Add(2, 40, &sum), S_OK);
    EXPECT_EQ(sum, 42);
    // S_FALSE while adder holds an object; after Reset the same call gives S_OK.
    EXPECT_EQ(Entry<DllCanUnloadNowFn>("DllCanUnloadNow")(), S_FALSE) << "an object lives";

    // An exception inside the library arrives as a code and a text.
    EXPECT_EQ(adder->Throw(u"Invalid ZOR CAD file."), E_UNEXPECTED);
    EXPECT_EQ(TakeErrorDescription(), u"Invalid ZOR CAD file.");
    adder.Reset();
    EXPECT_EQ(Entry<DllCanUnloadNowFn>("DllCanUnloadNow")(), S_OK);

    // Once unregistered, the class key is gone, creation reports REGDB_E_CLASSNOTREG and adder
    // stays empty.
    ASSERT_EQ(Entry<DllUnregisterServerFn>("DllUnregisterServer")(), S_OK);
    EXPECT_FALSE(registry.KeyExists(key));
    EXPECT_EQ(CreateInstance(CLSID_TestAdder, adder), REGDB_E_CLASSNOTREG);
    EXPECT_FALSE(adder);
}

TEST_F(CreateInstanceTest, ALibraryThatDoesNotServeTheClassSaysSo) {
    // The library sits in the program folder and loads, so the refusal comes from the library
    // itself, both through CreateInstance and through its own DllGetClassObject.
    UserRegistry().Write({{ClassKey(CLSID_Unknown) + "\\InprocServer32", "", ServerPath().string()}});
    ComPtr<ITestAdder> adder;
    EXPECT_EQ(CreateInstance(CLSID_Unknown, adder), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_NE(TakeErrorDescription(), u"");
    EXPECT_EQ(Entry<DllGetClassObjectFn>("DllGetClassObject")(CLSID_Unknown, IID_IUnknown, adder.PutVoid()),
              CLASS_E_CLASSNOTAVAILABLE);
}

TEST_F(CreateInstanceTest, OnlyLibrariesInTheProgramFolderAreLoaded) {
    // A working copy of the server outside the program folder, so only its location can cause a
    // refusal.
    const fs::path outside = dir_ / "copy" / ZOR_TEST_SERVER;
    fs::create_directories(outside.parent_path());
    fs::copy_file(ServerPath(), outside);
    struct Case {
        const char* what;
        std::string registered;
        HRESULT expected;
    };
    // The dot-dot path starts with the program folder's text but leads outside it and is refused
    // like the copy. A missing file and an executable that is no library, both inside the folder,
    // report HRESULT_MOD_NOT_FOUND.
    const Case cases[] = {
        {"a copy elsewhere", outside.string(), E_ACCESSDENIED},
        {"a relative path", ZOR_TEST_SERVER, E_ACCESSDENIED},
        {"out of the folder through dot-dot", (CodeFolder() / fs::relative(outside, CodeFolder())).string(),
         E_ACCESSDENIED},
        {"missing file in the folder", (CodeFolder() / "libnothing.so").string(), HRESULT_MOD_NOT_FOUND},
        {"a program that is no library", (CodeFolder() / "com_tests").string(), HRESULT_MOD_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserRegistry().Write({{ClassKey(CLSID_TestAdder) + "\\InprocServer32", "", c.registered}});
        ComPtr<ITestAdder> adder;
        EXPECT_EQ(CreateInstance(CLSID_TestAdder, adder), c.expected);
        EXPECT_FALSE(adder);
        EXPECT_NE(TakeErrorDescription(), u"");
    }
    // RTLD_NOLOAD only finds an already-loaded copy, so a null result shows that no case mapped
    // the outside file.
    EXPECT_EQ(dlopen(outside.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << "the copy was never loaded";
}

TEST_F(CreateInstanceTest, AServerInTheProgramsFolderRegistersInProcess) {
    // Registering a missing library fails without writing a class key.
    EXPECT_EQ(RegisterServer(CodeFolder() / "libnothing.so"), HRESULT_MOD_NOT_FOUND);
    EXPECT_NE(TakeErrorDescription(), u"");
    EXPECT_FALSE(UserRegistry().KeyExists(ClassKey(CLSID_TestAdder)));

    ASSERT_EQ(RegisterServer(ServerPath()), S_OK) << Utf16ToUtf8(TakeErrorDescription());
    EXPECT_EQ(UserRegistry().ReadString(ClassKey(CLSID_TestAdder) + "\\InprocServer32"),
              fs::canonical(ServerPath()).string());
    ComPtr<ITestAdder> adder;
    EXPECT_EQ(CreateInstance(CLSID_TestAdder, adder), S_OK);
}

// ZORDRAW_HOME and the working folder are places a user or another program can
// fill: the data folder follows the variable, code never does.
TEST_F(CreateInstanceTest, CodeIsTakenFromTheExecutablesFolderOnly) {
    // A fresh process, so that both folders are resolved with the environment set here.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The server is copied into both folders, so each folder holds a loadable library if it were
    // ever searched for code.
    const fs::path home = dir_ / "home";
    const fs::path work = dir_ / "work";
    for (const fs::path& folder : {home, work}) {
        fs::create_directories(folder);
        fs::copy_file(ServerPath(), folder / ZOR_TEST_SERVER);
    }
    ASSERT_EQ(setenv("ZORDRAW_HOME", home.c_str(), 1), 0);
    const fs::path previous = fs::current_path();
    fs::current_path(work);
    // In threadsafe style the child runs this test body again from the start, with its own fixture
    // folder, variable and working folder. The score adds 100 for each folder resolved wrongly, 1
    // for each creation or registration that is not denied and 10 for each candidate left loaded.
    // At most 200 + 3 × 12 = 236, which fits in an exit status, so no failure can wrap around to
    // 0.
    const auto refusals = [&] {
        int wrong = DataFolder() == fs::canonical(home) ? 0 : 100;
        wrong += CodeFolder() == fs::canonical("/proc/self/exe").parent_path() ? 0 : 100;
        for (const fs::path& library : {home / ZOR_TEST_SERVER, work / ZOR_TEST_SERVER, fs::path(ZOR_TEST_SERVER)}) {
            UserRegistry().Write({{ClassKey(CLSID_TestAdder) + "\\InprocServer32", "", library.string()}});
            ComPtr<ITestAdder> adder;
            wrong += CreateInstance(CLSID_TestAdder, adder) == E_ACCESSDENIED ? 0 : 1;
            wrong += RegisterServer(library) == E_ACCESSDENIED ? 0 : 1;
            wrong += dlopen(fs::absolute(library).c_str(), RTLD_NOW | RTLD_NOLOAD) == nullptr ? 0 : 10;
        }
        // std::exit skips the fixture's cleanup, so the child removes its own temporary folder.
        fs::remove_all(dir_);
        return wrong;
    };
    EXPECT_EXIT(std::exit(refusals()), testing::ExitedWithCode(0), "");
    // The parent puts back its working folder and removes the variable it set.
    fs::current_path(previous);
    unsetenv("ZORDRAW_HOME");
}

} // namespace
} // namespace zor::com
