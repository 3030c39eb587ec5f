#include "formula/wasm_sine_cosine.h"

#include <optional>

namespace workbench::wasm {

namespace {

// The kernels' polynomials on [-pi/4, pi/4] (musl's __sin.c and __cos.c).
constexpr double S1 = -1.66666666666666324348e-01;  // 0xBFC55555, 0x55555549
constexpr double S2 = 8.33333333332248946124e-03;   // 0x3F811111, 0x1110F8A6
constexpr double S3 = -1.98412698298579493134e-04;  // 0xBF2A01A0, 0x19C161D5
constexpr double S4 = 2.75573137070700676789e-06;   // 0x3EC71DE3, 0x57B1FE7D
constexpr double S5 = -2.50507602534068634195e-08;  // 0xBE5AE5E6, 0x8A2B9CEB
constexpr double S6 = 1.58969099521155010221e-10;   // 0x3DE5D93A, 0x5ACFD57C
constexpr double C1 = 4.16666666666666019037e-02;   // 0x3FA55555, 0x5555554C
constexpr double C2 = -1.38888888888741095749e-03;  // 0xBF56C16C, 0x16C15177
constexpr double C3 = 2.48015872894767294178e-05;   // 0x3EFA01A0, 0x19CB1590
constexpr double C4 = -2.75573143513906633035e-07;  // 0xBE927E4F, 0x809C52AD
constexpr double C5 = 2.08757232129817482790e-09;   // 0x3E21EE9E, 0xBDB4B1C4
constexpr double C6 = -1.13596475577881948265e-11;  // 0xBDA8FAE9, 0xBE8838D4

// pi/2 in three parts of 33 bits and their tails (musl's __rem_pio2.c).
constexpr double TO_INTEGER = 0x1.8p52;  // 1.5 / DBL_EPSILON
constexpr double PIO4 = 0x1.921fb54442d18p-1;
constexpr double INVPIO2 = 6.36619772367581382433e-01;  // 0x3FE45F30, 0x6DC9C883
constexpr double PIO2_1 = 1.57079632673412561417e+00;   // 0x3FF921FB, 0x54400000
constexpr double PIO2_1T = 6.07710050650619224932e-11;  // 0x3DD0B461, 0x1A626331
constexpr double PIO2_2 = 6.07710050630396597660e-11;   // 0x3DD0B461, 0x1A600000
constexpr double PIO2_2T = 2.02226624879595063154e-21;  // 0x3BA3198A, 0x2E037073
constexpr double PIO2_3 = 2.02226624871116645580e-21;   // 0x3BA3198A, 0x2E000000
constexpr double PIO2_3T = 8.47842766036889956997e-32;  // 0x397B839A, 0x252049C1

// The high words where the functions change their way (musl's tests).
constexpr std::int32_t BELOW_PIO4 = 0x3fe921fb;          // |x| ~<= pi/4: the kernel alone
constexpr std::int32_t SINE_TINY = 0x3e500000;           // |x| < 2^-26: sin x = x
constexpr std::int32_t COSINE_TINY = 0x3e46a09e;         // |x| < 2^-27 sqrt 2: cos x = 1
constexpr std::int32_t BELOW_5PIO4 = 0x400f6a7a;
constexpr std::int32_t BELOW_3PIO4 = 0x4002d97c;
constexpr std::int32_t BELOW_9PIO4 = 0x401c463b;
constexpr std::int32_t BELOW_7PIO4 = 0x4015fdbc;
constexpr std::int32_t NEAR_3PIO2 = 0x4012d97c;
constexpr std::int32_t NEAR_4PIO2 = 0x401921fb;
constexpr std::int32_t PIO2_MANTISSA = 0x921fb;  // |x| ~= pi/2 or 2 pi/2
constexpr std::int32_t MEDIUM_END = 0x413921fb;  // |x| ~< 2^20 pi/2

class Writer {
public:
    Writer(Code& code, const CircularLocals& l) : c_(code), l_(l) {}

