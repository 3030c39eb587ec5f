// Newton's interpolation polynomial of tabulated points (x_k, y_k),
// k = 0 .. n, written as the series
//     F(t) ≈ Σ δ_i · Π_{k<i} (t − x_k),   δ_i = f[x_0, …, x_i],
// whose coefficients are the divided differences of the points. The
// interpolation tool lists the coefficients, the terms at an argument and
// the sum of as many leading terms as the user asks for.
#pragma once

#include <optional>
#include <span>
#include <vector>

namespace workbench::numeric {

// Row j holds the j-th divided differences: [j][k] = f[x_{k−j}, …, x_k] for
// k = j .. n; the entries [j][k] with k < j are 0. Row 0 is y itself.
using DifferenceTable = std::vector<std::vector<double>>;

// [j][k] = ([j−1][k] − [j−1][k−1]) / (x_k − x_{k−j}). Nothing when there are
// no points, x and y differ in length, or a difference is not finite (two
// equal arguments, an overflow).
std::optional<DifferenceTable> divided_differences(std::span<const double> x, std::span<const double> y);

// δ_0 .. δ_n, the diagonal of the difference table; nothing as above.
std::optional<std::vector<double>> newton_coefficients(std::span<const double> x, std::span<const double> y);

// The terms δ_i · Π_{k<i} (t − x_k), i = 0 .. n, of the series at t (x needs
// at least n arguments). Nothing when the arguments are too few or a term is
// not finite.
std::optional<std::vector<double>> newton_terms(std::span<const double> coefficients,
                                                std::span<const double> x, double t);

// The sum of the first m terms, 1 ≤ m ≤ their number; nothing for another m
// or a sum that is not finite.
std::optional<double> newton_partial_sum(std::span<const double> terms, int m);

// The polynomial of the points, its first m terms, at t: the three steps
// above in one.
std::optional<double> newton_value(std::span<const double> x, std::span<const double> y, double t, int m);

}  // namespace workbench::numeric
