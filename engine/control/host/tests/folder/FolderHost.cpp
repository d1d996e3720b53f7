// A host that runs from a program folder of its own, holding copies of the
// control library and libzor_com.so. It links neither: the library's own
// search path alone must find libzor_com.so. Prints the libzor_com.so it got
// and the new control's layer count; exits non-zero on the first failure.

#include "com/ClassFactory.h"
#include "com/ServerEntryPoints.h"
#include "typelib/VecdraftControl.h"

#include <QApplication>

#include <cstdio>
#include <dlfcn.h>
#include <link.h>
#include <string>

namespace {

using namespace zor;

int Fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const std::string library = QCoreApplication::applicationDirPath().toStdString() + "/" + ZOR_CONTROL_LIBRARY;
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return Fail(dlerror());

    void* runtime = dlopen("libzor_com.so", RTLD_NOW | RTLD_NOLOAD);
    link_map* map = nullptr;
    if (!runtime || dlinfo(runtime, RTLD_DI_LINKMAP, &map) != 0 || !map)
        return Fail("libzor_com.so is not loaded");
    std::printf("runtime %s\n", map->l_name);

    const auto getClassObject =
        reinterpret_cast<com::DllGetClassObjectFn>(dlsym(handle, "DllGetClassObject"));
    if (!getClassObject)
        return Fail("no DllGetClassObject");
    com::IClassFactory* factory = nullptr;
    if (getClassObject(vecdraft::CLSID_Vecdraft, com::IID_IClassFactory, reinterpret_cast<void**>(&factory)) !=
        com::S_OK)
        return Fail("no class factory");
    vecdraft::IVecdraft* control = nullptr;
    const com::HRESULT created =
        factory->CreateInstance(nullptr, vecdraft::IID_IVecdraft, reinterpret_cast<void**>(&control));
    factory->Release();
    if (created != com::S_OK || !control)
        return Fail("the control was not created");
    std::int32_t layers = 0;
    const com::HRESULT counted = control->get_LayerCount(&layers);
    control->Release();
    if (counted != com::S_OK)
        return Fail("the control did not answer");
    std::printf("layers %d\n", static_cast<int>(layers));
    return 0;
}
