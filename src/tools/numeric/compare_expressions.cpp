#include "tools/numeric/compare_expressions.h"

#include <cmath>

namespace workbench::numeric {

namespace {

// Two values are equal to a step when they differ by at most half of it:
// that is what showing both rounded to the step means. Rounding both and
// comparing the results would part values on either side of a rounding
// boundary, however close (1,835008 and 1,83496 at a step of 0,01).
bool equal_to_step(double a, double b, double step) { return std::fabs(a - b) <= step / 2; }

}  // namespace

Verdict compare_expressions(const ApproximateFunction& left, const Function& right,
                            std::span<const double> trial_values) {
    std::size_t equal = 0;
    bool evaluated = false;
    for (const double x : trial_values) {
        const std::optional<double> right_value = right(x);
        const std::optional<Approximation> left_value = left(x);
        if (!left_value && !right_value) {
            ++equal;  // undefined on both sides alike
        } else if (!left_value || !right_value) {
            evaluated = true;
        } else {
            if (equal_to_step(left_value->value, *right_value, left_value->step)) ++equal;
            evaluated = true;
        }
    }
    if (!evaluated) return Verdict::UndefinedAtEveryPoint;
    if (equal == trial_values.size()) return Verdict::EqualAtEveryPoint;
    return equal == 0 ? Verdict::EqualAtNoPoint : Verdict::EqualAtSomePoints;
}

}  // namespace workbench::numeric