    void write(Circular function, const Code& otherwise) {
        const bool sine = function == Circular::Sine;
        c_.tee(l_.x);
        high_word();
        c_.i32_const(0x7fffffff);
        c_.op(op::I32_AND);
        c_.tee(l_.high);
        c_.i32_const(BELOW_PIO4);
        c_.op(op::I32_LE_U);
        c_.begin(op::IF, F64_RESULT);
        {
            c_.get(l_.high);
            c_.i32_const(sine ? SINE_TINY : COSINE_TINY);
            c_.op(op::I32_LT_U);
            c_.begin(op::IF, F64_RESULT);
            if (sine) c_.get(l_.x);
            else c_.f64_const(1.0);
            c_.op(op::ELSE);
            if (sine) sine_kernel(l_.x, std::nullopt);
            else cosine_kernel(l_.x, std::nullopt);
            c_.op(op::END);
        }
        c_.op(op::ELSE);
        {
            // Infinities, NaN and what needs the long reduction: handed over.
            c_.get(l_.high);
            c_.i32_const(MEDIUM_END);
            c_.op(op::I32_GE_U);
            c_.begin(op::IF, NO_RESULT);
            c_.append(otherwise);
            c_.op(op::END);
            reduction();
            // sin: n & 3 = 0, 1, 2, 3 gives sin, cos, -sin, -cos of y;
            // cos: cos, -sin, -cos, sin.
            c_.get(l_.quadrant);
            c_.i32_const(1);
            c_.op(op::I32_AND);
            c_.begin(op::IF, F64_RESULT);
            if (sine) cosine_kernel(l_.y0, l_.y1);
            else sine_kernel(l_.y0, l_.y1);
            c_.op(op::ELSE);
            if (sine) sine_kernel(l_.y0, l_.y1);
            else cosine_kernel(l_.y0, l_.y1);
            c_.op(op::END);
            // Negated where the quadrant says so (bit 1 of n, of n + 1 for
            // the cosine), as a select: negation is exact either way.
            c_.set(l_.r);
            c_.get(l_.r);
            c_.op(op::F64_NEG);
            c_.get(l_.r);
            c_.get(l_.quadrant);
            if (!sine) {
                c_.i32_const(1);
                c_.op(op::I32_ADD);
            }
            c_.i32_const(2);
            c_.op(op::I32_AND);
            c_.op(op::SELECT);
        }
        c_.op(op::END);
    }

private:
    // The high word of the f64 on the stack, as an i32.
    void high_word() {
        c_.op(op::I64_REINTERPRET_F64);
        c_.i64_const(32);
        c_.op(op::I64_SHR_U);
        c_.op(op::I32_WRAP_I64);
    }
    void k(double value) { c_.f64_const(value); }
    void o(std::uint8_t instruction) { c_.op(instruction); }
    void get(std::uint32_t local) { c_.get(local); }
    void set(std::uint32_t local) { c_.set(local); }

    // __sin(x, y, iy): iy = 0 where there is no y (|x| <= pi/4).
    void sine_kernel(std::uint32_t x, std::optional<std::uint32_t> y) {
        // z = x*x; w = z*z;
        get(x), get(x), o(op::F64_MUL), set(l_.z);
        get(l_.z), get(l_.z), o(op::F64_MUL), set(l_.w);
        // r = S2 + z*(S3 + z*S4) + z*w*(S5 + z*S6);
        k(S2), get(l_.z), k(S3), get(l_.z), k(S4), o(op::F64_MUL), o(op::F64_ADD), o(op::F64_MUL), o(op::F64_ADD);
        get(l_.z), get(l_.w), o(op::F64_MUL), k(S5), get(l_.z), k(S6), o(op::F64_MUL), o(op::F64_ADD);
        o(op::F64_MUL), o(op::F64_ADD), set(l_.r);
        // v = z*x;
        get(l_.z), get(x), o(op::F64_MUL), set(l_.v);
        if (!y) {
            // x + v*(S1 + z*r)
            get(x), get(l_.v), k(S1), get(l_.z), get(l_.r), o(op::F64_MUL), o(op::F64_ADD), o(op::F64_MUL);
            o(op::F64_ADD);
        } else {
            // x - ((z*(0.5*y - v*r) - y) - v*S1)
            get(x), get(l_.z), k(0.5), get(*y), o(op::F64_MUL), get(l_.v), get(l_.r), o(op::F64_MUL);
            o(op::F64_SUB), o(op::F64_MUL), get(*y), o(op::F64_SUB), get(l_.v), k(S1), o(op::F64_MUL);
            o(op::F64_SUB), o(op::F64_SUB);
        }
    }

