#include "tools/numeric/curve.h"
#include "maths/elementary.h"

#include <cmath>
#include <optional>

namespace workbench::numeric {

namespace {

// The pen of one curve: where it was last, whether it is down, and whether
// nothing has been drawn since the last break (the next point is then a
// lone pixel rather than a segment from nowhere).
class CurvePen {
public:
    CurvePen(int half_width, int half_height, std::vector<CurveStroke>& strokes)
        : half_height_(half_height), column_(-half_width - 1), strokes_(strokes) {}

    int column() const { return column_; }

    // A point on the area at pixel (p, q).
    void point(int p, int q) {
        if (!down_) {
            down_ = true;
            if (previous_x_ != p) ++previous_x_;
        }
        if (fresh_) {
            strokes_.push_back({CurveStroke::Kind::Pixel, p, q, p, q});
            fresh_ = false;
        } else {
            strokes_.push_back({CurveStroke::Kind::Segment, previous_x_, previous_y_, p, q});
        }
        column_ = p;
        remember(p, q);
    }

    // The explicit kind's point beyond the top (edge_y -H) or bottom (H)
    // edge: the curve runs to the edge in the column it was in, and comes
    // back from the edge where it returns.
    void off_area(int edge_y) {
        if (down_) {
            strokes_.push_back({CurveStroke::Kind::Segment, previous_x_, previous_y_, column_, edge_y});
            down_ = false;
        } else {
            fresh_ = false;
        }
        ++column_;
        remember(column_, edge_y);
    }

    // A point that cannot be drawn at all.
    void broken() {
        down_ = false;
        fresh_ = true;
        ++column_;
        remember(column_, half_height_);
    }

private:
    void remember(int x, int y) {
        previous_x_ = x;
        previous_y_ = y;
    }

    int half_height_;
    int column_;
    std::vector<CurveStroke>& strokes_;
    bool down_ = false;
    bool fresh_ = true;
    int previous_x_ = 0;
    int previous_y_ = 0;
};

int to_pixel(double value, double units_per_pixel) {
    return static_cast<int>(std::floor(value / units_per_pixel + 0.5));
}


// The tracing, with the values at the k-th argument t from first_at(k, t)
// and second_at(k, t); nothing when second_at has none to give.
template <typename First, typename Second>
std::vector<CurveStroke> trace(FunctionKind kind, const First& first_at, const Second& second_at,
                               double t0, double t1, const CurveArea& area) {
    std::vector<CurveStroke> strokes;
    if (area.half_width <= 0 || area.half_height <= 0 || !(area.range > 0)) return strokes;
    const double kx = area.units_per_pixel_x();
    const double ky = area.units_per_pixel_y();
    const double range = area.range;
    if (kind == FunctionKind::Explicit) {
        t0 = -area.half_width * kx;
        t1 = area.half_width * kx;
    }
    const int steps = 2 * area.half_width;
    const double delta = (t1 - t0) / steps;
    CurvePen pen(area.half_width, area.half_height, strokes);

    for (int k = 0; k <= steps; ++k) {
        const double t = t0 + k * delta;
        const std::optional<double> v = first_at(k, t);
        if (!v) {
            pen.broken();
            continue;
        }
        double x = 0, y = 0;
        switch (kind) {
        case FunctionKind::Explicit:
            if (std::fabs(*v) >= range) {
                pen.off_area(*v > 0 ? -area.half_height : area.half_height);
                continue;
            }
            x = t;
            y = *v;
            break;
        case FunctionKind::Polar:
            if (*v < 0) {
                pen.broken();
                continue;
            }
            x = *v * maths::cos(t);
            y = *v * maths::sin(t);
            break;
        case FunctionKind::Parametric: {
            const std::optional<double> second_value = second_at(k, t);
            if (!second_value) {
                pen.broken();
                continue;
            }
            x = *v;
            y = *second_value;
            break;
        }
        }
        if (kind != FunctionKind::Explicit && (std::fabs(y) > range || std::fabs(x) > range)) {
            pen.broken();
            continue;
        }
        pen.point(to_pixel(x, kx), to_pixel(y, ky));
    }
    return strokes;
}

}  // namespace

std::vector<CurveStroke> trace_curve(FunctionKind kind, const Function& first, const Function& second,
                                     double t0, double t1, const CurveArea& area) {
    return trace(
        kind, [&first](int, double t) { return first(t); },
        [&second](int, double t) { return second ? second(t) : std::nullopt; }, t0, t1, area);
}

std::vector<CurveStroke> trace_curve(FunctionKind kind, const ManyFunction& first,
                                     const ManyFunction& second, double t0, double t1,
                                     const CurveArea& area) {
    if (area.half_width <= 0 || area.half_height <= 0 || !(area.range > 0)) return {};
    // The arguments exactly as the tracing computes them.
    if (kind == FunctionKind::Explicit) {
        t0 = -area.half_width * area.units_per_pixel_x();
        t1 = area.half_width * area.units_per_pixel_x();
    }
    const int steps = 2 * area.half_width;
    const double delta = (t1 - t0) / steps;
    std::vector<double> arguments(static_cast<std::size_t>(steps) + 1);
    for (int k = 0; k <= steps; ++k) arguments[k] = t0 + k * delta;
    std::vector<std::optional<double>> first_values(arguments.size());
    std::vector<std::optional<double>> second_values(arguments.size());
    if (first) first(arguments, first_values);
    if (kind == FunctionKind::Parametric && second) second(arguments, second_values);
    return trace(
        kind, [&first_values](int k, double) { return first_values[k]; },
        [&second_values](int k, double) { return second_values[k]; }, t0, t1, area);
}

}  // namespace workbench::numeric
