// The distribution laws' numerics: where the densities vanish, the class
// probabilities by Simpson's rule against the normal law's exact values
// (from the error function), the probabilities of each law adding up to
// 1, and Pearson's chi-square.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "tools/numeric/distribution_laws.h"

namespace workbench::numeric {
namespace {

const double PI = std::acos(-1.0);

// The six densities in closed form, parameters in the order the tool asks
// for them, as the drawn formulas give them inside each law's support.
Function closed_form(Law law, double p, double q) {
    switch (law) {
    case Law::Normal:  // σ, m
        return [=](double x) -> std::optional<double> {
            return std::exp(-(x - q) * (x - q) / (2 * p * p)) / (p * std::sqrt(2 * PI));
        };
    case Law::Uniform:  // b, a
        return [=](double) -> std::optional<double> { return 1 / (p - q); };
    case Law::Exponential:  // λ
        return [=](double x) -> std::optional<double> { return p * std::exp(-p * x); };
    case Law::Lognormal:  // σ, a
        return [=](double x) -> std::optional<double> {
            const double d = std::log(x) - std::log(q);
            return std::exp(-d * d / (2 * p * p)) / (x * p * std::sqrt(2 * PI));
        };
    case Law::Gamma:  // λ, m
        return [=](double x) -> std::optional<double> {
            return std::exp(-p * x) * std::pow(p, q) * std::pow(x, q - 1) / std::tgamma(q);
        };
    case Law::Weibull:  // b, a
        return [=](double x) -> std::optional<double> {
            return (p / q) * std::pow(x / q, p - 1) * std::exp(-std::pow(x / q, p));
        };
    }
    return {};
}

std::vector<double> evenly(double from, double step, int count) {
    std::vector<double> borders;
    for (int i = 0; i < count; ++i) borders.push_back(from + step * i);
    return borders;
}

TEST(DensityVanishes, WhereEachLawHasNoDensity) {
    const UniformInterval ab{1, 2};
    struct Case {
        Law law;
        double x;
        bool vanishes;
    };
    const std::vector<Case> cases = {
        {Law::Normal, -1e6, false},
        {Law::Uniform, 0.999, true}, {Law::Uniform, 1, false}, {Law::Uniform, 2, false}, {Law::Uniform, 2.001, true},
        // The exponential density is λ at 0 itself.
        {Law::Exponential, -1e-9, true}, {Law::Exponential, 0, false},
        {Law::Lognormal, 0, true}, {Law::Lognormal, 1e-9, false},
        // Nor do the gamma and Weibull laws vanish at 0: with m = 1 and
        // b = 1 they are the exponential law.
        {Law::Gamma, 0, false}, {Law::Gamma, -1e-9, true}, {Law::Gamma, -3, true}, {Law::Gamma, 1e-9, false},
        {Law::Weibull, 0, false}, {Law::Weibull, -1e-9, true}, {Law::Weibull, 1e-9, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(density_vanishes(c.law, c.x, ab), c.vanishes)
            << "law " << static_cast<int>(c.law) << " at " << c.x;
}

TEST(LawDensity, IsTheFormulaInsideTheSupportAndZeroOutside) {
    // A formula that fails at 0: the lognormal law never asks it there.
    const Function one_over_x = [](double x) -> std::optional<double> {
        if (x == 0) return std::nullopt;
        return 1 / x;
    };
    const Function lognormal = law_density(Law::Lognormal, one_over_x);
    EXPECT_EQ(lognormal(0), 0.0);
    EXPECT_EQ(lognormal(-2), 0.0);
    EXPECT_EQ(lognormal(4), 0.25);
    // The normal law has no such place: the formula's failure is its own.
    EXPECT_FALSE(law_density(Law::Normal, one_over_x)(0));
}

TEST(LawDensity, ANegativeOrInfiniteValueIsNoDensity) {
    const Function negative = [](double) -> std::optional<double> { return -0.5; };
    const Function infinite = [](double) -> std::optional<double> { return INFINITY; };
    EXPECT_FALSE(law_density(Law::Normal, negative)(1));
    EXPECT_FALSE(law_density(Law::Gamma, infinite)(1));
    EXPECT_EQ(law_density(Law::Gamma, negative)(-1), 0.0);  // outside the support nothing is asked
}

TEST(LawDensity, ThePoleAtZeroOfTheGammaAndWeibullLawsIsInfinite) {
    const Function infinite = [](double) -> std::optional<double> { return INFINITY; };
    const Function failing = [](double) -> std::optional<double> { return std::nullopt; };
    for (const Law law : {Law::Gamma, Law::Weibull}) {
        EXPECT_EQ(law_density(law, infinite)(0), INFINITY);
        EXPECT_EQ(law_density(law, failing)(0), INFINITY);
        EXPECT_FALSE(law_density(law, failing)(0.5));  // elsewhere a failure stays one
    }
    EXPECT_FALSE(law_density(Law::Exponential, failing)(0));
    EXPECT_FALSE(law_density(Law::Normal, infinite)(0));
    // m = 1: the formula's value at 0, λ, is the density there.
    EXPECT_EQ(law_density(Law::Gamma, closed_form(Law::Gamma, 2, 1))(0), 2.0);
}

TEST(LawDensity, AUniformIntervalMustRunFromLowerToUpper) {
    const Function formula = [](double) -> std::optional<double> { return 1.0; };
    EXPECT_EQ(law_density(Law::Uniform, formula, {1, 2})(1.5), 1.0);
    for (const UniformInterval& wrong : {UniformInterval{2, 1}, UniformInterval{1, 1}}) {
        const Function density = law_density(Law::Uniform, formula, wrong);
        // Not 0 everywhere, which would pass for a density of nothing.
        EXPECT_FALSE(density(0));
        EXPECT_FALSE(density(1));
        EXPECT_FALSE(density(5));
    }
}

TEST(ClassProbabilities, TheNormalLawAgainstTheErrorFunction) {
    // σ = 1, m = 0 on -3 .. 3: Φ(b) - Φ(a) for each class.
    const std::vector<double> exact = {0.021400233916549105, 0.13590512198327787, 0.3413447460685429,
                                       0.3413447460685429,   0.13590512198327787, 0.021400233916549105};
    const Law law = Law::Normal;
    const std::optional<std::vector<double>> p =
        class_probabilities(law_density(law, closed_form(law, 1, 0)), evenly(-3, 1, 7), law_support(law, {}));
    ASSERT_TRUE(p);
    ASSERT_EQ(p->size(), exact.size());
    for (std::size_t j = 0; j < exact.size(); ++j) EXPECT_NEAR((*p)[j], exact[j], 1e-6) << "class " << j + 1;
}

TEST(ClassProbabilities, EachLawAddsUpToOneOverAWideRange) {
    struct Case {
        const char* name;
        Law law;
        double p, q;
        std::vector<double> borders;
        double tolerance;
    };
    const std::vector<Case> cases = {
        {"normal", Law::Normal, 1, 2, evenly(-6, 1, 17), 1e-6},
        // The classes beside [1, 2] touch its ends and get nothing.
        {"uniform", Law::Uniform, 2, 1, evenly(0, 0.5, 7), 1e-12},
        {"exponential", Law::Exponential, 1, 0, evenly(-2, 1, 30), 1e-5},
        {"lognormal", Law::Lognormal, 1, 2, evenly(0, 0.5, 161), 1e-3},  // a long tail past 80
        {"gamma", Law::Gamma, 1, 2, evenly(0, 0.5, 81), 1e-5},
        {"weibull", Law::Weibull, 2, 1, evenly(0, 0.25, 41), 1e-5},
    };
    for (const Case& c : cases) {
        const UniformInterval interval{c.q, c.p};
        const std::optional<std::vector<double>> p = class_probabilities(
            law_density(c.law, closed_form(c.law, c.p, c.q), interval), c.borders, law_support(c.law, interval));
        ASSERT_TRUE(p) << c.name;
        EXPECT_NEAR(std::accumulate(p->begin(), p->end(), 0.0), 1, c.tolerance) << c.name;
    }
}

TEST(ClassProbabilities, ClassesOutsideTheSupportGetNothing) {
    // Left of 0 for the exponential law, whose first class from 0 counts
    // the density λ at 0 itself: 1 - e^-1.
    const Law law = Law::Exponential;
    const std::optional<std::vector<double>> p =
        class_probabilities(law_density(law, closed_form(law, 1, 0)), std::vector<double>{-2, -1, 0, 1}, law_support(law, {}));
    ASSERT_TRUE(p);
    EXPECT_EQ((*p)[0], 0);
    EXPECT_EQ((*p)[1], 0);
    EXPECT_NEAR((*p)[2], 1 - std::exp(-1.0), 1e-6);
}

TEST(ClassProbabilities, TheGammaAndWeibullLawsAgainstTheirDistributionFunctions) {
    // Differences of scipy.stats' gamma(a = m, scale = 1/λ) and
    // weibull_min(c = b, scale = a) distribution functions. With m < 1 and
    // b < 1 the density has a pole at 0, where the first class starts.
    struct Case {
        const char* name;
        Law law;
        double p, q;
        std::vector<double> borders;
        std::vector<double> expected;
    };
    const std::vector<Case> cases = {
        {"gamma like the exponential law", Law::Gamma, 1, 1, {0, 1, 2}, {0.6321205588285577, 0.23254415793482963}},
        {"weibull like the exponential law", Law::Weibull, 1, 1, {0, 1, 2}, {0.6321205588285577, 0.23254415793482963}},
        {"gamma m = 0,5", Law::Gamma, 1, 0.5, {0, 0.5, 1, 2, 4},
         {0.6826894921370859, 0.16001130081262926, 0.11179894315392636, 0.04082252891531124}},
        {"gamma m = 0,3", Law::Gamma, 2, 0.3, {0, 0.25, 1, 3},
         {0.8138118046743924, 0.16416221449846058, 0.021811609656428144}},
        {"weibull b = 0,5", Law::Weibull, 0.5, 1, {0, 1, 2, 3},
         {0.6321205588285577, 0.12476270673722811, 0.06619552811645002}},
        {"weibull b = 0,8", Law::Weibull, 0.8, 2, {0, 0.5, 1.5, 5},
         {0.28098781747149626, 0.26716799696577176, 0.32708663473495736}},
    };
    for (const Case& c : cases) {
        const std::optional<std::vector<double>> p = class_probabilities(
            law_density(c.law, closed_form(c.law, c.p, c.q)), c.borders, law_support(c.law, {}));
        ASSERT_TRUE(p) << c.name;
        ASSERT_EQ(p->size(), c.expected.size()) << c.name;
        // The first class as closely as Simpson's rule gives a smooth
        // density's, even at a pole; the later ones as the rule gives them.
        EXPECT_NEAR((*p)[0], c.expected[0], 1e-6) << c.name;
        for (std::size_t j = 1; j < c.expected.size(); ++j)
            EXPECT_NEAR((*p)[j], c.expected[j], 2e-5) << c.name << " class " << j + 1;
    }
}

TEST(ClassProbabilities, APoleTooStrongToIntegrateGivesNothing) {
    // x^-1 near 0 has no finite integral.
    const Function reciprocal = [](double x) -> std::optional<double> { return 1 / x; };
    EXPECT_FALSE(class_probabilities(law_density(Law::Gamma, reciprocal), std::vector<double>{0, 1},
                                     law_support(Law::Gamma, {})));
}

TEST(ClassProbabilities, AUniformIntervalInsideOneClass) {
    // [0,2; 0,8] inside the first class: all of the law there, exactly,
    // though the rule's last point is reached by adding steps.
    const UniformInterval interval{0.2, 0.8};
    const Law law = Law::Uniform;
    const std::optional<std::vector<double>> p = class_probabilities(
        law_density(law, closed_form(law, 0.8, 0.2), interval), std::vector<double>{0, 1, 2, 3}, law_support(law, interval));
    ASSERT_TRUE(p);
    EXPECT_NEAR((*p)[0], 1, 1e-12);
    EXPECT_EQ((*p)[1], 0);
    EXPECT_EQ((*p)[2], 0);
}

TEST(ClassProbabilities, NothingWhenTheDensityFailsInAClass) {
    const Function failing = [](double x) -> std::optional<double> {
        if (x > 1.5) return std::nullopt;
        return 0.1;
    };
    EXPECT_FALSE(class_probabilities(failing, std::vector<double>{0, 1, 2}, law_support(Law::Normal, {})));
}

TEST(ChiSquareFit, TheNormalLawOnASymmetricSample) {
    const std::vector<double> y = {2, 14, 34, 34, 14, 2};
    const std::vector<double> p = {0.021400233916549105, 0.13590512198327787, 0.3413447460685429,
                                   0.3413447460685429,   0.13590512198327787, 0.021400233916549105};
    const std::optional<GoodnessOfFit> fit = chi_square_fit(y, p, 100, law_parameter_count(Law::Normal));
    ASSERT_TRUE(fit);
    EXPECT_NEAR(fit->chi_square, 0.04405929492443725, 1e-12);
    EXPECT_NEAR(fit->expected[2], 34.13447460685429, 1e-12);
    EXPECT_EQ(fit->degrees_of_freedom, 6 - 1 - 2);
}

TEST(ChiSquareFit, AClassExpectedToBeEmptyCountsAsATinyExpectation) {
    // (4 - 6)^2 / 6 + 2 * (1 - 0,001)^2 / 0,001
    const std::optional<GoodnessOfFit> fit = chi_square_fit({{4, 1, 1}}, {{1, 0, 0}}, 6, 2);
    ASSERT_TRUE(fit);
    EXPECT_EQ(fit->expected[1], EMPTY_CLASS_EXPECTATION);
    EXPECT_NEAR(fit->chi_square, 4.0 / 6 + 2 * 0.999 * 0.999 / 0.001, 1e-9);
    EXPECT_EQ(fit->degrees_of_freedom, 0);  // too few classes to judge by
}

TEST(ChiSquareFit, RefusedForWhatIsNoFit) {
    EXPECT_FALSE(chi_square_fit({{1, 2}}, {{0.5}}, 3, 2));             // not paired
    EXPECT_FALSE(chi_square_fit({{1, 2}}, {{0.5, -0.1}}, 3, 2));       // a negative probability
    EXPECT_FALSE(chi_square_fit({{1, 2}}, {{0.5, NAN}}, 3, 2));
    EXPECT_FALSE(chi_square_fit({{1e300, 2}}, {{1e-300, 0.5}}, 3, 2));  // a sum past the largest real
}

}  // namespace
}  // namespace workbench::numeric
