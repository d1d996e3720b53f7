#pragma once

#include "model/math/CADTypes.h"

#include <cstdint>
#include <initializer_list>

namespace zor {

// 4x4 transform, row by row; points are row vectors multiplied from the left,
// so the translation lives in row 3.
struct TCADMatrix {
    double M[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
};
static_assert(sizeof(TCADMatrix) == 128, "a matrix is streamed as its 16 doubles");

// Kind of a recorded transform step.
enum TMatrixType : std::uint8_t {
    mtMove = 0,
    mtScale = 1,
    mtRotate = 2,
    mtMirror = 3
};

TCADMatrix IdentityMatrix();
TCADMatrix TranslateMatrix(double dx, double dy, double dz);
// Counter-clockwise for Y up.
TCADMatrix RotateMatrix(double angle);
TCADMatrix ScaleMatrix(double sx, double sy);
// A x B: apply A first, then B.
TCADMatrix MatrixMultiply(const TCADMatrix& a, const TCADMatrix& b);
TCADMatrix MultiplyMatrices(std::initializer_list<TCADMatrix> matrices);
// Exact for matrices whose upper right 2x2 block is zero; a singular 2x2 block
// is taken with determinant 1, so the result is always finite for finite input.
TCADMatrix InvertMatrix(const TCADMatrix& m);
bool MatrixHasNaN(const TCADMatrix& m);
// P times the matrix, translation included.
TCADPoint TransformPoint(const TCADPoint& p, const TCADMatrix& m);

} // namespace zor
