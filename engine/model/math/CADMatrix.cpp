/*
 * Builds 4x4 affine transforms for row-vector points, chains them and applies them. Each
 * constructor starts from the identity that a default TCADMatrix holds and overwrites only the
 * entries its transform needs. MatrixMultiply chains transforms, with the left operand acting
 * first; InvertMatrix undoes such a chain and TransformPoint applies one. Sums accumulate in long
 * double and are rounded to double only when stored.
 */
#include "model/math/CADMatrix.h"

#include <cmath>

namespace zor {

using Real = long double;

TCADMatrix IdentityMatrix() {
    return {};
}

TCADMatrix TranslateMatrix(double dx, double dy, double dz) {
    TCADMatrix m;
    m.M[3][0] = dx;
    m.M[3][1] = dy;
    m.M[3][2] = dz;
    return m;
}

// With points as row vectors, X' = X cos - Y sin and Y' = X sin + Y cos; at a quarter turn (1, 0)
// goes to (0, 1).
TCADMatrix RotateMatrix(double angle) {
    TCADMatrix m;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    m.M[0][0] = c;
    m.M[0][1] = s;
    m.M[1][0] = -s;
    m.M[1][1] = c;
    return m;
}

TCADMatrix ScaleMatrix(double sx, double sy) {
    TCADMatrix m;
    m.M[0][0] = sx;
    m.M[1][1] = sy;
    return m;
}

TCADMatrix MatrixMultiply(const TCADMatrix& a, const TCADMatrix& b) {
    TCADMatrix c;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            Real sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += static_cast<Real>(a.M[i][k]) * b.M[k][j];
            c.M[i][j] = static_cast<double>(sum);
        }
    return c;
}

TCADMatrix MultiplyMatrices(std::initializer_list<TCADMatrix> matrices) {
    // Starting from the identity makes an empty list give the identity and lets the first matrix
    // in the list act first.
    TCADMatrix result;
    for (const TCADMatrix& m : matrices)
        result = MatrixMultiply(result, m);
    return result;
}

TCADMatrix InvertMatrix(const TCADMatrix& m) {
    const auto& e = m.M;
    Real h = static_cast<Real>(e[0][0]) * e[1][1] - static_cast<Real>(e[0][1]) * e[1][0];
    if (h == 0)
        h = 1;
    Real l = static_cast<Real>(e[2][2]) * e[3][3] - static_cast<Real>(e[2][3]) * e[3][2];
    if (l == 0)
        l = 1;
    // Adjugates of the upper left block A and the lower right block D.
    const Real adjA[2][2] = {{e[1][1], -static_cast<Real>(e[0][1])}, {-static_cast<Real>(e[1][0]), e[0][0]}};
    const Real adjD[2][2] = {{e[3][3], -static_cast<Real>(e[2][3])}, {-static_cast<Real>(e[3][2]), e[2][2]}};

    TCADMatrix r;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            r.M[i][j] = static_cast<double>(adjA[i][j] / h);
            r.M[i][j + 2] = 0;
            r.M[i + 2][j + 2] = static_cast<double>(adjD[i][j] / l);
        }
    // Lower left block: -(D^-1 C A^-1) = -(adjD C adjA) / (h l).
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            Real sum = 0;
            for (int k = 0; k < 2; ++k)
                for (int n = 0; n < 2; ++n)
                    sum += adjD[i][k] * e[k + 2][n] * adjA[n][j];
            // For a translation by (dx, dy, dz), h = l = 1: this block gives row 3 as (-dx, -dy),
            // and the D block puts -dz in row 3, so the inverse translates back.
            r.M[i + 2][j] = static_cast<double>(-sum / (h * l));
        }
    return r;
}

bool MatrixHasNaN(const TCADMatrix& m) {
    for (const auto& row : m.M)
        for (double v : row)
            if (std::isnan(v))
                return true;
    return false;
}

TCADPoint TransformPoint(const TCADPoint& p, const TCADMatrix& m) {
    const auto& e = m.M;
    const auto column = [&](int j) {
        return static_cast<double>(static_cast<Real>(p.X) * e[0][j] + static_cast<Real>(p.Y) * e[1][j] +
                                   static_cast<Real>(p.Z) * e[2][j] + e[3][j]);
    };
    return {column(0), column(1), column(2)};
}

} // namespace zor
