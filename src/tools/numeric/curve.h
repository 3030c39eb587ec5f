// Tracing a curve for the function graphs: the argument runs over its
// interval one pixel column's worth at a time, and each point becomes a
// pixel of the square [-R, R] x [-R, R] drawn around the origin. What comes
// out is the list of strokes to draw, so the tracing can be tested and
// timed without a screen.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/numeric/function.h"

namespace workbench::numeric {

// How the function is given; the values are the kinds as the tool keeps them.
enum class FunctionKind : std::uint8_t {
    Explicit = 0,    // y = F(x)
    Polar = 1,       // r(f)
    Parametric = 2,  // x(t), y(t)
};

// The drawing area: half_width x half_height pixels on each side of the
// origin, spanning `range` units both ways.
struct CurveArea {
    int half_width = 0;
    int half_height = 0;
    double range = 1;
    double units_per_pixel_x() const { return range / half_width; }
    double units_per_pixel_y() const { return -range / half_height; }  // pixel y grows downwards
};

// One thing to draw, in pixels from the origin: a lone pixel, or a segment
// from (x1, y1) to (x2, y2).
struct CurveStroke {
    enum class Kind : std::uint8_t { Pixel, Segment };
    Kind kind = Kind::Pixel;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    friend bool operator==(const CurveStroke&, const CurveStroke&) = default;
};

// `first` is F, r or x of the argument; `second` is y of the argument and is
// read only for the parametric kind (after `first` at the same argument).
// The explicit kind runs over [-R, R] whatever t0 and t1 say. The argument
// takes 2 * half_width + 1 values from t0 to t1, each computed from t0 and
// its index so that it always moves. Where a point cannot be computed, or
// (polar) r < 0, or (polar, parametric) it leaves the square, the curve is
// broken; the explicit kind instead runs to the top or bottom edge where it
// leaves the area and starts there again where it comes back.
std::vector<CurveStroke> trace_curve(FunctionKind kind, const Function& first, const Function& second,
                                     double t0, double t1, const CurveArea& area);

// The same curve with each function asked at all the arguments at once
// (`second` at every argument, not only where `first` has a value).
std::vector<CurveStroke> trace_curve(FunctionKind kind, const ManyFunction& first,
                                     const ManyFunction& second, double t0, double t1,
                                     const CurveArea& area);

}  // namespace workbench::numeric
