// The search for zeros and discontinuities of a function on a half-open
// interval (a; b]: a scan on a grid of 251 steps brackets every step where
// the function changes sign, jumps, or has a local extremum; bisection
// narrows each bracket to a point, and the point is a zero, a discontinuity,
// or nothing at all (a removable point, an extremum away from zero). For a
// trigonometric function a point is also given as a rational multiple of π.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "tools/numeric/function.h"

namespace workbench::numeric {

// 1 for x > 0, -1 for x < 0, 0 for 0 (and for a NaN, which is neither).
int sign_of(double x);

inline constexpr int ZERO_SCAN_STEPS = 251;
// The scan starts this far right of a, so a itself is never examined; it
// is also the width of the one-sided slope tests.
inline constexpr double SCAN_OFFSET = 1e-5;
// Bisection ends once a bracket is narrower than this...
inline constexpr double BISECTION_WIDTH = 5e-6;
// ...or after this many halvings: far from 0 neighbouring doubles lie
// further apart than the width, and the bracket never gets narrower.
inline constexpr int MAX_HALVINGS = 60;
// At most this many points are listed; one more ends the scan.
inline constexpr int MAX_FOUND_POINTS = 8;
// The largest whole number the π forms have room for (two columns).
inline constexpr int LARGEST_PI_FORM_NUMBER = 99;

enum class PointKind : std::uint8_t { Zero, Discontinuity };

enum class PointForm : std::uint8_t {
    Decimal,       // x = value
    MultipleOfPi,  // x = ±n·π (n = numerator)
    FractionOfPi,  // x = ±(numerator / denominator)·π
};

struct FoundPoint {
    double x = 0;  // the last midpoint of the bisection
    PointKind kind = PointKind::Zero;
    PointForm form = PointForm::Decimal;
    // The π forms only: the multiple's sign ('+' or '-') and its reduced
    // numerator and denominator (1 for a whole multiple).
    char sign = '+';
    std::uint16_t numerator = 0;
    std::uint16_t denominator = 1;
};

enum class ScanEnd : std::uint8_t {
    Complete,       // every grid step was looked at
    Stopped,        // the stop request came between two grid steps
    TooManyPoints,  // a ninth point was found after eight
};

struct ZeroScan {
    std::vector<FoundPoint> points;  // in the order found, at most MAX_FOUND_POINTS
    ScanEnd end = ScanEnd::Complete;
};

struct ZeroScanSettings {
    // The function calls a sine, cosine, tangent or cotangent: its points
    // may be multiples of π, and its limits oscillate rather than grow.
    bool trigonometric = false;
    // The rounding step of shown values: a point is tested at its value
    // rounded to it, the multiples of π are whole at it, and the limit
    // search converges within twice it.
    double precision = 0.0001;
    // π as the formulas know it.
    double pi = 3.14159265358979;
};

// Asked after every grid step; true ends the scan there.
using StopRequest = std::function<bool()>;

// Scans (a; b] for the zeros and discontinuities of f. A zero exactly on a
// grid point lies at the end of two steps and is listed once. When the
// start a + SCAN_OFFSET is not left of b there is nothing to scan.
ZeroScan find_zeros_and_discontinuities(const Function& f, double a, double b,
                                        const ZeroScanSettings& settings,
                                        const StopRequest& stop_requested = {});

// The same scan with f's values on the grid taken all at once from f_many
// (at every grid point, even past a stop); the bisections ask f.
ZeroScan find_zeros_and_discontinuities(const Function& f, const ManyFunction& f_many, double a,
                                        double b, const ZeroScanSettings& settings,
                                        const StopRequest& stop_requested = {});

}  // namespace workbench::numeric
