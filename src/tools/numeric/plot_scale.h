// The scaling of tabulated data to a plot area: the range a row of values
// spans, widened where it is too narrow to divide by, and the map from a
// value to its pixel offset inside the area. The plot draws with it; the
// maths lives here so that it can be checked without a screen.
#pragma once

namespace workbench::numeric {

// The smallest and the largest of the values taken in so far. Only finite
// values are taken: a value that is not a number cannot be placed.
struct PlotRange {
    double low = 0;
    double high = 0;
    bool empty = true;

    void include(double value);
};

// The range as the plot scales it. An empty range (no value present)
// becomes 0 .. 1; one narrower than `precision` is widened to 1 above its
// low end, or, where adding 1 is lost in the rounding of so large a value,
// stretched from the value to 0; the width is never 0.
PlotRange scaled_range(PlotRange range, double precision);

// Maps a value to its offset in pixels from the pixel where `from` lies,
// `pixels` further on where `to` lies: (value - from) * pixels / (to - from).
// Worked out on halves of the values, which changes no result but keeps the
// width finite when the ends are the largest reals of opposite signs.
class PlotScale {
public:
    PlotScale(double from, double to, int pixels);

    double offset(double value) const { return (value / 2 - from_ / 2) * factor_; }

private:
    double from_;
    double factor_;  // pixels per half unit
};

// An offset as a whole pixel count, truncated towards zero (the offsets of
// values inside the range are never negative, so this rounds down), and held
// within the reach of the screen's coordinates.
int pixel_offset(double offset);

}  // namespace workbench::numeric
