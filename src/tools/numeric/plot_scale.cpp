#include "tools/numeric/plot_scale.h"

#include <cmath>

namespace workbench::numeric {

void PlotRange::include(double value) {
    if (!std::isfinite(value)) return;
    if (empty) {
        low = high = value;
        empty = false;
    } else if (value > high) {
        high = value;
    } else if (value < low) {
        low = value;
    }
}

PlotRange scaled_range(PlotRange range, double precision) {
    if (range.empty) return {0, 1, false};
    // Besides the ranges narrower than the precision, a width that is 0 on
    // the halves the scale divides by is too narrow whatever the precision
    // (0 or negative included).
    const auto too_narrow = [](const PlotRange& r) { return !(r.high / 2 - r.low / 2 > 0); };
    if (range.high - range.low < precision || too_narrow(range)) {
        range.high = range.low + 1;
        // So large a value that 1 is lost in its rounding: the range reaches
        // from it to 0 instead.
        if (too_narrow(range)) {
            range.high = std::fmax(range.low, 0.0);
            range.low = std::fmin(range.low, 0.0);
        }
    }
    return range;
}

PlotScale::PlotScale(double from, double to, int pixels)
    : from_(from), factor_(pixels / (to / 2 - from / 2)) {}

int pixel_offset(double offset) {
    // Far enough off the screen for any line to leave it, near enough that
    // sums of two offsets and a frame corner stay in an int.
    constexpr double REACH = 1 << 16;
    if (std::isnan(offset)) return 0;
    if (offset > REACH) return static_cast<int>(REACH);
    if (offset < -REACH) return -static_cast<int>(REACH);
    return static_cast<int>(std::trunc(offset));
}

}  // namespace workbench::numeric
