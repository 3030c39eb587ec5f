// Elimination with the determinant, and Simpson's rule, against exact answers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tools/numeric/linear_system.h"
#include "tools/numeric/reduce_fraction.h"
#include "tools/numeric/simpson.h"

namespace workbench::numeric {
namespace {

// Checks elimination, the whole-number correction of its determinant, fraction reduction and
// Simpson's rule against answers that are known or worked out separately. The tables of cases feed
// the parameterized tests, where a system is copied into a matrix with its right-hand side in
// column n, and the solver leaves the unknowns in that same column. The random test chains the
// steps: solve, correct the determinant, rebuild each numerator, reduce it, then compare with
// integer arithmetic. The integrals are taken twice, from the plain function and through
// one_at_a_time. PIVOT is both the threshold handed to the solver and the step of the rounding
// below.
constexpr double PIVOT = 0.0001;

// The tool's rounding of a numerator: to a multiple of 0.0001, halves upwards.
void round_to_multiple_of_ten_thousandths(double& x) { x = std::floor(x / PIVOT + 0.5) * PIVOT; }

// Each row holds n + 1 numbers. The last two fields keep their defaults in singular cases, where
// the test returns before reading them.
struct SystemCase {
    const char* name;
    int n;
    std::vector<std::vector<double>> rows;  // coefficients, then the right-hand side
    SystemSolution solution;
    double determinant = 0;
    std::vector<double> unknowns{};
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in
// failure messages instead of its contents.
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
        double rhs = 0;
        // Whole products and sums, so the right-hand side is exact: the first row gives 2·1 +
        // 1·(-2) + 1·(-6) = -6.
        for (int j = 0; j < 6; ++j) rhs += row[j] * x[j];
        std::vector<double> full = row;
        full.push_back(rhs);
        c.rows.push_back(full);
    }
    return c;
}

const std::vector<SystemCase>& system_cases() {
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
    SystemMatrix m{};
    // The matrix starts zeroed, so cells outside the system hold 0, and the case without rows
    // passes an all-zero matrix.
    for (std::size_t i = 0; i < c.rows.size(); ++i)
        for (std::size_t j = 0; j < c.rows[i].size(); ++j) m[i][j] = c.rows[i][j];
    // A marker no case has as its determinant, so a write on the singular path would show.
    double determinant = 12345;
    ASSERT_EQ(solve_linear_system(c.n, m, determinant, PIVOT), c.solution);
    if (c.solution == SystemSolution::Singular) {
        EXPECT_EQ(determinant, 12345);  // not written
        return;
    }
    EXPECT_NEAR(determinant, c.determinant, 1e-9);
    for (int i = 0; i < c.n; ++i) EXPECT_NEAR(m[i][c.n], c.unknowns[i], 1e-9) << "x" << i + 1;
}

// The names become parts of test names: they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SolveLinearSystem, ::testing::ValuesIn(system_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- exact fractions from whole coefficients ----

using Exact = std::int64_t;
using ExactMatrix = std::vector<std::vector<Exact>>;

// The determinant by fraction-free elimination (Bareiss): every division is exact.
Exact exact_determinant(ExactMatrix a) {
    const int n = static_cast<int>(a.size());
    int sign = 1;
    Exact previous = 1;
    for (int k = 0; k < n - 1; ++k) {
        // The pivot becomes the next step's divisor, so it must not be 0. A column with no nonzero
        // entry left means the determinant is 0; otherwise each interchange turns the sign.
        if (a[k][k] == 0) {
            int r = k + 1;
            while (r < n && a[r][k] == 0) ++r;
            if (r == n) return 0;
            std::swap(a[k], a[r]);
            sign = -sign;
        }
        // Column k is left uncleared below the pivot, as later steps read only rows and columns
        // beyond k.
        for (int i = k + 1; i < n; ++i)
            for (int j = k + 1; j < n; ++j)
                a[i][j] = (a[i][j] * a[k][k] - a[i][k] * a[k][j]) / previous;
        previous = a[k][k];
    }
    return sign * a[n - 1][n - 1];
}

TEST(WholeDeterminant, RandomWholeSystemsGiveTheirExactFractions) {
    // The seed is fixed, but the standard leaves the distributions' algorithm to the library, so
    // the systems may differ between libraries; the counts at the end are therefore lower bounds.
    std::mt19937 random(20270103);
    std::uniform_int_distribution<int> coefficient(-5, 5), right_side(-9, 9);
    int compared = 0, rounded = 0;
    for (int trial = 0; trial < 4000; ++trial) {
        const int n = 3 + trial % 4;
        ExactMatrix a(n, std::vector<Exact>(n));
        std::vector<Exact> b(n);
        SystemMatrix m{};
        for (int i = 0; i < n; ++i) {
            // One draw fills both the integer copy and the double the solver gets.
            for (int j = 0; j < n; ++j) m[i][j] = static_cast<double>(a[i][j] = coefficient(random));
            m[i][n] = static_cast<double>(b[i] = right_side(random));
        }
        const Exact exact = exact_determinant(a);
        // The solver overwrites m, while whole_determinant has to see the coefficients as they
        // were typed.
        const SystemMatrix typed = m;
        double determinant = 0;
        // p and q have 16 bits, so larger determinants are passed over. The solver runs last in
        // the condition, only for systems that qualify, and leaves the unknowns in m.
        if (exact == 0 || std::llabs(exact) > 65535 ||
            solve_linear_system(n, m, determinant, PIVOT) != SystemSolution::Solved)
            continue;
        // Counts determinants that came out of the elimination with a fractional part; this must
        // precede the correction.
        rounded += determinant != std::floor(determinant);
        determinant = whole_determinant(n, typed, determinant);
        ASSERT_EQ(determinant, static_cast<double>(exact)) << "trial " << trial;
        for (int i = 0; i < n; ++i) {
            ExactMatrix replaced = a;  // Cramer: column i is the right-hand side
            for (int r = 0; r < n; ++r) replaced[r][i] = b[r];
            const Exact numerator = exact_determinant(replaced);
            if (std::llabs(numerator) > 65535) continue;
            // By Cramer's rule the unknown times the determinant is the numerator. The product
            // carries rounding error, which the next step removes before the reduction.
            double shown_numerator = m[i][n] * determinant;
            round_to_multiple_of_ten_thousandths(shown_numerator);
            std::uint16_t p = 0, q = 0;
            char sign = '?';
            ASSERT_NE(reduce_fraction(shown_numerator, determinant, p, q, sign), NOT_A_RATIO)
                << "trial " << trial << " x" << i + 1;
            ++compared;
            if (numerator == 0) {  // shown as 0, not as a fraction
                EXPECT_EQ(p, 0) << "trial " << trial << " x" << i + 1;
                continue;
            }
            // exact is nonzero here, so the divisor is too. A numerator of 6 over -4 has divisor 2
            // and must give p = 3, q = 2 and '-'.
            const Exact divisor = std::gcd(std::llabs(numerator), std::llabs(exact));
            EXPECT_EQ(p, std::llabs(numerator) / divisor) << "trial " << trial << " x" << i + 1;
            EXPECT_EQ(q, std::llabs(exact) / divisor) << "trial " << trial << " x" << i + 1;
            EXPECT_EQ(sign, (numerator < 0) == (exact < 0) ? '+' : '-');
        }
    }
    // Guards against a loop that skips nearly everything and passes without comparing.
    EXPECT_GT(compared, 5000);
    EXPECT_GT(rounded, 100);  // the elimination alone would have missed these
}

TEST(WholeDeterminant, LeavesOtherDeterminantsAsTheyAre) {
    SystemMatrix whole{};
    whole[0] = {2, 1, 0, 0, 0, 0, 0};
    whole[1] = {1, 3, 0, 0, 0, 0, 0};
    SystemMatrix half = whole;
    half[0][0] = 2.5;
    EXPECT_EQ(whole_determinant(2, whole, 5.00000000000002), 5);
    // The coefficients decide only whether rounding applies; the value comes from the argument.
    // This matrix has determinant 5, yet -8.99… becomes -9.
    EXPECT_EQ(whole_determinant(2, whole, -8.999999999997943), -9);
    EXPECT_EQ(whole_determinant(2, whole, 5.0001), 5.0001);     // beyond 1e-9 of 5
    EXPECT_EQ(whole_determinant(2, whole, 1e-12), 1e-12);       // 0 is no determinant
    EXPECT_EQ(whole_determinant(2, half, 6.50000000000001), 6.50000000000001);
    // Only the n x n coefficients count, not the right-hand side.
    whole[0][2] = 0.5;
    EXPECT_EQ(whole_determinant(2, whole, 5.00000000000002), 5);
}

// expected is not always the true integral: the coarse cases hold what the rule itself yields on
// its few intervals, hence their tight tolerances.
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
    ASSERT_TRUE(result);
    EXPECT_NEAR(*result, c.expected, c.tolerance);
    // The grid asked all at once: the same sum to the last bit.
    EXPECT_EQ(simpson_integral(one_at_a_time(c.f), c.a, c.b, c.m), result);
}

