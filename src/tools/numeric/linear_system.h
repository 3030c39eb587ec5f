// Systems of linear equations by elimination, with the determinant: the
// linear systems tool solves the user's system with it, and least squares
// its normal equations.
#pragma once

#include <array>

namespace workbench::numeric {

inline constexpr int MAX_UNKNOWNS = 6;

// n rows of n coefficients and the right-hand side in column n; the row
// length is fixed at 7, enough for six unknowns.
using SystemMatrix = std::array<std::array<double, MAX_UNKNOWNS + 1>, MAX_UNKNOWNS>;

enum class SystemSolution { Solved, Singular };

// Gauss-Jordan elimination on the first usable pivot (|pivot| > `pivot_threshold`)
// of each column, rows interchanged as needed. Solved: column n holds the
// unknowns and `determinant` the product of the pivots with the sign of the
// interchanges. The matrix is overwritten either way; n outside 1 .. 6 is
// singular.
SystemSolution solve_linear_system(int n, SystemMatrix& matrix, double& determinant,
                                   double pivot_threshold);

// The determinant of whole coefficients is a whole number. The elimination
// gives it with rounding errors (5.00000000000002, -8.999999999997943);
// where every coefficient of the n x n part of `coefficients` is whole and
// the determinant lies within a relative 1e-9 of a whole number other than
// 0, that number is returned, else the determinant as it is.
double whole_determinant(int n, const SystemMatrix& coefficients, double determinant);

}  // namespace workbench::numeric
