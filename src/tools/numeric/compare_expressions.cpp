#include "tools/numeric/compare_expressions.h"

#include <cmath>

namespace workbench::numeric {

namespace {

// Halves round up, as the answers on the screen are rounded.
double rounded_to_multiple(double step, double x) { return std::floor(x / step + 0.5) * step; }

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
            const double step = left_value->step;
            const double rounded_left = rounded_to_multiple(step, left_value->value);
            if (rounded_left == rounded_to_multiple(step, *right_value)) ++equal;
            evaluated = true;
        }
    }
    if (!evaluated) return Verdict::UndefinedAtEveryPoint;
    if (equal == trial_values.size()) return Verdict::EqualAtEveryPoint;
    return equal == 0 ? Verdict::EqualAtNoPoint : Verdict::EqualAtSomePoints;
}

}  // namespace workbench::numeric
