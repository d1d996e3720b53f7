#pragma once

#include "ScopedEnv.h"
#include "TempFolder.h"

#include "com/CreateInstance.h"
#include "host/VecdraftHost.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace zor::app::test {

// A real control in a shown widget, with a registry of the test's own; set
// Host().Events before Create to take the control's events.
class TestControlHost {
public:
    explicit TestControlHost(const char* name)
        : folder_(name), registry_("ZORDRAW_REGISTRY", (folder_.Path() / "registry.reg").c_str()) {
        EXPECT_EQ(com::RegisterServer(com::CodeFolder() / ZOR_CONTROL_LIBRARY), com::S_OK);
        container_.resize(400, 300);
        container_.show();
    }
    ~TestControlHost() { host_.Release(); }

    void Create() { EXPECT_EQ(host_.Create(&container_), com::S_OK); }
    vecdraft::TVecdraftHost& Host() { return host_; }
    vecdraft::IVecdraft* Control() const { return host_.Control(); }

private:
    zor::test::TempFolder folder_;
    zor::test::ScopedEnv registry_;
    QWidget container_;
    vecdraft::TVecdraftHost host_;
};

} // namespace zor::app::test
