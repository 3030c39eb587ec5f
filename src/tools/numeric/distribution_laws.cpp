/*
 * Turns a law's raw formula into a density defined on the whole axis, integrates it over the
 * classes of a grouped sample and scores observed frequencies against the result. law_density
 * wraps the formula, and class_probabilities then integrates that wrapper between neighbouring
 * borders cut to the range from law_support. An infinite value at the left end of a class, which
 * the wrapper gives at a pole, sends that class to integral_towards_pole. chi_square_fit takes the
 * probabilities class by class, in the same order as the frequencies. Failures travel up as empty
 * optionals, and no state is kept between calls.
 */
#include "tools/numeric/distribution_laws.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>

#include "tools/numeric/simpson.h"

namespace workbench::numeric {

// Feeds the parameter count of chi_square_fit: with 8 classes the exponential law leaves 8 - 1 - 1
// = 6 degrees of freedom, the others 5.
int law_parameter_count(Law law) { return law == Law::Exponential ? 1 : 2; }

bool density_vanishes(Law law, double x, const UniformInterval& interval) {
    switch (law) {
    case Law::Normal: return false;
    // Both ends belong to the interval, so the density is still the formula's value at exactly
    // lower or upper.
    case Law::Uniform: return x > interval.upper || x < interval.lower;
    case Law::Exponential:
    case Law::Gamma:
    case Law::Weibull: return x < 0;
    case Law::Lognormal: return x <= 0;
    }
    return false;
}

std::optional<double> law_pole(Law law) {
    if (law == Law::Gamma || law == Law::Weibull) return 0.0;
    return std::nullopt;
}

// The returned function owns the formula and the interval, so it may outlive the caller's
// arguments.
Function law_density(Law law, Function formula, UniformInterval interval) {
    return [law, formula = std::move(formula), interval](double x) -> std::optional<double> {
        // An empty or reversed interval has no density to put on it.
        if (law == Law::Uniform && !(interval.lower < interval.upper)) return std::nullopt;
        // Must come before the formula is called: the lognormal law at 0 answers 0 here and never
        // takes ln 0.
        if (density_vanishes(law, x, interval)) return 0.0;
        const std::optional<double> value = formula(x);
        if (value && std::isfinite(*value) && *value >= 0) return value;
        // x^(m-1) at 0 for m < 1: a failure there, or an infinity.
        const bool pole = law_pole(law) == x && (!value || *value == std::numeric_limits<double>::infinity());
        // An empty law_pole compares unequal to every x, so for the laws without a pole a failed
        // or infinite value ends as nothing.
        if (pole) return std::numeric_limits<double>::infinity();
        return std::nullopt;
    };
}

Support law_support(Law law, const UniformInterval& interval) {
    constexpr double INFINITE = std::numeric_limits<double>::infinity();
    switch (law) {
    case Law::Normal: return {-INFINITE, INFINITE};
    case Law::Uniform: return {interval.lower, interval.upper};
    case Law::Exponential:
    case Law::Lognormal:
    case Law::Gamma:
    case Law::Weibull: return {0, INFINITE};
    }
    return {-INFINITE, INFINITE};
}

// No piece contains `from` itself, so the infinite value there stays out of the sums. For x^(-1/2)
// on [0, 1] the pieces are about 0.5858, 0.4142 and 0.2929 with ratio 0.7071; they sum to 1.2929,
// and the closed-form rest 0.2929 * 0.7071 / 0.2929 brings the total to 2, the exact integral.
std::optional<double> integral_towards_pole(const Function& density, double from, double to) {
    // Near the pole the density is a power of the distance: successive
    // pieces keep one ratio, and the rest is a geometric series.
    constexpr double STEADY_RATIO = 1e-10;
    double sum = 0;
    double previous_piece = 0;
    double previous_ratio = 0;
    double width = to - from;
    for (int piece = 0; piece < MAX_POLE_PIECES; ++piece) {
        const double left = from + width / 2, right = from + width;
        if (!(left > from)) break;  // no double left between the pole and the piece
        const std::optional<double> p = simpson_integral(density, left, right, POLE_PIECE_INTERVALS);
        if (!p || !std::isfinite(*p) || *p < 0) return std::nullopt;
        sum += *p;
        // Skips the first piece, which has nothing to be compared with, and keeps a zero piece
        // from becoming a divisor.
        if (previous_piece > 0) {
            const double ratio = *p / previous_piece;
            if (std::fabs(ratio - previous_ratio) <= STEADY_RATIO * ratio) {
                // A ratio of 1 or more near the pole: no finite integral.
                if (!(ratio < 1)) return std::nullopt;
                return sum + *p * ratio / (1 - ratio);
            }
            previous_ratio = ratio;
        }
        previous_piece = *p;
        width /= 2;
    }
    // Reached when no ratio settled before the pieces ran out: the answer is then the plain sum,
    // with no remainder added.
    return std::isfinite(sum) ? std::optional<double>(sum) : std::nullopt;
}

std::optional<std::vector<double>> class_probabilities(const Function& density,
                                                       std::span<const double> borders,
                                                       const Support& support) {
    // Fewer than two borders make no class, and the result is an empty list rather than a failure.
    std::vector<double> probabilities;
    for (std::size_t j = 1; j < borders.size(); ++j) {
        // A class from -1 to 1 under a support starting at 0 is integrated over [0, 1] only.
        const double from = std::max(borders[j - 1], support.lower);
        const double to = std::min(borders[j], support.upper);
        if (!(from < to)) {
            probabilities.push_back(0);
            continue;
        }
        // The rule reaches its points by adding steps; a last point a
        // rounding past the support's end must still count as its end.
        const Function within = [&density, from, to](double x) { return density(std::clamp(x, from, to)); };
        const std::optional<double> at_left = density(from);
        // Only the left end is tested, after the cut to the support, so a class that merely
        // straddles 0 still finds its pole there.
        const bool pole = at_left && *at_left == std::numeric_limits<double>::infinity();
        const std::optional<double> p = pole ? integral_towards_pole(within, from, to)
                                             : simpson_integral(within, from, to, CLASS_INTEGRAL_INTERVALS);
        if (!p) return std::nullopt;
        probabilities.push_back(*p);
    }
    return probabilities;
}

std::optional<GoodnessOfFit> chi_square_fit(std::span<const double> frequencies,
                                            std::span<const double> probabilities, double total,
                                            int parameters) {
    // Written as a negated comparison so that a NaN total is refused too.
    if (frequencies.size() != probabilities.size() || !(total >= 0) || !std::isfinite(total))
        return std::nullopt;
    GoodnessOfFit fit;
    for (std::size_t j = 0; j < frequencies.size(); ++j) {
        if (!(probabilities[j] >= 0) || !std::isfinite(probabilities[j])) return std::nullopt;
        double expected = total * probabilities[j];
        // The replacement also goes into fit.expected. With 2 observed the class adds (2 -
        // 0.001)^2 / 0.001 = 3996.001, and with none observed 0.001.
        if (expected == 0) expected = EMPTY_CLASS_EXPECTATION;
        const double difference = frequencies[j] - expected;
        fit.chi_square += difference * difference / expected;
        // Also catches a frequency that is NaN or infinite, since those are not tested on their
        // own.
        if (!std::isfinite(fit.chi_square)) return std::nullopt;
        fit.expected.push_back(expected);
    }
    fit.degrees_of_freedom = static_cast<int>(frequencies.size()) - 1 - parameters;
    return fit;
}

}  // namespace workbench::numeric
