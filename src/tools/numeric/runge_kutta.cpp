#include "tools/numeric/runge_kutta.h"
#include "maths/elementary.h"

#include <cmath>

namespace workbench::numeric {

StepPlan choose_step(double t0, double t1, double accuracy) {
    StepPlan plan;
    // Not a positive accuracy (0 above all): no step, or none that ends.
    if (!(accuracy > 0)) {
        plan.choice = StepChoice::IntervalTooLong;
        return plan;
    }
    plan.step = maths::pow(accuracy, 0.2);
    const double count = (t1 - t0) / plan.step;
    // Not a number (an interval of infinities) is no count that fits either.
    if (!(count <= MAX_WHOLE_STEPS)) {
        plan.choice = StepChoice::IntervalTooLong;
        return plan;
    }
    if (!(count >= 2)) {
        plan.choice = StepChoice::IntervalTooShort;
        return plan;
    }
    plan.whole_steps = static_cast<int>(count);
    return plan;
}

}  // namespace workbench::numeric
