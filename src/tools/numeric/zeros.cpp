#include "tools/numeric/zeros.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "tools/numeric/find_limit.h"
#include "tools/numeric/reduce_fraction.h"

namespace workbench::numeric {

namespace {

// A jump: the values at the two ends differ by more than this, and one of
// them is small...
constexpr double JUMP = 100000;
constexpr double SMALL_SIDE = 100;
// A point is a zero when its value rounds to 0 at this step, or else its
// limit at this one.
constexpr double ZERO_VALUE_STEP = 0.001;
constexpr double ZERO_LIMIT_STEP = 0.01;
// The multiples k·(x/π) tried for a whole number, k = 1 .. this.
constexpr int LARGEST_PI_DENOMINATOR = 20;

// Why a grid step is bracketed.
enum class BracketKind : std::uint8_t {
    SignChange,  // the values at its ends differ in sign, or one is 0
    Extremum,    // same sign, but the slopes at its ends differ in sign
    Jump,        // same sign, and a jump from a small value
};

struct Bracket {
    BracketKind kind = BracketKind::SignChange;
    double x_left = 0;
    double x_right = 0;
    // The values at the ends; the slopes there for an extremum.
    double f_left = 0;
    double f_right = 0;
};

// f where it has a finite value: an infinity or a NaN from a plain
// function is as undefined as a failed evaluation.
std::optional<double> value_at(const Function& f, double x) {
    const std::optional<double> v = f(x);
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
}

// Inside the bisection a failed value takes part as a failed sample.
double value_or_failed(const Function& f, double x) { return value_at(f, x).value_or(FAILED_SAMPLE); }

double rounded(double x, double step) {
    if (!(step > 0)) return x;
    return std::floor(x / step + 0.5) * step;
}

bool is_jump(double from, double to) {
    return std::fabs(from - to) > JUMP && (std::fabs(from) < SMALL_SIDE || std::fabs(to) < SMALL_SIDE);
}

// The grid step [x_left, x_right] with the values at its ends, bracketed
// if something may lie inside it.
std::optional<Bracket> bracket_of(const Function& f, double x_left, double x_right, double f_left,
                                  double f_right) {
    if (sign_of(f_left) * sign_of(f_right) <= 0)
        return Bracket{BracketKind::SignChange, x_left, x_right, f_left, f_right};
    if (is_jump(f_left, f_right)) return Bracket{BracketKind::Jump, x_left, x_right, f_left, f_right};
    const std::optional<double> after_left = value_at(f, x_left + SCAN_OFFSET);
    if (!after_left) return std::nullopt;
    const std::optional<double> before_right = value_at(f, x_right - SCAN_OFFSET);
    if (!before_right) return std::nullopt;
    const double slope_left = *after_left - f_left;
    const double slope_right = f_right - *before_right;
    if (sign_of(slope_left) * sign_of(slope_right) > 0) return std::nullopt;
    return Bracket{BracketKind::Extremum, x_left, x_right, slope_left, slope_right};
}

// Halves the bracket towards its sign change (of the values, or of the
// slopes for an extremum) or towards its jump; returns the last midpoint.
// The midpoint is set first, so a bracket already narrower than the width
// has one too.
double bisect(const Function& f, Bracket& bracket) {
    double m = (bracket.x_left + bracket.x_right) / 2;
    for (int halving = 0; halving < MAX_HALVINGS && bracket.x_right - bracket.x_left >= BISECTION_WIDTH;
         ++halving) {
        m = (bracket.x_left + bracket.x_right) / 2;
        double v = value_or_failed(f, m);
        bool towards_left = false;
        if (bracket.kind == BracketKind::Jump) {
            towards_left = is_jump(bracket.f_left, v);
        } else {
            if (bracket.kind == BracketKind::Extremum) v -= value_or_failed(f, m - SCAN_OFFSET);
            towards_left = sign_of(bracket.f_left) * sign_of(v) <= 0;
        }
        if (towards_left) {
            bracket.x_right = m;
            bracket.f_right = v;
        } else {
            bracket.x_left = m;
            bracket.f_left = v;
        }
    }
    return m;
}

// A jump that ends between a small and a large value; anything else was
// the function growing steeply without a break.
bool jump_stands(const Bracket& bracket) {
    const double smaller = std::min(std::fabs(bracket.f_left), std::fabs(bracket.f_right));
    const double larger = std::max(std::fabs(bracket.f_left), std::fabs(bracket.f_right));
    return smaller <= SMALL_SIDE && larger >= SMALL_SIDE;
}

// A zero where the value at m (rounded as it is shown) rounds to 0, a
// discontinuity where there is none; otherwise the limit decides: none is
// a discontinuity, 0 a zero, any other a removable point or an extremum,
// which is not listed.
std::optional<PointKind> classify(const Function& f, double m, const ZeroScanSettings& settings) {
    const std::optional<double> v = value_at(f, rounded(m, settings.precision));
    if (!v) return PointKind::Discontinuity;
    if (rounded(*v, ZERO_VALUE_STEP) == 0) return PointKind::Zero;
    const Limit limit = find_limit(f, m, LimitKind::TwoSided,
                                   LimitSettings{.precision = settings.precision,
                                                 .trigonometric = settings.trigonometric});
    if (limit.result != LimitResult::Finite) return PointKind::Discontinuity;
    if (rounded(limit.value, ZERO_LIMIT_STEP) == 0) return PointKind::Zero;
    return std::nullopt;
}

// m as a rational multiple of π: the first k = 1 .. 20 for which k·m/π is
// a whole number at the shown precision. A multiple of 0, or one whose
// numbers need more than the form's two columns, stays a decimal.
void choose_form(FoundPoint& point, const ZeroScanSettings& settings) {
    if (!settings.trigonometric || !(settings.pi != 0)) return;
    const double q = point.x / settings.pi;
    for (int k = 1; k <= LARGEST_PI_DENOMINATOR; ++k) {
        std::uint16_t numerator = 0;
        std::uint16_t denominator = 0;
        char sign = '+';
        const std::uint8_t found =
            reduce_fraction(rounded(k * q, settings.precision), k, numerator, denominator, sign);
        if (found == NOT_A_RATIO) continue;
        if (numerator == 0 || numerator > LARGEST_PI_FORM_NUMBER || denominator > LARGEST_PI_FORM_NUMBER)
            return;
        point.form = found == WHOLE_NUMBER ? PointForm::MultipleOfPi : PointForm::FractionOfPi;
        point.sign = sign;
        point.numerator = numerator;
        point.denominator = denominator;
        return;
    }
}

}  // namespace

int sign_of(double x) {
    if (x > 0) return 1;
    if (x < 0) return -1;
    return 0;
}

ZeroScan find_zeros_and_discontinuities(const Function& f, double a, double b,
                                        const ZeroScanSettings& settings,
                                        const StopRequest& stop_requested) {
    return find_zeros_and_discontinuities(f, ManyFunction{}, a, b, settings, stop_requested);
}

ZeroScan find_zeros_and_discontinuities(const Function& f, const ManyFunction& f_many, double a,
                                        double b, const ZeroScanSettings& settings,
                                        const StopRequest& stop_requested) {
    ZeroScan scan;
    const double start = a + SCAN_OFFSET;
    // Nothing of (a; b] lies right of the start: a scan from there would
    // only look outside the interval.
    if (!(start < b)) return scan;
    const double h = (b - start) / ZERO_SCAN_STEPS;
    // Each grid point from the start on its own, and the last one exactly
    // b: points added up step by step would end short of b (4.999999999999996
    // on (1; 5]) and miss a zero there.
    const auto grid_point = [&](int point) {
        return point == ZERO_SCAN_STEPS ? b : start + point * h;
    };

    // The grid's values, when they can be had at once.
    std::vector<std::optional<double>> grid_values;
    if (f_many) {
        std::vector<double> grid(ZERO_SCAN_STEPS + 1);
        for (int point = 0; point <= ZERO_SCAN_STEPS; ++point) grid[point] = grid_point(point);
        grid_values.resize(grid.size());
        f_many(grid, grid_values);
        for (std::optional<double>& v : grid_values)
            if (v && !std::isfinite(*v)) v.reset();
    }
    const auto grid_value = [&](int point, double x) {
        return grid_values.empty() ? value_at(f, x) : grid_values[point];
    };

    double x_left = start;
    std::optional<double> f_left = grid_value(0, x_left);
    // A zero exactly on a grid point ends one step and begins the next;
    // once the first step has listed it, the next one does not.
    std::optional<double> listed_grid_zero;
    for (int step = 0; step < ZERO_SCAN_STEPS; ++step) {
        const double x_right = grid_point(step + 1);
        const std::optional<double> f_right = grid_value(step + 1, x_right);
        const bool grid_zero_listed = f_left && *f_left == 0 && listed_grid_zero == x_left;
        if (f_left && f_right && !grid_zero_listed) {
            if (std::optional<Bracket> bracket = bracket_of(f, x_left, x_right, *f_left, *f_right)) {
                const double m = bisect(f, *bracket);
                const bool kept = bracket->kind != BracketKind::Jump || jump_stands(*bracket);
                const std::optional<PointKind> kind = kept ? classify(f, m, settings) : std::nullopt;
                if (kind) {
                    if (scan.points.size() >= MAX_FOUND_POINTS) {
                        scan.end = ScanEnd::TooManyPoints;
                        return scan;
                    }
                    FoundPoint point;
                    point.x = m;
                    point.kind = *kind;
                    choose_form(point, settings);
                    scan.points.push_back(point);
                    // The bisection stayed against the right end: the point
                    // listed is the grid point there.
                    if (*kind == PointKind::Zero && *f_right == 0 && bracket->x_right == x_right)
                        listed_grid_zero = x_right;
                }
            }
        }
        x_left = x_right;
        f_left = f_right;
        if (stop_requested && stop_requested()) {
            scan.end = ScanEnd::Stopped;
            return scan;
        }
    }
    return scan;
}

}  // namespace workbench::numeric