    // __cos(x, y), y = 0 where there is none (|x| <= pi/4).
    void cosine_kernel(std::uint32_t x, std::optional<std::uint32_t> y) {
        const auto y_value = [&] {
            if (y) get(*y);
            else k(0.0);
        };
        // z = x*x; w = z*z;
        get(x), get(x), o(op::F64_MUL), set(l_.z);
        get(l_.z), get(l_.z), o(op::F64_MUL), set(l_.w);
        // r = z*(C1+z*(C2+z*C3)) + w*w*(C4+z*(C5+z*C6));
        get(l_.z), k(C1), get(l_.z), k(C2), get(l_.z), k(C3), o(op::F64_MUL), o(op::F64_ADD), o(op::F64_MUL);
        o(op::F64_ADD), o(op::F64_MUL);
        get(l_.w), get(l_.w), o(op::F64_MUL), k(C4), get(l_.z), k(C5), get(l_.z), k(C6), o(op::F64_MUL);
        o(op::F64_ADD), o(op::F64_MUL), o(op::F64_ADD), o(op::F64_MUL), o(op::F64_ADD), set(l_.r);
        // hz = 0.5*z; w = 1.0-hz;  (hz in v)
        k(0.5), get(l_.z), o(op::F64_MUL), set(l_.v);
        k(1.0), get(l_.v), o(op::F64_SUB), set(l_.w);
        // w + (((1.0-w)-hz) + (z*r-x*y))
        get(l_.w), k(1.0), get(l_.w), o(op::F64_SUB), get(l_.v), o(op::F64_SUB);
        get(l_.z), get(l_.r), o(op::F64_MUL), get(x), y_value(), o(op::F64_MUL), o(op::F64_SUB);
        o(op::F64_ADD), o(op::F64_ADD);
    }

    // __rem_pio2 for pi/4 < |x| < 2^20 pi/2: n into quadrant, x - n pi/2 as
    // y0 + y1.
    void reduction() {
        c_.begin(op::BLOCK, NO_RESULT);  // reduced
        c_.begin(op::BLOCK, NO_RESULT);  // the medium way
        // |x| ~<= 5pi/4
        get(l_.high), c_.i32_const(BELOW_5PIO4), o(op::I32_LE_U);
        c_.begin(op::IF, NO_RESULT);
        {
            get(l_.high), c_.i32_const(0xfffff), o(op::I32_AND), c_.i32_const(PIO2_MANTISSA), o(op::I32_EQ);
            c_.br_if(1);  // cancellation: the medium way
            get(l_.high), c_.i32_const(BELOW_3PIO4), o(op::I32_LE_U);
            c_.begin(op::IF, NO_RESULT);
            short_reduction(1);
            o(op::ELSE);
            short_reduction(2);
            o(op::END);
            c_.br(2);  // reduced
        }
        o(op::END);
        // |x| ~<= 9pi/4
        get(l_.high), c_.i32_const(BELOW_9PIO4), o(op::I32_LE_U);
        c_.begin(op::IF, NO_RESULT);
        {
            get(l_.high), c_.i32_const(BELOW_7PIO4), o(op::I32_LE_U);
            c_.begin(op::IF, NO_RESULT);
            get(l_.high), c_.i32_const(NEAR_3PIO2), o(op::I32_EQ);
            c_.br_if(2);  // the medium way
            short_reduction(3);
            o(op::ELSE);
            get(l_.high), c_.i32_const(NEAR_4PIO2), o(op::I32_EQ);
            c_.br_if(2);
            short_reduction(4);
            o(op::END);
            c_.br(2);  // reduced
        }
        o(op::END);
        o(op::END);  // the medium way
        medium_reduction();
        o(op::END);  // reduced
    }

