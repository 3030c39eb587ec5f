/*
 * Solves a small linear system in place and, as a separate step, snaps a nearly whole determinant
 * to the whole number. The elimination overwrites its matrix, so the second step needs a copy of
 * the coefficients taken beforehand.
 */
#include "tools/numeric/linear_system.h"

#include <cmath>
#include <utility>

namespace workbench::numeric {

SystemSolution solve_linear_system(int n, SystemMatrix& a, double& determinant, double pivot_threshold) {
    if (n < 1 || n > MAX_UNKNOWNS) return SystemSolution::Singular;
    double d = 1;
    for (int i = 0; i < n; ++i) {
        // Rows above i already hold their pivots, so the search starts at row i. The negated
        // comparison also passes over a NaN.
        int j = i;
        while (j < n && !(std::fabs(a[j][i]) > pivot_threshold)) ++j;
        if (j == n) return SystemSolution::Singular;
        if (j != i) {
            for (int k = i; k <= n; ++k) std::swap(a[i][k], a[j][k]);
            d = -d;
        }
        const double pivot = a[i][i];
        // Rows (0, 2 | 4) and (3, 1 | 5) swap once, so d becomes -1 * 3 * 2 = -6.
        d *= pivot;
        for (int k = i; k <= n; ++k) a[i][k] /= pivot;
        // Column i of the other rows is left as it is: it is never read again.
        for (int l = 0; l < n; ++l) {
            if (l == i) continue;
            const double f = a[l][i];
            for (int k = i + 1; k <= n; ++k) a[l][k] -= a[i][k] * f;
        }
    }
    determinant = d;
    return SystemSolution::Solved;
}

double whole_determinant(int n, const SystemMatrix& coefficients, double determinant) {
    constexpr double RELATIVE_TOLERANCE = 1e-9;
    if (n < 1 || n > MAX_UNKNOWNS) return determinant;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const double a = coefficients[i][j];
            if (!std::isfinite(a) || a != std::floor(a)) return determinant;
        }
    const double whole = std::round(determinant);
    // The negated test also leaves a NaN or infinite determinant as it is.
    if (whole == 0 || !(std::fabs(determinant - whole) <= RELATIVE_TOLERANCE * std::fabs(whole)))
        return determinant;
    return whole;
}

}  // namespace workbench::numeric
