/*
 * Checks the 4 by 4 transform matrices, which treat points as rows multiplied on the left.
 * Translation therefore sits in the bottom row, and MatrixMultiply(A, B) applies A first, then B.
 * The checks cover the order of combined transforms, products of known matrices, inverses
 * including singular ones, and NaN detection.
 */
#include "model/math/CADMatrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

using namespace zor;

namespace {

constexpr double kPi = std::numbers::pi;

// Compares element by element, so a failure names the row and column.
void ExpectMatrixNear(const TCADMatrix& a, const TCADMatrix& b, double tolerance = 1e-12) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(a.M[i][j], b.M[i][j], tolerance) << "element " << i << j;
}

// Fills row by row from the list, which must hold at least 16 values.
TCADMatrix Make(std::initializer_list<double> values) {
    TCADMatrix m;
    auto it = values.begin();
    for (auto& row : m.M)
        for (double& v : row)
            v = *it++;
    return m;
}

} // namespace

TEST(CADMatrix, TransformsActInProductOrder) {
    struct Case {
        const char* what;
        TCADMatrix m;
        TCADPoint in;
        TCADPoint out;
    };
    // Translating then rotating takes (1, 0) to (6, 0) and then, with a quarter turn, to (0, 6).
    // The other order gives (0, 1) and then (5, 1).
    const Case cases[] = {
        {"translate then rotate",
         MatrixMultiply(TranslateMatrix(5, 0, 0), RotateMatrix(kPi / 2)),
         {1, 0, 0},
         {0, 6, 0}},
        {"rotate then translate",
         MatrixMultiply(RotateMatrix(kPi / 2), TranslateMatrix(5, 0, 0)),
         {1, 0, 0},
         {5, 1, 0}},
        {"rotation is counter-clockwise", RotateMatrix(kPi / 2), {0, 1, 0}, {-1, 0, 0}},
        {"scale leaves Z", ScaleMatrix(2, -3), {1, 1, 4}, {2, -3, 4}},
        {"translate in Z", TranslateMatrix(1, 2, 3), {0, 0, 0}, {1, 2, 3}},
        {"list in order",
         MultiplyMatrices({ScaleMatrix(2, 2), TranslateMatrix(1, 0, 0), RotateMatrix(kPi)}),
         {1, 1, 0},
         {-3, -2, 0}},
        {"empty list is identity", MultiplyMatrices({}), {3, 4, 5}, {3, 4, 5}},
    };
    // The list case applies scale, translate and rotate in turn, taking (1, 1) to (2, 2), then (3,
    // 2), then (-3, -2).
    for (const auto& c : cases) {
        const TCADPoint p = TransformPoint(c.in, c.m);
        EXPECT_NEAR(p.X, c.out.X, 1e-12) << c.what;
        EXPECT_NEAR(p.Y, c.out.Y, 1e-12) << c.what;
        EXPECT_NEAR(p.Z, c.out.Z, 1e-12) << c.what;
    }
}

TEST(CADMatrix, ProductsOfKnownMatrices) {
    const TCADMatrix full = Make({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    const struct {
        const char* what;
        TCADMatrix a;
        TCADMatrix b;
        TCADMatrix product;
    } cases[] = {
        {"full matrices", full, Make({-1, 0.5, 2, 0, 3, 1, -2, 4, 0, 0, 1, 5, 7, -3, 2, 1}),
         Make({33, -9.5, 9, 27, 69, -15.5, 21, 67, 105, -21.5, 33, 107, 141, -27.5, 45, 147})},
        {"identity first", IdentityMatrix(), full, full},
        {"identity second", full, IdentityMatrix(), full},
        {"two quarter turns", RotateMatrix(kPi / 2), RotateMatrix(kPi / 2),
         Make({-1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1})},
        {"translations add", TranslateMatrix(1, 2, 3), TranslateMatrix(4, 5, 6),
         Make({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 7, 9, 1})},
        {"scale then translate", ScaleMatrix(2, 3), TranslateMatrix(1, 1, 0),
         Make({2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1, 0, 1, 1, 0, 1})},
        {"translate then scale", TranslateMatrix(1, 1, 0), ScaleMatrix(2, 3),
         Make({2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1, 0, 2, 3, 0, 1})},
    };
    // In the full case the first element is row (1, 2, 3, 4) times column (-1, 3, 0, 7), giving -1
    // + 6 + 0 + 28 = 33. Translating by (1, 1) and then scaling by (2, 3) leaves a bottom row of
    // (2, 3).
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectMatrixNear(MatrixMultiply(c.a, c.b), c.product);
    }
}

TEST(CADMatrix, InverseOfEngineTransforms) {
    const TCADMatrix transforms[] = {
        TranslateMatrix(3, 4, 0),
        RotateMatrix(0.7),
        ScaleMatrix(4, -0.25),
        MultiplyMatrices(
            {TranslateMatrix(-10, 20, 0), RotateMatrix(-2.1), ScaleMatrix(3, 3), TranslateMatrix(5, 5, 0)}),
    };
    // Each product with its inverse must give the identity within 1e-12, including the mirror made
    // by the negative scale.
    for (const auto& m : transforms)
        ExpectMatrixNear(MatrixMultiply(m, InvertMatrix(m)), IdentityMatrix());
    ExpectMatrixNear(InvertMatrix(TranslateMatrix(3, 4, 0)), TranslateMatrix(-3, -4, 0));
}

TEST(CADMatrix, InverseOfSingularBlockIsFinite) {
    TCADMatrix m = TranslateMatrix(7, 8, 0);
    // Zeroing the rotation part makes the matrix singular. The inverse must still be free of NaN,
    // with that block zero.
    m.M[0][0] = m.M[1][1] = 0; // upper left block zero
    const TCADMatrix inv = InvertMatrix(m);
    EXPECT_FALSE(MatrixHasNaN(inv));
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            EXPECT_EQ(inv.M[i][j], 0);

    TCADMatrix scaledFlat = ScaleMatrix(2, 0); // determinant 0, not all zero
    EXPECT_FALSE(MatrixHasNaN(InvertMatrix(scaledFlat)));
}

TEST(CADMatrix, NaNDetection) {
    EXPECT_FALSE(MatrixHasNaN(IdentityMatrix()));
    // k / 4 and k % 4 walk all 16 positions, placing one NaN at a time.
    for (int k = 0; k < 16; ++k) {
        TCADMatrix m;
        m.M[k / 4][k % 4] = std::numeric_limits<double>::quiet_NaN();
        EXPECT_TRUE(MatrixHasNaN(m)) << k;
    }
    TCADMatrix inf;
    inf.M[2][1] = std::numeric_limits<double>::infinity();
    // Infinity is not NaN, so it is not reported.
    EXPECT_FALSE(MatrixHasNaN(inf));
}
