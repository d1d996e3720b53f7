#pragma once

// A host of the real control library: a registry file of its own, the
// library registered from the program's folder, a shown container widget,
// and Qt input sent to the control's view as a user would make it.

#include "com/ClassFactory.h"
#include "com/CreateInstance.h"
#include "com/ErrorInfo.h"
#include "com/ServerEntryPoints.h"
#include "host/VecdraftHost.h"

#include "support/ProcessStateScope.h"

#include "support/TempFolder.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace zor::vecdraft::test {

namespace fs = std::filesystem;

inline fs::path ControlLibrary() {
    return CodeFolder() / ZOR_CONTROL_LIBRARY;
}

// An entry point of the library, reached as a host's set-up program does.
template <class Fn>
Fn Entry(const char* name) {
    void* handle = dlopen(ControlLibrary().c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    EXPECT_NE(handle, nullptr) << dlerror();
    return handle ? reinterpret_cast<Fn>(dlsym(handle, name)) : nullptr;
}

inline std::string LastError() {
    return Utf16ToUtf8(TakeErrorDescription());
}

class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(RegisterServer(ControlLibrary()), S_OK) << LastError();
        container = std::make_unique<QWidget>();
        container->resize(480, 360);
        container->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(container.get()));
    }
    void TearDown() override {
        container.reset();
    }

    // Creates a control without the host wrapper, its view in the container.
    ComPtr<IVecdraft> CreateBare() {
        ComPtr<IVecdraft> control;
        EXPECT_EQ(CreateInstance(CLSID_Vecdraft, control), S_OK) << LastError();
        if (control) {
            EXPECT_EQ(control.As<IControlWindow>()->SetContainer(container.get()), S_OK);
        }
        return control;
    }
    static QWidget* ViewOf(IVecdraft* control) {
        QWidget* view = nullptr;
        ComPtr<IVecdraft>(control).As<IControlWindow>()->GetWindow(&view);
        return view;
    }

    // Mouse input as the platform delivers it, with the buttons still held.
    void Mouse(QWidget* view, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::NoButton,
               Qt::KeyboardModifiers mods = {}) {
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
            buttons_ |= button;
        if (type == QEvent::MouseButtonRelease)
            buttons_ &= ~button;
        const QPointF local(at);
        QMouseEvent event(type, local, view->mapToGlobal(local), button, buttons_, mods);
        QApplication::sendEvent(view, &event);
    }
    void Click(QWidget* view, QPoint at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {}) {
        Mouse(view, QEvent::MouseMove, at, Qt::NoButton, mods);
        Mouse(view, QEvent::MouseButtonPress, at, button, mods);
        Mouse(view, QEvent::MouseButtonRelease, at, button, mods);
    }

    std::unique_ptr<QWidget> container;

private:
    const zor::test::TempFolder folder_{"zor_control"};
    const fs::path dir_ = folder_.Path();
    const zor::test::EnvironmentScope registry_{"ZORDRAW_REGISTRY", (dir_ / "registry.reg").string()};
    Qt::MouseButtons buttons_;
};

} // namespace zor::vecdraft::test
