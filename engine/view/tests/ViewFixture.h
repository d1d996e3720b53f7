#pragma once

// A shown view with a client area of a given size, and the documents of the
// renderer's tests.

#include "support/DrawingFixture.h"

#include "view/CADView.h"
#include "view/CADViewCompanions.h"

#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

namespace zor::test {

inline void ShowView(TCADView& view, int clientWidth, int clientHeight) {
    const int extent = view.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &view);
    view.resize(clientWidth + extent, clientHeight + extent);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ASSERT_EQ(view.ClientWidth(), clientWidth);
    ASSERT_EQ(view.ClientHeight(), clientHeight);
}

} // namespace zor::test