    // x -+ n pi/2 for n = 1..4 by the first part and its tail:
    // z = x - n*pio2_1; y0 = z - n*pio2_1t; y1 = (z-y0) - n*pio2_1t;
    // with + for a negative x, and -n.
    void short_reduction(int n) {
        const double part = n * PIO2_1;
        const double tail = n * PIO2_1T;
        get(l_.x), k(0.0), o(op::F64_LT);
        c_.begin(op::IF, NO_RESULT);
        short_reduction_of_sign(op::F64_ADD, part, tail, -n);
        o(op::ELSE);
        short_reduction_of_sign(op::F64_SUB, part, tail, n);
        o(op::END);
    }
    void short_reduction_of_sign(std::uint8_t add_or_subtract, double part, double tail, int n) {
        get(l_.x), k(part), o(add_or_subtract), set(l_.t);
        get(l_.t), k(tail), o(add_or_subtract), set(l_.y0);
        get(l_.t), get(l_.y0), o(op::F64_SUB), k(tail), o(add_or_subtract), set(l_.y1);
        c_.i32_const(n), set(l_.quadrant);
    }

    // r = x - fn*pio2_1; w = fn*pio2_1t;
    void first_round() {
        get(l_.x), get(l_.fn), k(PIO2_1), o(op::F64_MUL), o(op::F64_SUB), set(l_.r);
        get(l_.fn), k(PIO2_1T), o(op::F64_MUL), set(l_.w);
    }
    // n += step; fn += step; then the first round again.
    void adjust(std::int32_t step) {
        get(l_.quadrant), c_.i32_const(1), o(step > 0 ? op::I32_ADD : op::I32_SUB), set(l_.quadrant);
        get(l_.fn), k(1.0), o(step > 0 ? op::F64_ADD : op::F64_SUB), set(l_.fn);
        first_round();
    }
    // (ex - ey > limit) with ey y0's exponent
    void exponents_apart_more_than(std::int32_t limit) {
        get(l_.high), c_.i32_const(20), o(op::I32_SHR_U);
        get(l_.y0), high_word(), c_.i32_const(20), o(op::I32_SHR_U), c_.i32_const(0x7ff), o(op::I32_AND);
        o(op::I32_SUB), c_.i32_const(limit), o(op::I32_GT_S);
    }
    // t = r; w = fn*part; r = t - w; w = fn*tail - ((t-r)-w); y0 = r - w;
    void further_round(double part, double tail) {
        get(l_.r), set(l_.t);
        get(l_.fn), k(part), o(op::F64_MUL), set(l_.w);
        get(l_.t), get(l_.w), o(op::F64_SUB), set(l_.r);
        get(l_.fn), k(tail), o(op::F64_MUL), get(l_.t), get(l_.r), o(op::F64_SUB), get(l_.w), o(op::F64_SUB);
        o(op::F64_SUB), set(l_.w);
        get(l_.r), get(l_.w), o(op::F64_SUB), set(l_.y0);
    }

    void medium_reduction() {
        // fn = x*invpio2 + toint - toint; n = (int32_t)fn;
        get(l_.x), k(INVPIO2), o(op::F64_MUL), k(TO_INTEGER), o(op::F64_ADD), k(TO_INTEGER), o(op::F64_SUB);
        c_.tee(l_.fn), o(op::I32_TRUNC_F64_S), set(l_.quadrant);
        first_round();
        // Matters with directed rounding.
        get(l_.r), get(l_.w), o(op::F64_SUB), k(-PIO4), o(op::F64_LT);
        c_.begin(op::IF, NO_RESULT);
        adjust(-1);
        o(op::ELSE);
        get(l_.r), get(l_.w), o(op::F64_SUB), k(PIO4), o(op::F64_GT);
        c_.begin(op::IF, NO_RESULT);
        adjust(1);
        o(op::END);
        o(op::END);
        get(l_.r), get(l_.w), o(op::F64_SUB), set(l_.y0);
        exponents_apart_more_than(16);
        c_.begin(op::IF, NO_RESULT);  // 2nd round, good to 118 bits
        further_round(PIO2_2, PIO2_2T);
        exponents_apart_more_than(49);
        c_.begin(op::IF, NO_RESULT);  // 3rd round, good to 151 bits
        further_round(PIO2_3, PIO2_3T);
        o(op::END);
        o(op::END);
        // y1 = (r - y0) - w;
        get(l_.r), get(l_.y0), o(op::F64_SUB), get(l_.w), o(op::F64_SUB), set(l_.y1);
    }

    Code& c_;
    const CircularLocals& l_;
};

}  // namespace

void write_circular(Code& code, Circular function, const CircularLocals& locals, const Code& otherwise) {
    Writer(code, locals).write(function, otherwise);
}

}  // namespace workbench::wasm
