/*
 * Adds up samples at equal steps with the weights 1, 4, 2, 4, ..., 4, 1 and scales the sum by a
 * third of the step. The two integrals share one grid and one order of summation, so they agree to
 * the last bit when their functions do; one asks point by point, the other all at once. The table
 * version takes values already sampled.
 */
#include "tools/numeric/simpson.h"

#include <cmath>
#include <vector>

namespace workbench::numeric {

std::optional<double> simpson_integral(const Function& f, double a, double b, int m) {
    if (m < 0) m = 0;
    int intervals = m + 1;
    if (intervals % 2 != 0) ++intervals;
    // With b below a the step is negative, and the integral changes sign with it.
    const double h = (b - a) / intervals;

    double x = a;
    const std::optional<double> first = f(x);
    if (!first) return std::nullopt;
    // A quarter here, because the odd sum is multiplied by 4 at the end: the first value keeps
    // weight 1.
    double odd_sum = *first / 4;
    double even_sum = 0;
    for (int j = 1; j < intervals; j += 2) {
        x += h;
        const std::optional<double> odd = f(x);
        if (!odd) return std::nullopt;
        odd_sum += *odd;
        x += h;
        // The last addition lands on the end point, which is taken after the loop with weight 1
        // instead of 2.
        if (j + 1 < intervals) {
            const std::optional<double> even = f(x);
            if (!even) return std::nullopt;
            even_sum += *even;
        }
    }
    // x has reached b by the additions above.
    const std::optional<double> last = f(x);
    if (!last) return std::nullopt;
    const double result = (*last + 4 * odd_sum + 2 * even_sum) / 3 * h;
    if (!std::isfinite(result)) return std::nullopt;
    return result;
}

std::optional<double> simpson_integral(const ManyFunction& f, double a, double b, int m) {
    if (m < 0) m = 0;
    int intervals = m + 1;
    if (intervals % 2 != 0) ++intervals;
    const double h = (b - a) / intervals;
    // The grid by the same additions as above, and the sums in the same order.
    std::vector<double> x(static_cast<std::size_t>(intervals) + 1);
    x[0] = a;
    // Working out a + k * h instead could round differently and sample other points than the
    // overload above.
    for (int k = 1; k <= intervals; ++k) x[k] = x[k - 1] + h;
    std::vector<std::optional<double>> y(x.size());
    // The whole grid is asked before any value is checked, so an undefined point does not cut the
    // evaluation short.
    f(x, y);
    for (const std::optional<double>& v : y)
        if (!v) return std::nullopt;
    double odd_sum = *y[0] / 4;
    double even_sum = 0;
    for (int j = 1; j < intervals; j += 2) {
        odd_sum += *y[j];
        if (j + 1 < intervals) even_sum += *y[j + 1];
    }
    const double result = (*y[intervals] + 4 * odd_sum + 2 * even_sum) / 3 * h;
    if (!std::isfinite(result)) return std::nullopt;
    return result;
}

double simpson_of_table(std::span<const double> y, double h) {
    if (y.size() < 3) return 0;
    const int n = static_cast<int>(y.size()) - 1;
    double odd_sum = 0, even_sum = 0;
    for (int i = 1; i < n; i += 2) odd_sum += y[i];
    for (int i = 2; i < n; i += 2) even_sum += y[i];
    // For y = 0, 1, 4 and h = 1 this is (4 + 4 * 1 + 0 + 0) / 3 = 8/3, the exact integral of x
    // squared over [0, 2].
    return (y[n] + 4 * odd_sum + 2 * even_sum + y[0]) / 3 * h;
}

}  // namespace workbench::numeric
