/*
 * Builds the density of a law, integrates it over the classes of a grouped sample and scores
 * observed against expected frequencies. A caller wraps its formula with law_density, takes the
 * matching ends from law_support, and hands both to class_probabilities. Those probabilities,
 * times the sample total, become the expected frequencies inside chi_square_fit. The functions
 * share no state, and a failed step comes back as an empty optional.
 */
#include "tools/numeric/distribution_laws.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>

#include "tools/numeric/simpson.h"

namespace workbench::numeric {

int law_parameter_count(Law law) { return law == Law::Exponential ? 1 : 2; }

bool density_vanishes(Law law, double x, const UniformInterval& interval) {
    switch (law) {
    case Law::Normal: return false;
    case Law::Uniform: return x > interval.upper || x < interval.lower;
    case Law::Exponential: return x < 0;
    case Law::Lognormal:
    case Law::Gamma:
    case Law::Weibull: return x <= 0;
    }
    return false;
}

Function law_density(Law law, Function formula, UniformInterval interval) {
    return [law, formula = std::move(formula), interval](double x) -> std::optional<double> {
        // An empty or reversed interval has no density to put on it.
        if (law == Law::Uniform && !(interval.lower < interval.upper)) return std::nullopt;
        // This test comes before the formula is called, so a formula that fails outside the
        // support, as one with a logarithm does at 0, still yields 0 there.
        if (density_vanishes(law, x, interval)) return 0.0;
        const std::optional<double> value = formula(x);
        // NaN would pass the sign test, since it compares false with 0; the finiteness test is
        // what stops it.
        if (!value || !std::isfinite(*value) || *value < 0) return std::nullopt;
        return value;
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

std::optional<std::vector<double>> class_probabilities(const Function& density,
                                                       std::span<const double> borders,
                                                       const Support& support) {
    std::vector<double> probabilities;
    for (std::size_t j = 1; j < borders.size(); ++j) {
        const double from = std::max(borders[j - 1], support.lower);
        const double to = std::min(borders[j], support.upper);
        // With support from 0, the class -2 to 0 clips to from = 0 and to = 0 and gets 0. Pushing
        // that 0 keeps one entry per class, which chi_square_fit relies on to pair them.
        if (!(from < to)) {
            probabilities.push_back(0);
            continue;
        }
        // The rule reaches its points by adding steps; a last point a
        // rounding past the support's end must still count as its end.
        const Function within = [&density, from, to](double x) { return density(std::clamp(x, from, to)); };
        const std::optional<double> p = simpson_integral(within, from, to, CLASS_INTEGRAL_INTERVALS);
        if (!p) return std::nullopt;
        probabilities.push_back(*p);
    }
    return probabilities;
}

std::optional<GoodnessOfFit> chi_square_fit(std::span<const double> frequencies,
                                            std::span<const double> probabilities, double total,
                                            int parameters) {
    // Written as a negation so that a NaN total is turned away too.
    if (frequencies.size() != probabilities.size() || !(total >= 0) || !std::isfinite(total))
        return std::nullopt;
    GoodnessOfFit fit;
    for (std::size_t j = 0; j < frequencies.size(); ++j) {
        if (!(probabilities[j] >= 0) || !std::isfinite(probabilities[j])) return std::nullopt;
        double expected = total * probabilities[j];
        // With p = 0 and 2 observed, the class adds 1.999² / 0.001 = 3996.001; an ordinary one
        // with total 50, p = 0.2 and 13 observed adds 3² / 10 = 0.9.
        if (expected == 0) expected = EMPTY_CLASS_EXPECTATION;
        const double difference = frequencies[j] - expected;
        fit.chi_square += difference * difference / expected;
        // Frequencies are not checked beforehand; a NaN or infinite one shows up here in the
        // running sum.
        if (!std::isfinite(fit.chi_square)) return std::nullopt;
        fit.expected.push_back(expected);
    }
    // Eight classes under a two-parameter law leave 8 - 1 - 2 = 5. The cast comes first so that
    // few classes give a negative number, not an unsigned wrap.
    fit.degrees_of_freedom = static_cast<int>(frequencies.size()) - 1 - parameters;
    return fit;
}

}  // namespace workbench::numeric
