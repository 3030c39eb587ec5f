/*
 * Turns tabulated points into the terms of a series at one argument and adds up the leading ones.
 * The values flow one way, from differences to their diagonal, to terms, to a partial sum, and
 * newton_value passes on the empty result of whichever stage fails. The coefficients do not depend
 * on the argument t, so one set can serve many arguments.
 */
#include "tools/numeric/newton_interpolation.h"

#include <cmath>
#include <cstddef>

namespace workbench::numeric {

std::optional<DifferenceTable> divided_differences(std::span<const double> x, std::span<const double> y) {
    if (x.empty() || x.size() != y.size()) return std::nullopt;
    const std::size_t points = x.size();
    DifferenceTable table(points, std::vector<double>(points, 0.0));
    for (std::size_t k = 0; k < points; ++k) {
        if (!std::isfinite(x[k]) || !std::isfinite(y[k])) return std::nullopt;
        table[0][k] = y[k];
    }
    // Row j reads only row j - 1, so the rows must be filled in order. For x = 0, 1, 3 and y = 1,
    // 2, 10 row 1 ends in 1, 4 and [2][2] is (4 - 1) / (3 - 0) = 1.
    for (std::size_t j = 1; j < points; ++j)
        for (std::size_t k = j; k < points; ++k) {
            // Equal arguments divide by zero and come out infinite or NaN.
            const double d = (table[j - 1][k] - table[j - 1][k - 1]) / (x[k] - x[k - j]);
            if (!std::isfinite(d)) return std::nullopt;
            table[j][k] = d;
        }
    return table;
}

std::optional<std::vector<double>> newton_coefficients(std::span<const double> x, std::span<const double> y) {
    const std::optional<DifferenceTable> table = divided_differences(x, y);
    if (!table) return std::nullopt;
    std::vector<double> coefficients(table->size());
    for (std::size_t i = 0; i < coefficients.size(); ++i) coefficients[i] = (*table)[i][i];
    return coefficients;
}

std::optional<std::vector<double>> newton_terms(std::span<const double> coefficients,
                                                std::span<const double> x, double t) {
    if (coefficients.empty() || x.size() + 1 < coefficients.size()) return std::nullopt;
    std::vector<double> terms(coefficients.size());
    double product = 1;
    for (std::size_t i = 0; i < coefficients.size(); ++i) {
        // The product gains one factor per term, so the last argument is not needed. With
        // coefficients 1, 1, 1 and x = 0, 1, 3 the terms at t = 2 are 1, 2, 2.
        if (i > 0) product *= t - x[i - 1];
        terms[i] = coefficients[i] * product;
        if (!std::isfinite(terms[i])) return std::nullopt;
    }
    return terms;
}

std::optional<double> newton_partial_sum(std::span<const double> terms, int m) {
    // The sign is tested before the cast, which would turn a negative m into a huge count.
    if (m < 1 || static_cast<std::size_t>(m) > terms.size()) return std::nullopt;
    double sum = 0;
    for (int i = 0; i < m; ++i) sum += terms[static_cast<std::size_t>(i)];
    if (!std::isfinite(sum)) return std::nullopt;
    return sum;
}

// Every term is worked out whatever m is, so a later term that is not finite gives nothing even if
// the sum would leave it out.
std::optional<double> newton_value(std::span<const double> x, std::span<const double> y, double t, int m) {
    const std::optional<std::vector<double>> coefficients = newton_coefficients(x, y);
    if (!coefficients) return std::nullopt;
    const std::optional<std::vector<double>> terms = newton_terms(*coefficients, x, t);
    if (!terms) return std::nullopt;
    return newton_partial_sum(*terms, m);
}

}  // namespace workbench::numeric
