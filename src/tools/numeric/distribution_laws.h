// The six distribution laws that the statistics tool fits to a grouped
// sample: where each law's density vanishes whatever its formula gives,
// the probability the density puts on each class (Simpson's rule), and
// Pearson's chi-square of the observed frequencies against the expected.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "tools/numeric/function.h"

namespace workbench::numeric {

// In the order of the tool's menu.
enum class Law : std::uint8_t { Normal = 0, Uniform, Exponential, Lognormal, Gamma, Weibull };
inline constexpr int LAW_COUNT = 6;

// The parameters each law's density has besides x.
int law_parameter_count(Law law);

// The uniform law's interval [lower, upper]; the other laws ignore it.
struct UniformInterval {
    double lower = 0;
    double upper = 0;
};

// True where the law's density is 0 whatever its formula says: left of 0
// for the laws of positive quantities (at 0 itself the exponential law's
// density is λ, and the gamma and Weibull laws' their formula's value; only
// the lognormal law, whose formula takes ln x, is 0 there), outside the
// interval for the uniform law.
bool density_vanishes(Law law, double x, const UniformInterval& interval);

// The law's density: 0 where it vanishes, else the formula's value.
// Nothing where the formula fails or gives a value that is negative or not
// finite (no density is; the parameters are wrong), and nothing anywhere
// for a uniform interval whose lower end is not below its upper end. The
// one exception is the pole the gamma and Weibull densities have at 0 for
// m < 1 and b < 1: there the formula has no value, and the density is
// +infinity.
// The point where the law's density may have a pole, or nothing.
std::optional<double> law_pole(Law law);
Function law_density(Law law, Function formula, UniformInterval interval = {});

// Where the law's density may be other than 0: [lower, upper], with
// infinite ends for the laws that have none.
struct Support {
    double lower = 0;
    double upper = 0;
};
Support law_support(Law law, const UniformInterval& interval);

// Simpson's rule takes the next even count above this: 12 per class.
inline constexpr int CLASS_INTEGRAL_INTERVALS = 10;

// The integral of the density over each class between consecutive
// borders, taken over the part of the class inside the support: the rule
// is not asked to integrate across the jump at the support's end, which
// would put a share of the density's value there on the class outside.
// A class outside the support has probability 0. A class whose density is
// infinite at its left end (a pole at the support's start) is integrated
// in pieces that halve towards the pole, see integral_towards_pole. Nothing
// when one of the integrals cannot be taken.
// Pieces [from + w/2, from + w] for w = to - from, halved each time, each
// by Simpson's rule; once the pieces fall off in a steady ratio (a pole of
// a power x^(m-1) makes each 2^-m of the one before), the rest of their
// geometric series is added in closed form. Nothing when the density fails
// inside, or the steady ratio is 1 or more (no finite integral).
inline constexpr int POLE_PIECE_INTERVALS = 40;
inline constexpr int MAX_POLE_PIECES = 1100;
std::optional<double> integral_towards_pole(const Function& density, double from, double to);

std::optional<std::vector<double>> class_probabilities(const Function& density,
                                                       std::span<const double> borders,
                                                       const Support& support);

// The expectation put in place of an expected frequency of exactly 0, so
// that such a class still counts (as y^2 / 0,001) instead of dividing by 0.
inline constexpr double EMPTY_CLASS_EXPECTATION = 0.001;

struct GoodnessOfFit {
    std::vector<double> expected;  // T * p for each class
    double chi_square = 0;         // the sum of (y - e)^2 / e
    // Classes less 1 less the law's parameters; 0 or below when there are
    // too few classes to judge the fit by.
    int degrees_of_freedom = 0;
};

// Nothing when the counts do not pair up, a probability is negative, or a
// value is not finite.
std::optional<GoodnessOfFit> chi_square_fit(std::span<const double> frequencies,
                                            std::span<const double> probabilities, double total,
                                            int parameters);

}  // namespace workbench::numeric
