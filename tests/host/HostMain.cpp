// The host program of the host project: registers the control library that
// the build put beside it, creates a control through the host's side of the
// control into a shown widget, and checks that it answers. Exits non-zero,
// saying why, on the first failure.

#include "com/CreateInstance.h"
#include "com/ErrorInfo.h"
#include "com/WideString.h"
#include "host/VecdraftHost.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>
#include <string>

namespace {

int Fail(const std::string& what) {
    std::fprintf(stderr, "FAIL: %s: %s\n", what.c_str(),
                 zor::com::Utf16ToUtf8(zor::com::TakeErrorDescription()).c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (zor::com::RegisterServer(zor::com::CodeFolder() / ZOR_CONTROL_LIBRARY) != zor::com::S_OK)
        return Fail("the control library was not registered");

    QWidget container;
    container.resize(320, 240);
    container.show();
    zor::vecdraft::TVecdraftHost host;
    if (host.Create(&container) != zor::com::S_OK)
        return Fail("the control was not created");
    if (!host.View() || host.View()->parentWidget() != &container)
        return Fail("the control's view is not in the host's widget");
    std::int32_t layers = 0;
    if (host.Control()->get_LayerCount(&layers) != zor::com::S_OK || layers <= 0)
        return Fail("the control did not answer");
    std::printf("control created, %d layers\n", static_cast<int>(layers));
    host.Release();
    return 0;
}
