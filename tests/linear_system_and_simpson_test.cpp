// Elimination with the determinant, and Simpson's rule, against exact answers.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "tools/numeric/linear_system.h"
#include "tools/numeric/simpson.h"

namespace workbench::numeric {
namespace {

// The smallest pivot size accepted in these tests; the case with 0.00005 lies just under it.
constexpr double PIVOT = 0.0001;

// A row holds n + 1 numbers. Singular cases leave out the determinant and the unknowns, which are
// then not compared.
struct SystemCase {
    const char* name;
    int n;
    std::vector<std::vector<double>> rows;  // coefficients, then the right-hand side
    SystemSolution solution;
    double determinant = 0;
    std::vector<double> unknowns{};
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// contents.
void PrintTo(const SystemCase& c, std::ostream* out) { *out << c.name; }

// A 6 x 6 system whose solution is 1, -2, 3, -4, 5, -6 (the right-hand
// sides are worked out from the coefficients); its determinant, found with
// exact fractions, is 3056.
SystemCase six_unknowns() {
    const std::vector<std::vector<double>> a = {
        {2, 1, 0, 0, 0, 1}, {1, 3, 1, 0, 0, 0}, {0, 1, 4, 1, 0, 0},
        {0, 0, 1, 5, 1, 0}, {0, 0, 0, 1, 6, 1}, {1, 0, 0, 0, 1, 7},
    };
    const std::vector<double> x = {1, -2, 3, -4, 5, -6};
    SystemCase c{"six_unknowns", 6, {}, SystemSolution::Solved, 3056, x};
    for (const auto& row : a) {
        // For the first row this is 2 * 1 + 1 * (-2) + 1 * (-6) = -6. The numbers are small
        // integers, so the sums are exact in double.
        double rhs = 0;
        for (int j = 0; j < 6; ++j) rhs += row[j] * x[j];
        std::vector<double> full = row;
        full.push_back(rhs);
        c.rows.push_back(full);
    }
    return c;
}

const std::vector<SystemCase>& system_cases() {
    // In the proportional case the first elimination step leaves 2 - 2 * 1 = 0 as the second
    // pivot. In pivot_below_threshold the determinant is not zero, but the first column offers
    // nothing larger than 0.00005, so interchanging rows can't help.
    static const std::vector<SystemCase> cases = {
        {"integers", 2, {{2, 3, 7}, {1, -1, 1}}, SystemSolution::Solved, -5, {2, 1}},
        {"halves", 2, {{1, 1, 1}, {1, -1, 0}}, SystemSolution::Solved, -2, {0.5, 0.5}},
        // A zero pivot: the rows are interchanged and the determinant's sign turns.
        {"row_interchange", 2, {{0, 1, 1}, {1, 1, 2}}, SystemSolution::Solved, -1, {1, 1}},
        {"half_coefficient", 2, {{0.5, 1, 1}, {1, 1, 1}}, SystemSolution::Solved, -0.5, {0, 1}},
        {"proportional", 2, {{1, 1, 1}, {2, 2, 3}}, SystemSolution::Singular},
        {"three_unknowns", 3, {{1, 1, 1, 6}, {0, 2, 5, -4}, {2, 5, -1, 27}}, SystemSolution::Solved, -21, {5, 3, -2}},
        six_unknowns(),
        {"pivot_below_threshold", 2, {{0.00005, 0, 1}, {0, 1, 1}}, SystemSolution::Singular},
        {"no_unknowns", 0, {}, SystemSolution::Singular},
    };
    return cases;
}

class SolveLinearSystem : public ::testing::TestWithParam<SystemCase> {};

TEST_P(SolveLinearSystem, GivesTheUnknownsAndTheDeterminant) {
    const SystemCase& c = GetParam();
    // The matrix starts as zeros and only the case's rows are copied in; with no unknowns nothing
    // is copied.
    SystemMatrix m{};
    for (std::size_t i = 0; i < c.rows.size(); ++i)
        for (std::size_t j = 0; j < c.rows[i].size(); ++j) m[i][j] = c.rows[i][j];
    // A marker that no case has as its determinant, so a write in the singular case would show.
    double determinant = 12345;
    ASSERT_EQ(solve_linear_system(c.n, m, determinant, PIVOT), c.solution);
    if (c.solution == SystemSolution::Singular) {
        EXPECT_EQ(determinant, 12345);  // not written
        return;
    }
    EXPECT_NEAR(determinant, c.determinant, 1e-9);
    // The solution replaces the right-hand side: unknown i is read from column n of row i.
    for (int i = 0; i < c.n; ++i) EXPECT_NEAR(m[i][c.n], c.unknowns[i], 1e-9) << "x" << i + 1;
}

// The case names become part of the test names, so they must be unique and keep to letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SolveLinearSystem, ::testing::ValuesIn(system_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The number m is the interval count asked for, not the one used: the rule takes the next even
// number above it.
struct IntegralCase {
    const char* name;
    Function f;
    double a, b;
    int m;
    double expected;
    double tolerance;
};

void PrintTo(const IntegralCase& c, std::ostream* out) { *out << c.name; }

const std::vector<IntegralCase>& integral_cases() {
    // The coarse cases expect the value Simpson's rule itself gives, not the true integral. Their
    // tolerances are far smaller than the rule's error, so a different number of intervals would
    // fail them.
    static const std::vector<IntegralCase> cases = {
        // m = 2 becomes 4 intervals of 0.25: 0.2005208..., the exact value 0.2.
        {"x4_coarse", [](double x) { return std::pow(x, 4); }, 0, 1, 2, 0.20052083333, 1e-10},
        {"x4_fine", [](double x) { return std::pow(x, 4); }, 0, 1, 99, 0.2, 1e-7},
        {"sine_coarse", [](double x) { return std::sin(x); }, 0, 3.14159265358979, 2, 2.00455975498, 1e-9},
        {"sine_fine", [](double x) { return std::sin(x); }, 0, 3.14159265358979, 39, 2.0, 1e-6},
        // m = 0 still takes two intervals: exact for a parabola.
        {"parabola_no_intervals", [](double x) { return x * x; }, 0, 2, 0, 8.0 / 3, 1e-12},
        {"reversed_limits", [](double x) { return x; }, 1, 0, 4, -0.5, 1e-12},
    };
    return cases;
}

class SimpsonIntegral : public ::testing::TestWithParam<IntegralCase> {};

TEST_P(SimpsonIntegral, AgreesWithTheExactValue) {
    const IntegralCase& c = GetParam();
    const std::optional<double> result = simpson_integral(c.f, c.a, c.b, c.m);
    // Stops here if there is no value, because the next line dereferences the result.
    ASSERT_TRUE(result);
    EXPECT_NEAR(*result, c.expected, c.tolerance);
    // The grid asked all at once: the same sum to the last bit.
    EXPECT_EQ(simpson_integral(one_at_a_time(c.f), c.a, c.b, c.m), result);
}

INSTANTIATE_TEST_SUITE_P(Cases, SimpsonIntegral, ::testing::ValuesIn(integral_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SimpsonIntegral, TakesTheSmallestEvenCountAboveTheOneAsked) {
    // An even m also moves up: 10 gives 12 intervals and so 13 points, while 9 gives 10 intervals
    // and 11 points. The count also shows that each grid point is evaluated once.
    for (const auto& [m, points] : std::vector<std::pair<int, int>>{{10, 13}, {9, 11}, {0, 3}, {1, 3}}) {
        int calls = 0;
        simpson_integral([&](double) { ++calls; return 1.0; }, 0, 1, m);
        EXPECT_EQ(calls, points) << m;
    }
}

TEST(SimpsonIntegral, AFailureAtOneGridPointGivesNoValue) {
    // 1/(x - 0.5) on [0, 1] with 4 intervals meets its pole at the midpoint.
    const Function pole = [](double x) -> std::optional<double> {
        // The exact comparison works because the grid points 0, 0.25, 0.5, 0.75 and 1 have exact
        // binary forms.
        if (x == 0.5) return std::nullopt;
        return 1 / (x - 0.5);
    };
    EXPECT_FALSE(simpson_integral(pole, 0, 1, 2));
    EXPECT_FALSE(simpson_integral(one_at_a_time(pole), 0, 1, 2));
    // An overflowing sum is no value either.
    EXPECT_FALSE(simpson_integral([](double) { return 1e308; }, 0, 1e10, 2));
    // With four intervals the weights 1, 4, 2, 4, 1 add up to 12, and 12 * 1e308 is already beyond
    // the range of double.
    EXPECT_FALSE(simpson_integral(one_at_a_time([](double) { return 1e308; }), 0, 1e10, 2));
}

TEST(SimpsonOfTable, ThreePointsOfAParabolaGiveEightThirds) {
    // The values of x * x at 0, 1 and 2: with step 1 the rule gives (0 + 4 * 1 + 4) / 3.
    const double y[] = {0, 1, 4};
    EXPECT_NEAR(simpson_of_table(y, 1), 8.0 / 3, 1e-12);
    EXPECT_NEAR(simpson_of_table(y, -1), -8.0 / 3, 1e-12);  // decreasing arguments
    // Two points are too few for one parabola, and the result is then exactly zero.
    const double two[] = {1, 1};
    EXPECT_EQ(simpson_of_table(two, 1), 0);
}

}  // namespace
}  // namespace workbench::numeric
