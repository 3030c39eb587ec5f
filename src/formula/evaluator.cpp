#include "formula/evaluator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "shell/workbench.h"

namespace workbench {

namespace {

// What a primitive gives for an argument outside its domain. It is not
// finite, so the one test after every primitive catches domain errors,
// poles and overflows alike; nothing else is tested on the way.
constexpr double FAILED = std::numeric_limits<double>::quiet_NaN();

// pi/2 as the arccotangent has always used it: half of the program's pi.
constexpr double HALF_PI = 1.5707963267949;

// The primitives that can give a finite wrong value, or that differ from
// the bare library call. The others are written out in run_primitive.

// a raised to a whole n >= 0 by repeated squaring: exact for n <= 2 and
// within a few units in the last place up to LARGEST_WHOLE_EXPONENT.
inline double whole_power(double a, int n) {
    double result = 1.0;
    for (;;) {
        if (n & 1) result *= a;
        n >>= 1;
        if (n == 0) return result;
        a *= a;
    }
}

// Small whole exponents (x squared, the powers of a polynomial) are
// multiplied out, several times faster than pow, and fail as pow would: 0
// to a negative power is 1 / 0. Other exponents go to pow, which gives NaN
// for a negative base and an infinity for 0 to a negative power.
constexpr double LARGEST_WHOLE_EXPONENT = 16.0;

inline double power(double a, double b) {
    if (b == 2.0) return a * a;  // the commonest of all, without the loop
    if (b >= -LARGEST_WHOLE_EXPONENT && b <= LARGEST_WHOLE_EXPONENT) {
        const int n = static_cast<int>(b);
        if (n == b) return n >= 0 ? whole_power(a, n) : 1.0 / whole_power(a, -n);
    }
    return std::pow(a, b);
}

// The logarithm of b to the base a. ln b / ln 0 would be a finite 0.
inline double log_base(double a, double b) {
    if (a <= 0.0 || b <= 0.0 || a == 1.0) return FAILED;
    return std::log(b) / std::log(a);
}

// The root of index a of b, keeping the sign of b, so that the cube root
// of -8 is -2; whether a is odd is the translator's business.
inline double odd_root(double a, double b) {
    if (a == 0.0) return FAILED;
    const double exponent = 1.0 / a;
    return b < 0.0 ? -std::pow(-b, exponent) : std::pow(b, exponent);
}

// tan a is exactly 0 only at a = 0, where 1 / tan a is an infinity.
inline double cotangent(double a) { return 1.0 / std::tan(a); }

// The gamma function through the one-entry cache. 0 and the negative
// integers are its poles; above about 171.6 it overflows. A failure is not
// cached, so the cache always holds a good value.
double gamma_function(EvaluatorState& evaluator, double a) {
    if (evaluator.gamma_cached && a == evaluator.gamma_argument) return evaluator.gamma_value;
    // Tested here rather than left to tgamma, whose result at the poles
    // (an infinity or NaN) is not the same in every C library.
    if (a <= 0.0 && a == std::floor(a)) return FAILED;
    const double value = std::tgamma(a);
    if (!std::isfinite(value)) return FAILED;
    evaluator.gamma_cached = true;
    evaluator.gamma_argument = a;
    evaluator.gamma_value = value;
    return value;
}

// destination := primitive(a[, b]); operand 2 of a one-operand entry is the
// cell of "P", read and ignored.
[[gnu::always_inline]] inline double run_primitive(const CodeEntry& entry, const double* cells,
                                                   EvaluatorState& evaluator) {
    const double a = cells[entry.operand1.address()];
    const double b = cells[entry.operand2.address()];
    switch (entry.primitive) {
    case prim_add: return a + b;
    case prim_sub: return a - b;
    case prim_mul: return a * b;
    case prim_div: return a / b;  // b = 0 gives an infinity or NaN
    case prim_negate: return -a;
    case prim_abs: return std::fabs(a);
    case prim_pow: return power(a, b);
    case prim_sqrt: return std::sqrt(a);  // NaN below 0
    case prim_exp: return std::exp(a);    // an underflow gives 0, which is fine
    case prim_ln: return std::log(a);     // -infinity at 0, NaN below
    case prim_log_base: return log_base(a, b);
    case prim_odd_root: return odd_root(a, b);
    case prim_sin: return std::sin(a);
    case prim_cos: return std::cos(a);
    case prim_tan: return std::tan(a);
    case prim_ctg: return cotangent(a);
    case prim_asin: return std::asin(a);  // NaN outside [-1, 1]
    case prim_acos: return std::acos(a);
    case prim_atan: return std::atan(a);
    case prim_arcctg: return HALF_PI - std::atan(a);
    case prim_gamma: return gamma_function(evaluator, a);
    }
    return FAILED;  // not a primitive: a damaged slot
}

// Runs the code; false as soon as a primitive fails. Only temporary cells
// are written, so a failure leaves the variables and constants as they were.
[[gnu::always_inline]] inline bool run_code(const FormulaRecord& record, double* cells,
                                             EvaluatorState& evaluator) {
    const CodeEntry* entry = record.code.data();
    const CodeEntry* const end = entry + std::min<int>(record.code_count, MAX_CODE_ENTRIES);
    for (; entry != end; ++entry) {
        const double value = run_primitive(*entry, cells, evaluator);
        if (!std::isfinite(value)) [[unlikely]]
            return false;
        cells[entry->destination.address()] = value;
    }
    return true;
}

// Both entry points run the same inline body, so a tool's call goes
// straight to the loop.
inline int evaluate(FormulaEngineState& engine, EvaluatorState& evaluator, int slot,
                    double& result) {
    const FormulaRecord& record = engine.slot(slot);
    if (record.compiled && run_code(record, engine.cells.data(), evaluator)) [[likely]] {
        result = engine.value(record.result);
        engine.engine_status = STATUS_OK;
        return 0;
    }
    result = NO_VALUE;
    engine.engine_status = STATUS_EVALUATION_FAILED;
    return 1;
}

}  // namespace

int evaluate_code(FormulaEngineState& engine, EvaluatorState& evaluator, int slot, double& result) {
    return evaluate(engine, evaluator, slot, result);
}

int evaluate_formula(Workbench& workbench, int slot, double& result) {
    return evaluate(workbench.engine, workbench.evaluator, slot, result);
}

double& round_to_precision(Workbench& workbench, double& x) {
    return round_to_multiple(workbench.precision, x);
}

double& round_to_multiple(double step, double& x) {
    x = std::floor(x / step + 0.5) * step;
    return x;
}

int formula_has_trig(const Workbench& workbench, int slot) {
    const FormulaRecord& record = workbench.engine.slot(slot);
    for (int k = std::min<int>(record.code_count, MAX_CODE_ENTRIES) - 1; k >= 0; --k)
        if (is_trigonometric(record.code[k].primitive)) return 1;
    return 0;
}

}  // namespace workbench
