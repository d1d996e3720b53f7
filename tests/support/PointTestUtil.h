/*
 * Short point makers and gtest checks that compare points coordinate by coordinate within a
 * tolerance.
 */
#pragma once

#include "model/math/CADTypes.h"

#include <gtest/gtest.h>

#include <numbers>

namespace zor::test {

constexpr double kPi = std::numbers::pi;

inline TCADPoint P(double x, double y) {
    return MakeCADPoint(x, y);
}

inline void ExpectPointNear(const TCADPoint& a, const TCADPoint& b, const std::string& what = "",
                            double tolerance = 1e-12) {
    // Only X and Y are compared; what labels the failure message.
    EXPECT_NEAR(a.X, b.X, tolerance) << what;
    EXPECT_NEAR(a.Y, b.Y, tolerance) << what;
}

inline void ExpectPoints(const TCADArrayPoint& got, const TCADArrayPoint& expected, double tolerance = 1e-12) {
    // ASSERT returns from this helper only, so a size mismatch skips the point checks but the test
    // goes on.
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        ExpectPointNear(got[i], expected[i], "point " + std::to_string(i), tolerance);
}

} // namespace zor::test
