// The elementary functions over many arguments, as one line per function:
// its name and a hash of every result's bits. The desktop and the node
// build must print the same lines (tests/web/same_lines_in_node.sh).
//
//   maths_sweep [COUNT]     COUNT arguments per function (default 1 000 000)
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <limits>

#include "maths/elementary.h"
#include "double_bits.h"

namespace {

using namespace workbench;

using workbench::testing::bits_of;
using workbench::testing::double_of;

// A fixed sequence of 64-bit numbers (SplitMix64): the same in every build.
struct Sequence {
    std::uint64_t state = 0x5DEECE66DULL;
    std::uint64_t next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Uniform in [low, high).
    double in(double low, double high) {
        return low + (high - low) * static_cast<double>(next() >> 11) * 0x1p-53;
    }
};

// Arguments where the functions are used, with a share of the awkward ones:
// near multiples of pi/2, far out, tiny, and every special value.
double argument(Sequence& s, std::uint64_t i, double low, double high) {
    constexpr double SPECIAL[] = {0.0, -0.0, 1.0, -1.0, 0.5, -0.5, 2.0, 1e-300, 5e-324, 1e300, 710.0, -745.5,
                                  std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN(), 1.5707963267948966, 3.141592653589793};
    switch (i % 16) {
    case 0: return SPECIAL[(i / 16) % std::size(SPECIAL)];
    case 1: return double_of(s.next());                 // any bits at all
    case 2: return s.in(-1e6, 1e6);
    case 3: return 1.5707963267948966 * static_cast<double>(static_cast<int>(s.in(-200, 200))) + s.in(-1e-6, 1e-6);
    case 4: return s.in(-1.0, 1.0) * 1e-8;
    default: return s.in(low, high);
    }
}

struct Hash : workbench::testing::WordHash {
    void add(double x) {
        // One NaN is as good as another: the bits of a NaN's payload are the
        // processor's, not the library's.
        WordHash::add(std::isnan(x) ? 0x7FF8000000000000ULL : bits_of(x));
    }
};

template <class F>
void sweep(const char* name, std::uint64_t count, double low, double high, F f) {
    Sequence s;
    Hash h;
    for (std::uint64_t i = 0; i < count; ++i) {
        // One after the other: the order of a call's arguments is the compiler's.
        const double x = argument(s, i, low, high);
        const double y = argument(s, i + 7, low, high);
        h.add(f(x, y));
    }
    std::printf("%-7s %016llx\n", name, static_cast<unsigned long long>(h.value));
}

}  // namespace

int main(int argc, char** argv) {
    const std::uint64_t count = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1000000;
    sweep("sin", count, -10.0, 10.0, [](double x, double) { return maths::sin(x); });
    sweep("cos", count, -10.0, 10.0, [](double x, double) { return maths::cos(x); });
    sweep("tan", count, -10.0, 10.0, [](double x, double) { return maths::tan(x); });
    sweep("asin", count, -1.0, 1.0, [](double x, double) { return maths::asin(x); });
    sweep("acos", count, -1.0, 1.0, [](double x, double) { return maths::acos(x); });
    sweep("atan", count, -50.0, 50.0, [](double x, double) { return maths::atan(x); });
    sweep("exp", count, -50.0, 50.0, [](double x, double) { return maths::exp(x); });
    sweep("log", count, 0.0, 100.0, [](double x, double) { return maths::log(x); });
    sweep("log10", count, 0.0, 1000.0, [](double x, double) { return maths::log10(x); });
    sweep("pow", count, -10.0, 10.0, [](double x, double y) { return maths::pow(x, y); });
    sweep("tgamma", count, -20.0, 30.0, [](double x, double) { return maths::tgamma(x); });
    sweep("hypot", count, -100.0, 100.0, [](double x, double y) { return maths::hypot(x, y); });
    return 0;
}
