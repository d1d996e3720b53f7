// A server library built only for the creation tests.
#include "TestServerInterface.h"

#include "com/ComObject.h"
#include "com/OleSysError.h"
#include "com/ServerEntryPoints.h"
#include "com/ServerModule.h"

#include <stdexcept>

namespace zor::com::test {
namespace {

// Only its address is used: the module is built with a pointer to an object inside this library.
const int anchor = 0;

// Declared ahead so that TestAdder's constructor can reach the module defined below it.
ServerModule& Module();

class TestAdder final : public ComImpl<ITestAdder> {
public:
    // Each object is tied to the module, which lets DllCanUnloadNow answer S_FALSE while one
    // lives.
    TestAdder() : ComImpl(&Module()) {}

    HRESULT Add(std::int32_t a, std::int32_t b, std::int32_t* sum) override {
        // Guard turns an exception thrown by the lambda into the returned code and keeps its text
        // as error information; here a null sum raises OleSysError with E_POINTER.
        return Guard(IID_ITestAdder, [&] {
            if (!sum)
                throw OleSysError("No result slot", E_POINTER);
            *sum = a + b;
        });
    }
    HRESULT Throw(const BString& text) override {
        // The tests expect this standard exception to come back as E_UNEXPECTED, with the text as
        // the description.
        return Guard(IID_ITestAdder, [&] { throw std::runtime_error(Utf16ToUtf8(text)); });
    }
};

ServerModule& Module() {
    static ServerModule module(&anchor);
    // Function-local statics start on the first call, so this lambda adds the class exactly once,
    // however many entry points call Module().
    static const bool classesAdded = [] {
        // The name and threading model given here are what registration writes under the class
        // key.
        module.AddClass({CLSID_TestAdder, "Test Adder", "Apartment", [] { return MakeUnknown<TestAdder>(); }, {}});
        return true;
    }();
    (void)classesAdded;
    return module;
}

} // namespace
} // namespace zor::com::test

using zor::com::GUID;
using zor::com::HRESULT;

// All four exported entry points forward to the one module.
ZOR_SERVER_EXPORT HRESULT DllGetClassObject(const GUID& clsid, const GUID& iid, void** object) {
    return zor::com::test::Module().GetClassObject(clsid, iid, object);
}

ZOR_SERVER_EXPORT HRESULT DllCanUnloadNow() {
    return zor::com::test::Module().CanUnloadNow();
}

ZOR_SERVER_EXPORT HRESULT DllRegisterServer() {
    return zor::com::test::Module().RegisterServer();
}

ZOR_SERVER_EXPORT HRESULT DllUnregisterServer() {
    return zor::com::test::Module().UnregisterServer();
}