INSTANTIATE_TEST_SUITE_P(Cases, SimpsonIntegral, ::testing::ValuesIn(integral_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SimpsonIntegral, TakesTheSmallestEvenCountAboveTheOneAsked) {
    // The function is called once per grid point, one more than the intervals: 10 asked gives 12
    // intervals and 13 calls, 9 gives 10 and 11.
    for (const auto& [m, points] : std::vector<std::pair<int, int>>{{10, 13}, {9, 11}, {0, 3}, {1, 3}}) {
        int calls = 0;
        simpson_integral([&](double) { ++calls; return 1.0; }, 0, 1, m);
        EXPECT_EQ(calls, points) << m;
    }
}

TEST(SimpsonIntegral, AFailureAtOneGridPointGivesNoValue) {
    // 1/(x - 0.5) on [0, 1] with 4 intervals meets its pole at the midpoint.
    const Function pole = [](double x) -> std::optional<double> {
        // Exact comparison works because the step 0.25 and its multiples have exact binary forms.
        if (x == 0.5) return std::nullopt;
        return 1 / (x - 0.5);
    };
    EXPECT_FALSE(simpson_integral(pole, 0, 1, 2));
    EXPECT_FALSE(simpson_integral(one_at_a_time(pole), 0, 1, 2));
    // An overflowing sum is no value either.
    EXPECT_FALSE(simpson_integral([](double) { return 1e308; }, 0, 1e10, 2));
    // Each ordinate is finite, but weighted by 4 it already passes the largest double, about
    // 1.8e308.
    EXPECT_FALSE(simpson_integral(one_at_a_time([](double) { return 1e308; }), 0, 1e10, 2));
}

TEST(SimpsonOfTable, ThreePointsOfAParabolaGiveEightThirds) {
    // Squares at 0, 1 and 2 with step 1: (0 + 4·1 + 4) / 3 = 8/3. The second argument is the step,
    // so a negative one turns the sign.
    const double y[] = {0, 1, 4};
    EXPECT_NEAR(simpson_of_table(y, 1), 8.0 / 3, 1e-12);
    EXPECT_NEAR(simpson_of_table(y, -1), -8.0 / 3, 1e-12);  // decreasing arguments
    // Two ordinates span one interval, short of the pair the rule needs, and the result is 0.
    const double two[] = {1, 1};
    EXPECT_EQ(simpson_of_table(two, 1), 0);
}

}  // namespace
}  // namespace workbench::numeric
