#include "formula/evaluator.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "formula/engine_context.h"
#include "formula/made_runs.h"
#include "formula/run_plan.h"
#include "maths/elementary.h"

namespace workbench {

namespace {

// What a primitive gives for an argument outside its domain. It is not
// finite, so the one test after every primitive catches domain errors,
// poles and overflows alike; nothing else is tested on the way.
constexpr double FAILED = std::numeric_limits<double>::quiet_NaN();

// pi/2 as the arccotangent has always used it: half of the program's pi.
constexpr double HALF_PI = 1.5707963267949;

// v - v is 0 for every finite v and NaN for an infinity or NaN: one
// subtraction and one comparison, where std::isfinite takes the absolute
// value and compares it with the largest double.
[[gnu::always_inline]] inline bool not_finite(double v) {
    const double difference = v - v;
    return difference != difference;
}

// The primitives that can give a finite wrong value, or that differ from
// the bare library call. The others are written out in run_primitive.

// a raised to a whole n of 0..LARGEST_WHOLE_EXPONENT by repeated squaring:
// exact for n <= 2 and within a few units in the last place beyond. A fixed
// run of five bits, multiplying by 1 where n has none, so that the exponents
// of a polynomial do not each cost a mispredicted loop exit; the products
// that count are those of the plain loop, in its order.
inline double whole_power(double a, int n) {
    double result = 1.0;
    for (int bit = 0; bit < 5; ++bit) {
        result *= (n >> bit) & 1 ? a : 1.0;
        a *= a;  // the squares past n's highest bit are not used
    }
    return result;
}

// Small whole exponents (x squared, the powers of a polynomial) are
// multiplied out, several times faster than pow, and fail as pow would: 0
// to a negative power is 1 / 0. Other exponents go to pow, which gives NaN
// for a negative base and an infinity for 0 to a negative power.
constexpr double LARGEST_WHOLE_EXPONENT = 16.0;
static_assert(LARGEST_WHOLE_EXPONENT < 32.0, "whole_power looks at five bits");

// The exponents that are multiplied out (b = 2 has a way of its own).
inline std::optional<int> small_whole_exponent(double b) {
    if (b >= -LARGEST_WHOLE_EXPONENT && b <= LARGEST_WHOLE_EXPONENT) {
        const int n = static_cast<int>(b);
        if (n == b) return n;
    }
    return std::nullopt;
}

inline double signed_whole_power(double a, int n) {
    return n >= 0 ? whole_power(a, n) : 1.0 / whole_power(a, -n);
}

inline double power(double a, double b) {
    if (b == 2.0) return a * a;  // the commonest of all, without the loop
    if (const std::optional<int> n = small_whole_exponent(b)) return signed_whole_power(a, *n);
    return maths::pow(a, b);
}

// The logarithm of b to the base a. ln b / ln 0 would be a finite 0.
inline double log_base(double a, double b) {
    if (a <= 0.0 || b <= 0.0 || a == 1.0) return FAILED;
    return maths::log(b) / maths::log(a);
}

// The root of index a of b, keeping the sign of b, so that the cube root
// of -8 is -2; whether a is odd is the translator's business.
inline double odd_root(double a, double b) {
    if (a == 0.0) return FAILED;
    const double exponent = 1.0 / a;
    return b < 0.0 ? -maths::pow(-b, exponent) : maths::pow(b, exponent);
}

// tan a is exactly 0 only at a = 0, where 1 / tan a is an infinity.
inline double cotangent(double a) { return 1.0 / maths::tan(a); }

// The gamma function through the one-entry cache. 0 and the negative
// integers are its poles; above about 171.6 it overflows. A failure is not
// cached, so the cache always holds a good value.
double gamma_function(EvaluatorState& evaluator, double a) {
    if (evaluator.gamma_cached && a == evaluator.gamma_argument) return evaluator.gamma_value;
    // Tested here rather than left to tgamma, whose result at the poles
    // (an infinity or NaN) is not the same in every C library.
    if (a <= 0.0 && a == std::floor(a)) return FAILED;
    const double value = maths::tgamma(a);
    if (!std::isfinite(value)) return FAILED;
    evaluator.gamma_cached = true;
    evaluator.gamma_argument = a;
    evaluator.gamma_value = value;
    return value;
}

// The value of primitive(a[, b]); b is ignored by one-operand primitives.
// Not finite when the primitive fails.
[[gnu::always_inline]] inline double primitive_value(Primitive primitive, double a, double b,
                                                     EvaluatorState& evaluator) {
    switch (primitive) {
    case prim_add: return a + b;
    case prim_sub: return a - b;
    case prim_mul: return a * b;
    case prim_div: return a / b;  // b = 0 gives an infinity or NaN
    case prim_negate: return -a;
    case prim_abs: return std::fabs(a);
    case prim_pow: return power(a, b);
    case prim_sqrt: return std::sqrt(a);  // NaN below 0
    case prim_exp: return maths::exp(a);    // an underflow gives 0, which is fine
    case prim_ln: return maths::log(a);     // -infinity at 0, NaN below
    case prim_log_base: return log_base(a, b);
    case prim_odd_root: return odd_root(a, b);
    case prim_sin: return maths::sin(a);
    case prim_cos: return maths::cos(a);
    case prim_tan: return maths::tan(a);
    case prim_ctg: return cotangent(a);
    case prim_asin: return maths::asin(a);  // NaN outside [-1, 1]
    case prim_acos: return maths::acos(a);
    case prim_atan: return maths::atan(a);
    case prim_arcctg: return HALF_PI - maths::atan(a);
    case prim_gamma: return gamma_function(evaluator, a);
    }
    return FAILED;  // not a primitive: a damaged slot
}

// destination := primitive(a[, b]); operand 2 of a one-operand entry is the
// cell of "P", read and ignored.
[[gnu::always_inline]] inline double run_primitive(const CodeEntry& entry, const double* cells,
                                                   EvaluatorState& evaluator) {
    return primitive_value(entry.primitive, cells[entry.operand1.address()],
                           cells[entry.operand2.address()], evaluator);
}

// Runs the code entries; false as soon as a primitive fails. Only temporary
// cells are written, so a failure leaves the variables and constants as they
// were. Kept out of line: the prepared code is the usual way, and its loop
// has the registers to itself.
[[gnu::noinline]] bool run_code(const FormulaRecord& record, double* cells,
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

// --- The prepared code ------------------------------------------------------
//
// A step's operation is a primitive together with where its operands come
// from: both from cells, or one of them straight from the previous step's
// value, which the loop keeps in a register as well as storing it. A chain
// of steps (the usual shape: each one takes the result of the one before)
// then waits on the arithmetic only, not on reading back what was just
// stored. Two more operations raise to a power whose exponent is a whole
// number known at compilation, as power() would for that exponent.

enum class Operands : std::uint8_t {
    Cells,           // a := cells[first], b := cells[second]
    PreviousFirst,   // a := the previous step's value, b := cells[second]
    PreviousSecond,  // a := cells[first], b := the previous step's value
};
constexpr int OPERAND_FORMS = 3;

constexpr std::uint8_t operation(Primitive primitive, Operands operands) {
    return static_cast<std::uint8_t>(primitive * OPERAND_FORMS + static_cast<int>(operands));
}
// a * a: a power with the constant exponent 2 (Cells or PreviousFirst added).
constexpr std::uint8_t SQUARE = PRIMITIVE_COUNT * OPERAND_FORMS;
// a raised to the constant whole n of -16..16 that `second` holds (the same).
constexpr std::uint8_t WHOLE_POWER = SQUARE + 2;
static_assert(WHOLE_POWER + 2 <= 256, "an operation fits a byte");

constexpr std::uint8_t operation(std::uint8_t special, Operands operands) {
    return static_cast<std::uint8_t>(special + static_cast<int>(operands));
}

// --- Pairs of steps run as one ---------------------------------------------
//
// The commonest chains (a Horner step: multiply, then add; x^2 + c; the
// (x - m)^2 of a density) cost two dispatches and a store that the second
// step overwrites at once. prepare_code joins such a pair into one step
// when the second takes the first's value as the previous one and both
// write the same cell, so the one store left leaves the cells as the two
// did. Each second operation gives a value that is not finite whenever the
// first's value is not (+, -, *, a square, a root, a change of sign), so
// the one test of the pair's value fails exactly where one of the two
// would; when the second fails, the first's value is stored as the first
// step would have stored it (keep_first_of_pair). A change of sign after a
// square of two cells ((x - m)^2 negated, as in a density) joins that pair
// as a third step: it fails nowhere, and the cell it writes is the pair's.

// A pair with a cell operand each: v := first(previous, A), then second(v, B),
// with A the cell `first` and B the cell `second`; a root reads no B (`second`
// is then A's cell, or the cell `first` names).
enum class PairFirst : std::uint8_t {
    PreviousTimesA, ATimesPrevious, PreviousPlusA, APlusPrevious, PreviousMinusA, AMinusPrevious,
    ASquared, PreviousSquared,  // the latter reads no A (`first` is the previous one's cell)
};
constexpr int PAIR_FIRSTS = 8;
enum class PairSecond : std::uint8_t { PlusB, BPlus, MinusB, BMinus, TimesB, BTimes, Root };
constexpr int PAIR_SECONDS = 7;

// Two cells, then one operand: v := first(A, B), then second(v).
enum class CellsFirst : std::uint8_t { APlusB, AMinusB, ATimesB };
constexpr int CELLS_FIRSTS = 3;
enum class CellsSecond : std::uint8_t { Squared, Root, Negated, NegatedSquare };
constexpr int CELLS_SECONDS = 4;

constexpr std::uint8_t PAIR = WHOLE_POWER + 2;
constexpr std::uint8_t CELLS_PAIR = PAIR + PAIR_FIRSTS * PAIR_SECONDS;
constexpr int PAIRS_END = CELLS_PAIR + CELLS_FIRSTS * CELLS_SECONDS;

// --- The value of the step two before ------------------------------------------
//
// A step of plain arithmetic a op b whose a is the value of the step two
// before, which the step in between left in its cell, and whose b is the
// previous step's value: the density's -(x - m)^2 / (2 s^2), whose divisor
// is worked out between the two. The runs written out step by step keep that
// value in a register as well and take it as it is, rather than waiting for
// its store to be read back: for them such a step has an operation of its
// own (PreparedStep::written_out). Everything else runs the plain step, which
// reads a from its cell, where the same value is, so the general loop, the
// lanes and the page's plan never meet these operations. (The compiler works
// out a left operand before a right one, so the mirrored form, b two steps
// before, does not arise.)
constexpr std::uint8_t EARLIER = PAIRS_END;
// The primitives with such a form: prim_add, prim_sub, prim_mul and prim_div.
constexpr int EARLIER_PRIMITIVES = prim_div + 1;
static_assert(prim_add == 0 && prim_sub == 1 && prim_mul == 2 && prim_div == 3);
constexpr int OPERATION_COUNT = EARLIER + EARLIER_PRIMITIVES;
static_assert(OPERATION_COUNT <= 256, "an operation fits a byte");

constexpr std::uint8_t earlier_operation(Primitive primitive) {
    return static_cast<std::uint8_t>(EARLIER + primitive);
}

constexpr std::uint8_t pair_operation(PairFirst first, PairSecond second) {
    return static_cast<std::uint8_t>(PAIR + static_cast<int>(first) * PAIR_SECONDS +
                                     static_cast<int>(second));
}
constexpr std::uint8_t cells_pair_operation(CellsFirst first, CellsSecond second) {
    return static_cast<std::uint8_t>(CELLS_PAIR + static_cast<int>(first) * CELLS_SECONDS +
                                     static_cast<int>(second));
}

// Every pair operation, for the switches: X(first, second).
#define WORKBENCH_PAIR_SECONDS(X, F) \
    X(F, PlusB) X(F, BPlus) X(F, MinusB) X(F, BMinus) X(F, TimesB) X(F, BTimes) X(F, Root)
#define WORKBENCH_PAIRS(X)                                                                       \
    WORKBENCH_PAIR_SECONDS(X, PreviousTimesA) WORKBENCH_PAIR_SECONDS(X, ATimesPrevious)          \
    WORKBENCH_PAIR_SECONDS(X, PreviousPlusA) WORKBENCH_PAIR_SECONDS(X, APlusPrevious)            \
    WORKBENCH_PAIR_SECONDS(X, PreviousMinusA) WORKBENCH_PAIR_SECONDS(X, AMinusPrevious)          \
    WORKBENCH_PAIR_SECONDS(X, ASquared) WORKBENCH_PAIR_SECONDS(X, PreviousSquared)
#define WORKBENCH_CELLS_SECONDS(X, F) X(F, Squared) X(F, Root) X(F, Negated) X(F, NegatedSquare)
#define WORKBENCH_CELLS_PAIRS(X)                                                                 \
    WORKBENCH_CELLS_SECONDS(X, APlusB) WORKBENCH_CELLS_SECONDS(X, AMinusB)                       \
    WORKBENCH_CELLS_SECONDS(X, ATimesB)

template <PairFirst first>
[[gnu::always_inline]] inline double pair_first(double previous, double a) {
    using enum PairFirst;
    if constexpr (first == PreviousTimesA) return previous * a;
    else if constexpr (first == ATimesPrevious) return a * previous;
    else if constexpr (first == PreviousPlusA) return previous + a;
    else if constexpr (first == APlusPrevious) return a + previous;
    else if constexpr (first == PreviousMinusA) return previous - a;
    else if constexpr (first == AMinusPrevious) return a - previous;
    else if constexpr (first == ASquared) return a * a;
    else return previous * previous;
}

template <PairSecond second>
[[gnu::always_inline]] inline double pair_second(double v, double b) {
    using enum PairSecond;
    if constexpr (second == PlusB) return v + b;
    else if constexpr (second == BPlus) return b + v;
    else if constexpr (second == MinusB) return v - b;
    else if constexpr (second == BMinus) return b - v;
    else if constexpr (second == TimesB) return v * b;
    else if constexpr (second == BTimes) return b * v;
    else return std::sqrt(v);  // NaN below 0, as prim_sqrt
}

template <CellsFirst first>
[[gnu::always_inline]] inline double cells_first(double a, double b) {
    using enum CellsFirst;
    if constexpr (first == APlusB) return a + b;
    else if constexpr (first == AMinusB) return a - b;
    else return a * b;
}

template <CellsSecond second>
[[gnu::always_inline]] inline double cells_second(double v) {
    using enum CellsSecond;
    if constexpr (second == Squared) return v * v;
    else if constexpr (second == Root) return std::sqrt(v);  // NaN below 0, as prim_sqrt
    else if constexpr (second == Negated) return -v;
    else return -(v * v);
}

struct StepInput {
    const PreparedStep& step;
    const double* cells;
    double previous;
    EvaluatorState& evaluator;
    // The cell of the argument that the caller has just stored, and its value:
    // a step that reads that cell takes the value as it is, without waiting
    // for the store to be read back. Null: every operand is read from its cell.
    const double* argument_cell = nullptr;
    double argument = 0.0;
    // The value of the step two before, in a run that keeps it (see
    // run_prepared_step's `written_out`).
    double earlier = 0.0;
};

// The value in the cell at `place`.
[[gnu::always_inline]] inline double cell_value(const StepInput& in, std::uint16_t place) {
    const double* const cell = in.cells + place;
    if (cell == in.argument_cell) return in.argument;  // the same value, not read back
    return *cell;
}

template <Primitive primitive, Operands operands>
[[gnu::always_inline]] inline double run_step(const StepInput& in) {
    const double a = operands == Operands::PreviousFirst ? in.previous : cell_value(in, in.step.first);
    const double b = operands == Operands::PreviousSecond ? in.previous : cell_value(in, in.step.second);
    return primitive_value(primitive, a, b, in.evaluator);
}

template <Operands operands>
[[gnu::always_inline]] inline double first_operand(const StepInput& in) {
    return operands == Operands::PreviousFirst ? in.previous : cell_value(in, in.step.first);
}

inline int whole_exponent_of(const PreparedStep& step) {
    return static_cast<std::int16_t>(step.second);
}

// The cases of every operation of PreparedStep::operation.
#define WORKBENCH_PAIR_CASE(F, S)                                                           \
    case pair_operation(PairFirst::F, PairSecond::S):                                       \
        return pair_second<PairSecond::S>(                                                  \
            pair_first<PairFirst::F>(in.previous, cell_value(in, in.step.first)), cell_value(in, in.step.second));
#define WORKBENCH_CELLS_PAIR_CASE(F, S)                                                     \
    case cells_pair_operation(CellsFirst::F, CellsSecond::S):                               \
        return cells_second<CellsSecond::S>(                                                \
            cells_first<CellsFirst::F>(cell_value(in, in.step.first), cell_value(in, in.step.second)));
#define WORKBENCH_STEP_CASES                                                                                        \
    case operation(prim_add, Cells): return run_step<prim_add, Cells>(in);                                          \
    case operation(prim_add, PreviousFirst): return run_step<prim_add, PreviousFirst>(in);                          \
    case operation(prim_add, PreviousSecond): return run_step<prim_add, PreviousSecond>(in);                        \
    case operation(prim_sub, Cells): return run_step<prim_sub, Cells>(in);                                          \
    case operation(prim_sub, PreviousFirst): return run_step<prim_sub, PreviousFirst>(in);                          \
    case operation(prim_sub, PreviousSecond): return run_step<prim_sub, PreviousSecond>(in);                        \
    case operation(prim_mul, Cells): return run_step<prim_mul, Cells>(in);                                          \
    case operation(prim_mul, PreviousFirst): return run_step<prim_mul, PreviousFirst>(in);                          \
    case operation(prim_mul, PreviousSecond): return run_step<prim_mul, PreviousSecond>(in);                        \
    case operation(prim_div, Cells): return run_step<prim_div, Cells>(in);                                          \
    case operation(prim_div, PreviousFirst): return run_step<prim_div, PreviousFirst>(in);                          \
    case operation(prim_div, PreviousSecond): return run_step<prim_div, PreviousSecond>(in);                        \
    case operation(prim_negate, Cells): return run_step<prim_negate, Cells>(in);                                    \
    case operation(prim_negate, PreviousFirst): return run_step<prim_negate, PreviousFirst>(in);                    \
    case operation(prim_abs, Cells): return run_step<prim_abs, Cells>(in);                                          \
    case operation(prim_abs, PreviousFirst): return run_step<prim_abs, PreviousFirst>(in);                          \
    case operation(prim_pow, Cells): return run_step<prim_pow, Cells>(in);                                          \
    case operation(prim_pow, PreviousFirst): return run_step<prim_pow, PreviousFirst>(in);                          \
    case operation(prim_pow, PreviousSecond): return run_step<prim_pow, PreviousSecond>(in);                        \
    case operation(prim_sqrt, Cells): return run_step<prim_sqrt, Cells>(in);                                        \
    case operation(prim_sqrt, PreviousFirst): return run_step<prim_sqrt, PreviousFirst>(in);                        \
    case operation(prim_exp, Cells): return run_step<prim_exp, Cells>(in);                                          \
    case operation(prim_exp, PreviousFirst): return run_step<prim_exp, PreviousFirst>(in);                          \
    case operation(prim_ln, Cells): return run_step<prim_ln, Cells>(in);                                            \
    case operation(prim_ln, PreviousFirst): return run_step<prim_ln, PreviousFirst>(in);                            \
    case operation(prim_log_base, Cells): return run_step<prim_log_base, Cells>(in);                                \
    case operation(prim_log_base, PreviousFirst): return run_step<prim_log_base, PreviousFirst>(in);                \
    case operation(prim_log_base, PreviousSecond): return run_step<prim_log_base, PreviousSecond>(in);              \
    case operation(prim_odd_root, Cells): return run_step<prim_odd_root, Cells>(in);                                \
    case operation(prim_odd_root, PreviousFirst): return run_step<prim_odd_root, PreviousFirst>(in);                \
    case operation(prim_odd_root, PreviousSecond): return run_step<prim_odd_root, PreviousSecond>(in);              \
    case operation(prim_sin, Cells): return run_step<prim_sin, Cells>(in);                                          \
    case operation(prim_sin, PreviousFirst): return run_step<prim_sin, PreviousFirst>(in);                          \
    case operation(prim_cos, Cells): return run_step<prim_cos, Cells>(in);                                          \
    case operation(prim_cos, PreviousFirst): return run_step<prim_cos, PreviousFirst>(in);                          \
    case operation(prim_tan, Cells): return run_step<prim_tan, Cells>(in);                                          \
    case operation(prim_tan, PreviousFirst): return run_step<prim_tan, PreviousFirst>(in);                          \
    case operation(prim_ctg, Cells): return run_step<prim_ctg, Cells>(in);                                          \
    case operation(prim_ctg, PreviousFirst): return run_step<prim_ctg, PreviousFirst>(in);                          \
    case operation(prim_asin, Cells): return run_step<prim_asin, Cells>(in);                                        \
    case operation(prim_asin, PreviousFirst): return run_step<prim_asin, PreviousFirst>(in);                        \
    case operation(prim_acos, Cells): return run_step<prim_acos, Cells>(in);                                        \
    case operation(prim_acos, PreviousFirst): return run_step<prim_acos, PreviousFirst>(in);                        \
    case operation(prim_atan, Cells): return run_step<prim_atan, Cells>(in);                                        \
    case operation(prim_atan, PreviousFirst): return run_step<prim_atan, PreviousFirst>(in);                        \
    case operation(prim_arcctg, Cells): return run_step<prim_arcctg, Cells>(in);                                    \
    case operation(prim_arcctg, PreviousFirst): return run_step<prim_arcctg, PreviousFirst>(in);                    \
    case operation(prim_gamma, Cells): return run_step<prim_gamma, Cells>(in);                                      \
    case operation(prim_gamma, PreviousFirst): return run_step<prim_gamma, PreviousFirst>(in);                      \
    case operation(SQUARE, Cells): {                                                                                \
        const double a = first_operand<Cells>(in);                                                                  \
        return a * a;                                                                                               \
    }                                                                                                               \
    case operation(SQUARE, PreviousFirst): {                                                                        \
        const double a = first_operand<PreviousFirst>(in);                                                          \
        return a * a;                                                                                               \
    }                                                                                                               \
    case operation(WHOLE_POWER, Cells):                                                                             \
        return signed_whole_power(first_operand<Cells>(in), whole_exponent_of(in.step));                            \
    case operation(WHOLE_POWER, PreviousFirst):                                                                     \
        return signed_whole_power(first_operand<PreviousFirst>(in), whole_exponent_of(in.step));                    \
        WORKBENCH_PAIRS(WORKBENCH_PAIR_CASE)                                                                        \
        WORKBENCH_CELLS_PAIRS(WORKBENCH_CELLS_PAIR_CASE)

// Every operation is a case of one switch: one indirect jump per step.
// `written_out`: a run written out step by step, which dispatches on
// PreparedStep::written_out and keeps the value of the step two before in
// in.earlier. The general loop's switch is the one without those steps.
template <bool written_out = false>
[[gnu::always_inline]] inline double run_prepared_step(const StepInput& in) {
    using enum Operands;
    if constexpr (written_out) {
        switch (in.step.written_out) {
            WORKBENCH_STEP_CASES
        case earlier_operation(prim_add): return in.earlier + in.previous;
        case earlier_operation(prim_sub): return in.earlier - in.previous;
        case earlier_operation(prim_mul): return in.earlier * in.previous;
        case earlier_operation(prim_div): return in.earlier / in.previous;
        default: break;
        }
    } else {
        switch (in.step.operation) {
            WORKBENCH_STEP_CASES
        default: break;
        }
    }
    return FAILED;  // not an operation: cannot come from prepare_code
}
#undef WORKBENCH_STEP_CASES
#undef WORKBENCH_PAIR_CASE
#undef WORKBENCH_CELLS_PAIR_CASE

// The value of a pair's first operation alone.
double first_of_pair(const PreparedStep& step, const double* cells, double previous) {
    const double a = cells[step.first];
    const double b = cells[step.second];
    if (step.operation >= CELLS_PAIR) {
        switch (static_cast<CellsFirst>((step.operation - CELLS_PAIR) / CELLS_SECONDS)) {
        case CellsFirst::APlusB: return cells_first<CellsFirst::APlusB>(a, b);
        case CellsFirst::AMinusB: return cells_first<CellsFirst::AMinusB>(a, b);
        case CellsFirst::ATimesB: return cells_first<CellsFirst::ATimesB>(a, b);
        }
        return FAILED;
    }
    switch (static_cast<PairFirst>((step.operation - PAIR) / PAIR_SECONDS)) {
    case PairFirst::PreviousTimesA: return pair_first<PairFirst::PreviousTimesA>(previous, a);
    case PairFirst::ATimesPrevious: return pair_first<PairFirst::ATimesPrevious>(previous, a);
    case PairFirst::PreviousPlusA: return pair_first<PairFirst::PreviousPlusA>(previous, a);
    case PairFirst::APlusPrevious: return pair_first<PairFirst::APlusPrevious>(previous, a);
    case PairFirst::PreviousMinusA: return pair_first<PairFirst::PreviousMinusA>(previous, a);
    case PairFirst::AMinusPrevious: return pair_first<PairFirst::AMinusPrevious>(previous, a);
    case PairFirst::ASquared: return pair_first<PairFirst::ASquared>(previous, a);
    case PairFirst::PreviousSquared: return pair_first<PairFirst::PreviousSquared>(previous, a);
    }
    return FAILED;
}

// The same for a pair operation known at compilation, in a run's first step.
template <std::uint8_t op>
[[gnu::always_inline]] inline double first_of_pair_at(const PreparedStep& step, const double* cells) {
    static_assert(op >= PAIR && op < PAIRS_END);
    if constexpr (op >= CELLS_PAIR) {
        constexpr auto first = static_cast<CellsFirst>((op - CELLS_PAIR) / CELLS_SECONDS);
        return cells_first<first>(cells[step.first], cells[step.second]);
    } else {
        constexpr auto first = static_cast<PairFirst>((op - PAIR) / PAIR_SECONDS);
        return pair_first<first>(0.0, cells[step.first]);
    }
}

// After a step failed: a pair whose second operation failed leaves the
// first's value in the cell, as the two steps one after the other would.
[[gnu::cold]] void keep_first_of_pair(const PreparedStep& step, double* cells, double previous) {
    if (step.operation < PAIR || step.operation >= PAIRS_END) return;
    const double value = first_of_pair(step, cells, previous);
    if (std::isfinite(value)) cells[step.destination] = value;
}

// Runs the prepared steps; false as soon as one fails. `value` receives the
// formula's value.
[[gnu::always_inline]] inline bool run_prepared(const PreparedCode& code, double* cells,
                                                EvaluatorState& evaluator, double& value) {
    const PreparedStep* step = code.steps.data();
    const PreparedStep* const end = step + std::min<int>(code.count, MAX_CODE_ENTRIES);
    if (step == end) {
        value = cells[code.result];
        return true;
    }
    double previous = 0.0;
    for (; step != end; ++step) {
        const double result = run_prepared_step({*step, cells, previous, evaluator});
        if (!std::isfinite(result)) [[unlikely]] {
            keep_first_of_pair(*step, cells, previous);
            return false;
        }
        cells[step->destination] = result;
        previous = result;
    }
    value = previous;  // the last step writes the result (checked by prepare_code)
    return true;
}

// The primitive of a plain step, with its operand form.
struct PlainStep {
    Primitive primitive;
    Operands operands;
};
std::optional<PlainStep> plain_step(const PreparedStep& step) {
    if (step.operation >= SQUARE) return std::nullopt;
    return PlainStep{static_cast<Primitive>(step.operation / OPERAND_FORMS),
                     static_cast<Operands>(step.operation % OPERAND_FORMS)};
}

// The pair operation that does `one` and then `two`, with its cells, when
// the two can run as one step (see "Pairs of steps run as one").
std::optional<PreparedStep> joined(const PreparedStep& one, const PreparedStep& two) {
    if (one.destination != two.destination) return std::nullopt;
    using enum Operands;
    const std::optional<PlainStep> first = plain_step(one);
    const std::optional<PlainStep> second = plain_step(two);
    PreparedStep step{.destination = two.destination};

    // Two cells, then an operation of the first's value alone.
    if (first && first->operands == Cells) {
        std::optional<CellsFirst> f;
        if (first->primitive == prim_add) f = CellsFirst::APlusB;
        if (first->primitive == prim_sub) f = CellsFirst::AMinusB;
        if (first->primitive == prim_mul) f = CellsFirst::ATimesB;
        std::optional<CellsSecond> g;
        if (two.operation == operation(SQUARE, PreviousFirst)) g = CellsSecond::Squared;
        if (two.operation == operation(prim_sqrt, PreviousFirst)) g = CellsSecond::Root;
        if (two.operation == operation(prim_negate, PreviousFirst)) g = CellsSecond::Negated;
        if (f && g) {
            step.operation = cells_pair_operation(*f, *g);
            step.first = one.first;
            step.second = one.second;
            return step;
        }
    }

    // One cell each.
    std::optional<PairFirst> f;
    if (one.operation == operation(SQUARE, Cells)) {
        f = PairFirst::ASquared;
        step.first = one.first;
    } else if (one.operation == operation(SQUARE, PreviousFirst)) {
        f = PairFirst::PreviousSquared;
        step.first = one.first;  // not read
    } else if (first && first->operands != Cells) {
        const bool previous_first = first->operands == PreviousFirst;
        step.first = previous_first ? one.second : one.first;
        if (first->primitive == prim_mul)
            f = previous_first ? PairFirst::PreviousTimesA : PairFirst::ATimesPrevious;
        if (first->primitive == prim_add)
            f = previous_first ? PairFirst::PreviousPlusA : PairFirst::APlusPrevious;
        if (first->primitive == prim_sub)
            f = previous_first ? PairFirst::PreviousMinusA : PairFirst::AMinusPrevious;
    }
    if (!f || !second || second->operands == Cells) return std::nullopt;
    if (two.operation == operation(prim_sqrt, PreviousFirst)) {
        step.second = step.first;  // not read
        step.operation = pair_operation(*f, PairSecond::Root);
        return step;
    }
    const bool previous_first = second->operands == PreviousFirst;
    step.second = previous_first ? two.second : two.first;
    // B is read after the first operation has written the cell, whose store is left out.
    if (step.second == one.destination) return std::nullopt;
    std::optional<PairSecond> g;
    if (second->primitive == prim_add) g = previous_first ? PairSecond::PlusB : PairSecond::BPlus;
    if (second->primitive == prim_sub) g = previous_first ? PairSecond::MinusB : PairSecond::BMinus;
    if (second->primitive == prim_mul) g = previous_first ? PairSecond::TimesB : PairSecond::BTimes;
    if (!g) return std::nullopt;
    step.operation = pair_operation(*f, *g);
    return step;
}

// The square of two cells, then its change of sign, as one step: -(A op B)^2.
std::optional<PreparedStep> negated(const PreparedStep& pair, const PreparedStep& next) {
    if (pair.operation < CELLS_PAIR || pair.operation >= PAIRS_END) return std::nullopt;
    if ((pair.operation - CELLS_PAIR) % CELLS_SECONDS != static_cast<int>(CellsSecond::Squared)) return std::nullopt;
    if (next.operation != operation(prim_negate, Operands::PreviousFirst) || next.destination != pair.destination)
        return std::nullopt;
    PreparedStep step = pair;
    step.operation = static_cast<std::uint8_t>(pair.operation - static_cast<int>(CellsSecond::Squared) +
                                               static_cast<int>(CellsSecond::NegatedSquare));
    return step;
}

// Joins pairs from the start on: a step joined with the one before is not
// joined again, except for the change of sign after a square of two cells.
void join_pairs(PreparedCode& code) {
    const int count = std::min<int>(code.count, MAX_CODE_ENTRIES);
    int kept = 0;
    for (int k = 0; k < count; ++k) {
        if (k + 1 < count) {
            if (const std::optional<PreparedStep> pair = joined(code.steps[k], code.steps[k + 1])) {
                code.steps[kept++] = *pair;
                ++k;
                if (k + 1 < count) {
                    if (const std::optional<PreparedStep> three = negated(*pair, code.steps[k + 1])) {
                        code.steps[kept - 1] = *three;
                        ++k;
                    }
                }
                continue;
            }
        }
        code.steps[kept++] = code.steps[k];
    }
    code.count = static_cast<std::uint8_t>(kept);
}

// The operations the runs written out step by step dispatch on: each step's
// own, except for the plain steps a op b whose a is the value two steps
// before, which the step in between did not overwrite, and whose b is the
// previous value (see "The value of the step two before").
void choose_written_out_operations(PreparedCode& code) {
    const int count = std::min<int>(code.count, MAX_CODE_ENTRIES);
    for (int k = 0; k < count; ++k) {
        PreparedStep& step = code.steps[k];
        step.written_out = step.operation;
        if (k < 2 || code.steps[k - 1].destination == code.steps[k - 2].destination) continue;
        const std::optional<PlainStep> plain = plain_step(step);
        if (plain && plain->primitive < EARLIER_PRIMITIVES && plain->operands == Operands::PreviousSecond &&
            step.first == code.steps[k - 2].destination)
            step.written_out = earlier_operation(plain->primitive);
    }
}

// Makes the prepared code of one slot. Constant values are followed through
// the temporaries as the code runs; an entry all of whose operands are known
// is worked out now and its destination remembered as that value; a value
// read by a step that is kept goes into one of the slot's folded cells.
// The code is made in place, in the record's prepared code, which starts empty.
class Preparation {
public:
    Preparation(FormulaEngineState& engine, int slot)
        : engine_(engine), record_(engine.slot(slot)), code_(engine.slot(slot).prepared),
          first_folded_(FIRST_FOLDED_CELL + slot * FOLDED_CELLS_PER_SLOT),
          built_ins_as_given_(built_ins_as_given(engine.cells.data())) {}

    // False when something does not fit; the code entries then run as they are.
    bool run() {
        int previous = -1;  // the place the last step writes
        const int count = std::min<int>(record_.code_count, MAX_CODE_ENTRIES);
        for (int i = 0; i < count; ++i) {
            const CodeEntry& entry = record_.code[i];
            if (entry.primitive >= PRIMITIVE_COUNT || entry.destination.kind() != CellKind::Temporary)
                return false;
            const bool one_operand = primitive_info(entry.primitive).operands == 1;
            const Known a = known(entry.operand1);
            const Known b = one_operand ? Known{0.0, false} : known(entry.operand2);
            std::optional<double>& destination = folded_[entry.destination.index()];
            if (entry.primitive != prim_gamma && a.value && b.value) {
                EvaluatorState no_gamma;  // not run here
                const double value = primitive_value(entry.primitive, *a.value, *b.value, no_gamma);
                if (std::isfinite(value)) {
                    destination = value;
                    if (a.from_built_in || b.from_built_in) code_.uses_built_ins = true;
                    continue;
                }
            }
            const std::optional<std::uint16_t> first = place(entry.operand1);
            const std::optional<std::uint16_t> second =
                one_operand ? std::optional<std::uint16_t>(entry.operand2.address())
                            : place(entry.operand2);
            if (!first || !second) return false;
            destination.reset();
            PreparedStep& step = code_.steps[code_.count++];
            step.first = *first;
            step.second = *second;
            step.destination = entry.destination.address();
            Operands operands = Operands::Cells;
            if (*first == previous) operands = Operands::PreviousFirst;
            else if (!one_operand && *second == previous) operands = Operands::PreviousSecond;
            step.operation = operation(entry.primitive, operands);
            if (entry.primitive == prim_pow && b.value && operands != Operands::PreviousSecond) {
                // The same arithmetic as power() does for this exponent.
                if (*b.value == 2.0) {
                    step.operation = operation(SQUARE, operands);
                } else if (const std::optional<int> n = small_whole_exponent(*b.value)) {
                    step.operation = operation(WHOLE_POWER, operands);
                    step.second = static_cast<std::uint16_t>(static_cast<std::int16_t>(*n));
                }
                if (b.from_built_in) code_.uses_built_ins = true;
            }
            previous = step.destination;
        }
        const std::optional<std::uint16_t> result = place(record_.result);
        if (!result || (code_.count > 0 && *result != previous)) return false;
        code_.result = *result;
        join_pairs(code_);
        choose_written_out_operations(code_);
        code_.ready = true;
        return true;
    }

private:
    struct Known {
        std::optional<double> value;  // known now
        bool from_built_in = false;   // "P" or "E"
    };

    Known known(Cell cell) const {
        switch (cell.kind()) {
        case CellKind::Constant: return {engine_.value(cell), false};
        case CellKind::Variable:
            if (cell.index() < BUILT_IN_VARIABLES && built_ins_as_given_)
                return {engine_.value(cell), true};
            return {};
        case CellKind::Temporary: break;
        }
        return {folded_[cell.index()], false};  // a value from "P" has marked the code already
    }

    // Where a kept step reads an operand: its own cell, or, for a temporary
    // that holds a folded value, a folded cell of the slot with that value.
    std::optional<std::uint16_t> place(Cell cell) {
        if (cell.kind() != CellKind::Temporary || !folded_[cell.index()]) return cell.address();
        const double value = *folded_[cell.index()];
        for (int k = 0; k < folded_count_; ++k)
            if (std::memcmp(&engine_.cells[first_folded_ + k], &value, sizeof value) == 0)  // 0 and -0 apart
                return static_cast<std::uint16_t>(first_folded_ + k);
        if (folded_count_ == FOLDED_CELLS_PER_SLOT) return std::nullopt;
        engine_.cells[first_folded_ + folded_count_] = value;
        return static_cast<std::uint16_t>(first_folded_ + folded_count_++);
    }

    FormulaEngineState& engine_;
    const FormulaRecord& record_;
    PreparedCode& code_;
    const int first_folded_;
    const bool built_ins_as_given_;
    std::array<std::optional<double>, TEMPORARY_CELLS> folded_{};  // by temporary
    int folded_count_ = 0;
};

// The general way, which looks at everything each time: the value, or
// NO_VALUE, with the status set. The prepared code gives the same values and
// the same failures as the code entries; these run when it could not be
// made, or when it holds values worked out from a "P" or "E" that has changed.
//
// On a line of its own (64 bytes), so that where its loop lies does not move
// with whatever else this file holds or is linked before it: the powers'
// polynomial, which runs this loop, took from 28 to 36 ns by that place alone.
[[gnu::aligned(64)]] double evaluate_record(FormulaEngineState& engine, EvaluatorState& evaluator,
                                            const FormulaRecord& record) {
    const PreparedCode& code = record.prepared;
    double* const cells = engine.cells.data();
    double value = 0.0;
    bool good = false;
    if (!record.compiled) [[unlikely]] {
        good = false;
    } else if (runs_prepared_code(code, cells)) [[likely]] {
        good = run_prepared(code, cells, evaluator, value);
    } else {
        good = run_code(record, cells, evaluator);
        value = cells[record.result.address()];
    }
    if (good) [[likely]] {
        engine.engine_status = EngineStatus::Ok;
        return value;
    }
    engine.engine_status = EngineStatus::EvaluationFailed;
    return NO_VALUE;
}

inline Evaluation evaluate(FormulaEngineState& engine, EvaluatorState& evaluator, int slot) {
    const double value = evaluate_record(engine, evaluator, engine.slot(slot));
    return {value, engine.engine_status != EngineStatus::Ok};
}

// --- Runs made for the code's shape ------------------------------------------
//
// Most formulas that tools evaluate one argument at a time are short: one
// prepared step (x^2 + c, cos t, x - y, a Horner step), or a few (sin x / x,
// a density, a nested root). prepare_code chooses for each slot a function
// made for its shape (PreparedCode::run), and an evaluation is one indirect
// call to it: nothing is looked at again that preparing settled, and the
// value and the failure come back in registers.
//   - one step: a function for that step's operation, with no dispatch inside;
//   - 2 .. LONGEST_SHORT steps: the steps written out one after the other,
//     each with a dispatch of its own (no loop, and each dispatch meets the
//     same step at every evaluation, so the processor predicts it);
//   - anything else, and any code that holds values worked out from "P" or
//     "E": evaluate, which looks at everything each time.
// Each does exactly what run_prepared does with those steps.

using ShapedRun = evaluator_runs::Run;

// The argument a caller has just stored into its cell, passed on with it
// (see StepInput), or none.
struct Argument {
    const double* cell = nullptr;
    double value = 0.0;
};

constexpr ShapedRun in_general = evaluator_runs::general;

[[gnu::cold]] [[gnu::noinline]] double failed_at(FormulaEngineState& engine, const PreparedStep& step,
                                                 double previous) {
    keep_first_of_pair(step, engine.cells.data(), previous);
    engine.engine_status = EngineStatus::EvaluationFailed;
    return NO_VALUE;
}

// Step k of a run failed. The value of the step before is read back from
// its cell, where it was stored, so that a run need not keep it past the
// step's own call of a primitive (sine, exponential) only for this.
[[gnu::cold]] [[gnu::noinline]] double failed_at_step(FormulaEngineState& engine, const PreparedStep* steps, int k) {
    const double previous = k == 0 ? 0.0 : engine.cells[steps[k - 1].destination];
    return failed_at(engine, steps[k], previous);
}

// `passed`: the argument is passed on; otherwise every operand is read from its cell.
template <bool passed>
[[gnu::always_inline]] inline StepInput step_input(const PreparedStep& step, const double* cells, double previous,
                                                   EvaluatorState& evaluator, Argument argument,
                                                   double earlier = 0.0) {
    if constexpr (passed) return {step, cells, previous, evaluator, argument.cell, argument.value, earlier};
    else return {step, cells, previous, evaluator, nullptr, 0.0, earlier};
}

template <std::uint8_t op, bool passed>
double run_one_step(FormulaEngineState& engine, EvaluatorState& evaluator, const FormulaRecord& record,
                    const double* argument_cell, double argument) {
    const PreparedStep& step = record.prepared.steps[0];
    double* const cells = engine.cells.data();
    PreparedStep known = step;
    known.operation = op;  // so that the dispatch folds away
    const double value =
        run_prepared_step(step_input<passed>(known, cells, 0.0, evaluator, {argument_cell, argument}));
    if (not_finite(value)) [[unlikely]] {
        // As failed_at, written out for the one operation, so that a run of
        // plain arithmetic calls nothing (the browser's compiler then leaves
        // out its test of the stack at every call).
        if constexpr (op >= PAIR && op < PAIRS_END) {
            const double first = first_of_pair_at<op>(step, cells);
            if (!not_finite(first)) cells[step.destination] = first;
        }
        engine.engine_status = EngineStatus::EvaluationFailed;
        return NO_VALUE;
    }
    cells[step.destination] = value;
    evaluator_runs::set_status_ok(engine);
    return value;
}

#if defined(WORKBENCH_MADE_RUNS)
// The page makes runs of its own for code of three steps or more
// (made_runs.h), and leaves out the runs written out for three to eight,
// most of the evaluator's code: 8 KB of what a first visit downloads.
constexpr int LONGEST_SHORT = 2;
#else
constexpr int LONGEST_SHORT = 8;
#endif
constexpr int PASSED_STEPS = 3;

// `previous` and `earlier`: the values of steps k - 1 and k - 2.
template <int k, int count, bool passed>
[[gnu::always_inline]] inline double run_steps_from(FormulaEngineState& engine, EvaluatorState& evaluator,
                                                    const PreparedStep* steps, double previous, double earlier,
                                                    Argument argument) {
    if constexpr (k == count) {
        evaluator_runs::set_status_ok(engine);
        return previous;  // the last step writes the result (checked by prepare_code)
    } else {
        const PreparedStep& step = steps[k];
        double* const cells = engine.cells.data();
        // Only the first few steps take the argument as it is: one of them
        // starts the chain that the caller waits for, while by the later
        // steps the store has long been done, and their own tests for its
        // cell would cost more than they save (measured on the nested root).
        const double value = run_prepared_step<true>(
            step_input<passed && k < PASSED_STEPS>(step, cells, previous, evaluator, argument, earlier));
        if (not_finite(value)) [[unlikely]]
            return failed_at_step(engine, steps, k);
        cells[step.destination] = value;
        return run_steps_from<k + 1, count, passed>(engine, evaluator, steps, value, previous, argument);
    }
}

template <int count, bool passed>
[[gnu::noinline]] double run_short(FormulaEngineState& engine, EvaluatorState& evaluator, const FormulaRecord& record,
                                   const double* argument_cell, double argument) {
    return run_steps_from<0, count, passed>(engine, evaluator, record.prepared.steps.data(), 0.0, 0.0,
                                            {argument_cell, argument});
}

// The table of runs: the general one, one per operation (none for the
// gamma function, whose cache the general loop keeps, nor for what is no
// operation), then one per short count. One table with the argument passed
// on, one without. (Code that holds values worked out from "P" or "E" runs
// so only while they have their built-in values, which the caller checks:
// evaluator_runs::run.)
constexpr int ONE_STEP_RUNS = 1;
constexpr int SHORT_RUNS = ONE_STEP_RUNS + PAIRS_END;  // counts 2 .. LONGEST_SHORT from here
constexpr int USED_RUNS = SHORT_RUNS + LONGEST_SHORT - 1;

constexpr bool runs_alone(std::size_t code) {
    return code < PAIRS_END && code != operation(prim_gamma, Operands::Cells) &&
           code != operation(prim_gamma, Operands::PreviousFirst) &&
           code != operation(prim_gamma, Operands::PreviousSecond);
}

template <bool passed, std::size_t... op, std::size_t... count>
constexpr std::array<ShapedRun, USED_RUNS> shaped_runs(std::index_sequence<op...>, std::index_sequence<count...>) {
    return {in_general, (runs_alone(op) ? &run_one_step<static_cast<std::uint8_t>(op), passed> : in_general)...,
            &run_short<static_cast<int>(count) + 2, passed>...};
}
template <bool passed>
constexpr std::array<ShapedRun, USED_RUNS> SHAPED_RUNS =
    shaped_runs<passed>(std::make_index_sequence<PAIRS_END>{}, std::make_index_sequence<LONGEST_SHORT - 1>{});

// The run for a slot's prepared code, as an index of SHAPED_RUNS.
int shaped_run(const PreparedCode& code) {
    if (!code.ready || code.count == 0) return 0;
    if (code.count == 1 && runs_alone(code.steps[0].operation))
        return ONE_STEP_RUNS + code.steps[0].operation;
    if (code.count >= 2 && code.count <= LONGEST_SHORT)
        return SHORT_RUNS + code.count - 2;
    return 0;
}

// The formula's one step, where it is plain arithmetic that the caller
// works out in place (InlineStep). The first step reads no previous value,
// so its operands are cells.
InlineStep inline_step_of(const PreparedCode& code) {
    if (!code.ready || code.uses_built_ins || code.count != 1) return InlineStep::None;
    using enum PairSecond;
    switch (code.steps[0].operation) {
    case operation(prim_add, Operands::Cells): return InlineStep::Sum;
    case operation(prim_sub, Operands::Cells): return InlineStep::Difference;
    case operation(prim_mul, Operands::Cells): return InlineStep::Product;
    case operation(SQUARE, Operands::Cells): return InlineStep::Square;
    case pair_operation(PairFirst::ASquared, PlusB):
    case pair_operation(PairFirst::ASquared, BPlus): return InlineStep::SquarePlus;
    case pair_operation(PairFirst::ASquared, MinusB): return InlineStep::SquareMinus;
    case pair_operation(PairFirst::ASquared, BMinus): return InlineStep::MinusSquare;
    case pair_operation(PairFirst::ASquared, TimesB):
    case pair_operation(PairFirst::ASquared, BTimes): return InlineStep::SquareTimes;
    default: return InlineStep::None;
    }
}

// --- Many arguments at once ---------------------------------------------------
//
// A tool that evaluates one formula at many arguments known in advance (a
// graph's pixel columns, a scan's grid) runs each prepared step over a block
// of arguments: the step is chosen once per block, and the loops over plain
// arithmetic vectorise. Each element goes through the same operations in the
// same order as in run_prepared, so the values are the same to the last bit;
// a failure is only noted per element, and the steps after it work on its
// NaN or infinity harmlessly (no exception is trapped).

// Long enough that a step's dispatch is paid for many times over, short
// enough that a formula's lanes stay in the first-level cache.
constexpr int BLOCK = 128;

// One prepared step over lanes: arrays of BLOCK values, one per cell that
// the step reads or writes.
struct LaneStep {
    std::uint8_t operation = 0;  // as in PreparedStep
    std::int16_t exponent = 0;   // WHOLE_POWER's
    std::uint16_t a = 0;         // lanes
    std::uint16_t b = 0;
    std::uint16_t previous = 0;  // a pair's: the lane of the step before
    std::uint16_t destination = 0;
};

class LanePlan {
public:
    // Empty (not ready) when the code must run one argument at a time.
    LanePlan(const FormulaEngineState& engine, int slot, std::ptrdiff_t variable_place) {
        const FormulaRecord& record = engine.slot(slot);
        const PreparedCode& code = record.prepared;
        const double* cells = engine.cells.data();
        if (!record.compiled || !runs_prepared_code(code, cells)) return;
        if (variable_place < 0 || variable_place >= ENGINE_CELL_COUNT) return;
        // Stepping "P" or "E" may make the prepared code wrong halfway through.
        if (code.uses_built_ins && variable_place < BUILT_IN_VARIABLES) return;
        const int count = std::min<int>(code.count, MAX_CODE_ENTRIES);
        lane_of_.fill(NO_LANE);
        written_later_.fill(false);
        for (int k = 0; k < count; ++k) {
            const PreparedStep& step = code.steps[k];
            if (step.operation == operation(prim_gamma, Operands::Cells) ||
                step.operation == operation(prim_gamma, Operands::PreviousFirst))
                return;  // the gamma cache keeps to the order of single evaluations
            if (step.operation >= PAIRS_END) return;  // not an operation
            if (step.destination >= ENGINE_CELL_COUNT || step.destination == variable_place) return;
            written_later_[step.destination] = true;
        }
        lane_of_[variable_place] = new_lane();  // lane 0 is the argument's
        std::optional<std::uint16_t> previous;  // the lane the step before wrote
        for (int k = 0; k < count; ++k) {
            // A step makes at most four lanes (0, two operands, its value); the
            // bound holds them all, checked here all the same.
            if (lane_count_ + 4 > MOST_LANES) return;
            const PreparedStep& step = code.steps[k];
            LaneStep& lane_step = steps_[step_count_++];
            lane_step = {.operation = step.operation};
            const bool pair = step.operation >= PAIR;
            const bool one_operand =
                !pair && (step.operation >= SQUARE ||
                          primitive_info(static_cast<Primitive>(step.operation / OPERAND_FORMS)).operands == 1);
            const std::optional<std::uint16_t> a = lane_for(step.first, cells);
            const std::optional<std::uint16_t> b = one_operand ? a : lane_for(step.second, cells);
            if (!a || !b) return;
            lane_step.a = *a;
            lane_step.b = *b;
            if (pair) {
                if (!previous) {  // run_prepared starts from 0 (and a pair that reads it cannot come first)
                    const std::int16_t zero = new_lane();
                    set_constant(zero, 0.0);
                    previous = static_cast<std::uint16_t>(zero);
                }
                lane_step.previous = *previous;
            }
            if (step.operation >= WHOLE_POWER && !pair) lane_step.exponent = whole_exponent_of(step);
            // Every step writes a lane of its own, never one it reads (as x := x * c
            // would): the compiler vectorises a loop only where it finds that its
            // arrays do not overlap.
            lane_of_[step.destination] = new_lane();
            lane_step.destination = static_cast<std::uint16_t>(lane_of_[step.destination]);
            previous = lane_step.destination;
        }
        if (lane_count_ + 1 > MOST_LANES) return;
        const std::optional<std::uint16_t> result = lane_for(code.result, cells);
        if (!result) return;
        result_ = *result;
        ready_ = true;
    }

    bool ready() const { return ready_; }

    // results and failed for m <= BLOCK arguments. Whole blocks are worked
    // on: the lanes past m repeat the last argument, so that they hold
    // ordinary values, and are not looked at.
    void run(const double* arguments, double* results, unsigned char* failed, int m,
             EvaluatorState& evaluator) {
        if (lanes_.empty()) {
            lanes_.resize(static_cast<std::size_t>(lane_count_) * BLOCK);
            for (int lane = 1; lane < lane_count_; ++lane)
                if (constant_[lane]) std::fill_n(lane_data(lane), BLOCK, constant_value_[lane]);
        }
        double* argument = lane_data(0);
        std::copy_n(arguments, m, argument);
        std::fill(argument + m, argument + BLOCK, arguments[m - 1]);
        // Each element's sum of v - v over its steps' values v: 0 while all
        // are finite, NaN from the first that is not on.
        std::fill(failures_.begin(), failures_.end(), 0.0);
        for (int k = 0; k < step_count_; ++k) run_lane_step(steps_[k], evaluator);
        const double* value = lane_data(result_);
        std::copy_n(value, m, results);
        // Failures are rare: one look at the whole block (the bits of +0 are
        // all 0), and element by element only where one failed.
        std::uint64_t any = 0;
        for (int i = 0; i < m; ++i) any |= bits_of(failures_[i]);
        if (any == 0) {
            std::fill_n(failed, m, 0);
            return;
        }
        for (int i = 0; i < m; ++i) {
            const bool bad = failures_[i] != 0.0;  // NaN is unequal to everything
            failed[i] = bad;
            if (bad) results[i] = NO_VALUE;
        }
    }

private:
    static constexpr std::int16_t NO_LANE = -1;

    // By memcpy, which every standard library has (the browser's lacks
    // std::bit_cast), and which compiles to a plain load.
    static std::uint64_t bits_of(double x) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &x, sizeof bits);
        return bits;
    }
    // The argument, the previous value's 0, each cell a step reads, each it writes,
    // and the result's when no step writes it.
    static constexpr int MOST_LANES = 3 + 3 * MAX_CODE_ENTRIES;

    std::int16_t new_lane() {
        constant_[lane_count_] = false;
        return static_cast<std::int16_t>(lane_count_++);
    }
    void set_constant(int lane, double value) {
        constant_[lane] = true;
        constant_value_[lane] = value;
    }
    double* lane_data(int lane) { return lanes_.data() + static_cast<std::size_t>(lane) * BLOCK; }

    // The lane a step reads a cell from: the lane of a cell written before,
    // or a lane of the cell's unchanging value. A temporary that is written
    // only later would be read from the evaluation before: not done here.
    std::optional<std::uint16_t> lane_for(std::uint16_t place, const double* cells) {
        if (place >= ENGINE_CELL_COUNT) return std::nullopt;
        if (lane_of_[place] != NO_LANE) return static_cast<std::uint16_t>(lane_of_[place]);
        if (written_later_[place]) return std::nullopt;
        lane_of_[place] = new_lane();
        set_constant(lane_of_[place], cells[place]);
        return static_cast<std::uint16_t>(lane_of_[place]);
    }

    // destination[i] := value(i) over the block, and its failure noted.
    template <class Value>
    [[gnu::always_inline]] void over_block(const LaneStep& step, Value value) {
        double* d = lane_data(step.destination);
        double* bad = failures_.data();
        for (int i = 0; i < BLOCK; ++i) {
            const double v = value(i);
            d[i] = v;
            bad[i] += v - v;
        }
    }

    template <Primitive primitive>
    void run_lanes(const LaneStep& step, EvaluatorState& evaluator) {
        const double* a = lane_data(step.a);
        const double* b = lane_data(step.b);
        over_block(step, [&](int i) { return primitive_value(primitive, a[i], b[i], evaluator); });
    }

    template <PairFirst first, PairSecond second>
    void run_pair_lanes(const LaneStep& step) {
        const double* p = lane_data(step.previous);
        const double* a = lane_data(step.a);
        const double* b = lane_data(step.b);
        over_block(step, [&](int i) { return pair_second<second>(pair_first<first>(p[i], a[i]), b[i]); });
    }

    template <CellsFirst first, CellsSecond second>
    void run_cells_pair_lanes(const LaneStep& step) {
        const double* a = lane_data(step.a);
        const double* b = lane_data(step.b);
        over_block(step, [&](int i) { return cells_second<second>(cells_first<first>(a[i], b[i])); });
    }

    void run_lane_step(const LaneStep& step, EvaluatorState& evaluator) {
        if (step.operation >= PAIR) {
            switch (step.operation) {
#define WORKBENCH_PAIR_CASE(F, S)                                                                  \
    case pair_operation(PairFirst::F, PairSecond::S): return run_pair_lanes<PairFirst::F, PairSecond::S>(step);
                WORKBENCH_PAIRS(WORKBENCH_PAIR_CASE)
#undef WORKBENCH_PAIR_CASE
#define WORKBENCH_CELLS_PAIR_CASE(F, S)                                                            \
    case cells_pair_operation(CellsFirst::F, CellsSecond::S):                                      \
        return run_cells_pair_lanes<CellsFirst::F, CellsSecond::S>(step);
                WORKBENCH_CELLS_PAIRS(WORKBENCH_CELLS_PAIR_CASE)
#undef WORKBENCH_CELLS_PAIR_CASE
            default: break;  // refused by the constructor
            }
            return over_block(step, [](int) { return FAILED; });
        }
        if (step.operation >= SQUARE) {
            const double* a = lane_data(step.a);
            if (step.operation < WHOLE_POWER) return over_block(step, [&](int i) { return a[i] * a[i]; });
            const int n = step.exponent;
            return over_block(step, [&](int i) { return signed_whole_power(a[i], n); });
        }
        switch (static_cast<Primitive>(step.operation / OPERAND_FORMS)) {
        case prim_add: return run_lanes<prim_add>(step, evaluator);
        case prim_sub: return run_lanes<prim_sub>(step, evaluator);
        case prim_mul: return run_lanes<prim_mul>(step, evaluator);
        case prim_div: return run_lanes<prim_div>(step, evaluator);
        case prim_negate: return run_lanes<prim_negate>(step, evaluator);
        case prim_abs: return run_lanes<prim_abs>(step, evaluator);
        case prim_pow: return run_lanes<prim_pow>(step, evaluator);
        case prim_sqrt: return run_lanes<prim_sqrt>(step, evaluator);
        case prim_exp: return run_lanes<prim_exp>(step, evaluator);
        case prim_ln: return run_lanes<prim_ln>(step, evaluator);
        case prim_log_base: return run_lanes<prim_log_base>(step, evaluator);
        case prim_odd_root: return run_lanes<prim_odd_root>(step, evaluator);
        case prim_sin: return run_lanes<prim_sin>(step, evaluator);
        case prim_cos: return run_lanes<prim_cos>(step, evaluator);
        case prim_tan: return run_lanes<prim_tan>(step, evaluator);
        case prim_ctg: return run_lanes<prim_ctg>(step, evaluator);
        case prim_asin: return run_lanes<prim_asin>(step, evaluator);
        case prim_acos: return run_lanes<prim_acos>(step, evaluator);
        case prim_atan: return run_lanes<prim_atan>(step, evaluator);
        case prim_arcctg: return run_lanes<prim_arcctg>(step, evaluator);
        case prim_gamma: break;  // refused by the constructor
        }
        over_block(step, [](int) { return FAILED; });
    }

    bool ready_ = false;
    int lane_count_ = 0;
    int step_count_ = 0;
    std::uint16_t result_ = 0;
    std::array<std::int16_t, ENGINE_CELL_COUNT> lane_of_{};
    std::array<bool, ENGINE_CELL_COUNT> written_later_{};
    // By lane, set as lanes are made (so not cleared here): a lane's unchanging value, if it has one.
    std::array<bool, MOST_LANES> constant_;
    std::array<double, MOST_LANES> constant_value_;
    std::array<LaneStep, MAX_CODE_ENTRIES> steps_;
    std::array<double, BLOCK> failures_{};
    std::vector<double> lanes_;
};

int evaluate_all(FormulaEngineState& engine, EvaluatorState& evaluator, int slot, double& variable,
                 const double* arguments, double* results, unsigned char* failed, int n) {
    if (n <= 0) return 0;
    const std::ptrdiff_t place = &variable - engine.cells.data();
    LanePlan plan(engine, slot, place);
    int failures = 0;
    if (plan.ready()) {
        for (int first = 0; first < n; first += BLOCK) {
            const int m = std::min(BLOCK, n - first);
            plan.run(arguments + first, results + first, failed + first, m, evaluator);
            for (int i = 0; i < m; ++i) failures += failed[first + i];
        }
        // The cells, the status and the variable as one evaluation after
        // another would leave them: a failed evaluation leaves the
        // temporaries past its failure as the evaluation before left them,
        // so the single evaluations from the last good one on are run again.
        int from = n - 1;
        while (from > 0 && failed[from]) --from;
        for (int i = from; i < n; ++i) {
            variable = arguments[i];
            evaluate(engine, evaluator, slot);
        }
        return failures;
    }
    for (int i = 0; i < n; ++i) {
        variable = arguments[i];
        const Evaluation evaluation = evaluate(engine, evaluator, slot);
        results[i] = evaluation.value;
        failed[i] = static_cast<unsigned char>(evaluation.failed);
        failures += failed[i];
    }
    return failures;
}

}  // namespace

// Copied, not value-initialized: the steps' members have initializers, so
// value-initializing sets them one by one, where a copy is one block.
constexpr PreparedCode NO_PREPARED_CODE{};

void prepare_code(FormulaEngineState& engine, int slot) {
    PreparedCode& prepared = engine.slot(slot).prepared;
    prepared = NO_PREPARED_CODE;
    if (!Preparation(engine, slot).run()) prepared = NO_PREPARED_CODE;
    const int run = shaped_run(prepared);
    prepared.run = SHAPED_RUNS<false>[run];
    prepared.run_passed = SHAPED_RUNS<true>[run];
    prepared.inline_step = inline_step_of(prepared);
    // Where the front end makes code of its own for these steps (the page),
    // that runs them, the argument read from its cell; a step that the
    // caller works out in place needs none.
    if (prepared.inline_step == InlineStep::None)
        if (const evaluator_runs::Run made = made_run(prepared)) prepared.run = prepared.run_passed = made;
}

double evaluator_runs::general(FormulaEngineState& engine, EvaluatorState& evaluator, const FormulaRecord& record,
                               const double*, double) {
    return evaluate_record(engine, evaluator, record);
}

int evaluate_many_code(FormulaEngineState& engine, EvaluatorState& evaluator, int slot,
                       double& variable, const double* arguments, double* results,
                       unsigned char* failed, int n) {
    return evaluate_all(engine, evaluator, slot, variable, arguments, results, failed, n);
}

int evaluate_many(EngineContext& workbench, int slot, double& variable, const double* arguments,
                  double* results, unsigned char* failed, int n) {
    return evaluate_all(workbench.engine, workbench.evaluator, slot, variable, arguments, results,
                        failed, n);
}

double& round_to_precision(EngineContext& workbench, double& x) {
    return round_to_multiple(workbench.shared.precision, x);
}

double& round_to_multiple(double step, double& x) {
    x = std::floor(x / step + 0.5) * step;
    return x;
}

bool formula_has_trig(const EngineContext& workbench, int slot) {
    const FormulaRecord& record = workbench.engine.slot(slot);
    for (int k = std::min<int>(record.code_count, MAX_CODE_ENTRIES) - 1; k >= 0; --k)
        if (is_trigonometric(record.code[k].primitive)) return true;
    return false;
}

// --- The prepared code spelled out for a code generator -----------------------

namespace {

// The primitives a made run calls, as the evaluator computes them.
template <Primitive primitive>
double call_one(double a) {
    EvaluatorState no_gamma;  // the gamma function is never called
    return primitive_value(primitive, a, 0.0, no_gamma);
}
template <Primitive primitive>
double call_two(double a, double b) {
    EvaluatorState no_gamma;
    return primitive_value(primitive, a, b, no_gamma);
}

std::uintptr_t function_number(double (*function)(double)) { return reinterpret_cast<std::uintptr_t>(function); }
std::uintptr_t function_number(double (*function)(double, double)) {
    return reinterpret_cast<std::uintptr_t>(function);
}

PlanOperand from_cell(std::uint16_t place) { return {OperandSource::Cell, place}; }
constexpr PlanOperand PREVIOUS{OperandSource::Previous, 0};
constexpr PlanOperand INNER{OperandSource::Inner, 0};

PlanCalculation arithmetic(PlanOperation operation, PlanOperand a, PlanOperand b = {}) {
    PlanCalculation calculation;
    calculation.operation = operation;
    calculation.a = a;
    calculation.b = b;
    return calculation;
}

// A plain step's calculation; nothing for the gamma function.
std::optional<PlanCalculation> plain_calculation(Primitive primitive, PlanOperand a, PlanOperand b) {
    using enum PlanOperation;
    const auto one = [&](double (*function)(double), PlanOperation operation = CallOne) {
        PlanCalculation calculation = arithmetic(operation, a);
        calculation.function = function_number(function);
        return calculation;
    };
    const auto two = [&](double (*function)(double, double)) {
        PlanCalculation calculation = arithmetic(CallTwo, a, b);
        calculation.function = function_number(function);
        return calculation;
    };
    switch (primitive) {
    case prim_add: return arithmetic(Add, a, b);
    case prim_sub: return arithmetic(Subtract, a, b);
    case prim_mul: return arithmetic(Multiply, a, b);
    case prim_div: return arithmetic(Divide, a, b);
    case prim_negate: return arithmetic(Negate, a);
    case prim_abs: return arithmetic(Absolute, a);
    case prim_sqrt: return arithmetic(Root, a);
    case prim_pow: return two(call_two<prim_pow>);
    case prim_exp: return one(call_one<prim_exp>);
    case prim_ln: return one(call_one<prim_ln>);
    case prim_log_base: return two(call_two<prim_log_base>);
    case prim_odd_root: return two(call_two<prim_odd_root>);
    case prim_sin: return one(call_one<prim_sin>, Sine);
    case prim_cos: return one(call_one<prim_cos>, Cosine);
    case prim_tan: return one(call_one<prim_tan>);
    case prim_ctg: return one(call_one<prim_ctg>);
    case prim_asin: return one(call_one<prim_asin>);
    case prim_acos: return one(call_one<prim_acos>);
    case prim_atan: return one(call_one<prim_atan>);
    case prim_arcctg: return one(call_one<prim_arcctg>);
    case prim_gamma: break;
    }
    return std::nullopt;
}

// Each enumerator written out, and nothing for one not known here, so that
// an operation added to the evaluator makes no made run until it is spelled
// out as well.
std::optional<PlanCalculation> pair_first_calculation(PairFirst first, PlanOperand a) {
    using enum PlanOperation;
    switch (first) {
    case PairFirst::PreviousTimesA: return arithmetic(Multiply, PREVIOUS, a);
    case PairFirst::ATimesPrevious: return arithmetic(Multiply, a, PREVIOUS);
    case PairFirst::PreviousPlusA: return arithmetic(Add, PREVIOUS, a);
    case PairFirst::APlusPrevious: return arithmetic(Add, a, PREVIOUS);
    case PairFirst::PreviousMinusA: return arithmetic(Subtract, PREVIOUS, a);
    case PairFirst::AMinusPrevious: return arithmetic(Subtract, a, PREVIOUS);
    case PairFirst::ASquared: return arithmetic(Square, a);
    case PairFirst::PreviousSquared: return arithmetic(Square, PREVIOUS);
    }
    return std::nullopt;
}

std::optional<PlanCalculation> pair_second_calculation(PairSecond second, PlanOperand b) {
    using enum PlanOperation;
    switch (second) {
    case PairSecond::PlusB: return arithmetic(Add, INNER, b);
    case PairSecond::BPlus: return arithmetic(Add, b, INNER);
    case PairSecond::MinusB: return arithmetic(Subtract, INNER, b);
    case PairSecond::BMinus: return arithmetic(Subtract, b, INNER);
    case PairSecond::TimesB: return arithmetic(Multiply, INNER, b);
    case PairSecond::BTimes: return arithmetic(Multiply, b, INNER);
    case PairSecond::Root: return arithmetic(Root, INNER);
    }
    return std::nullopt;
}

std::optional<PlanOperation> cells_first_operation(CellsFirst first) {
    switch (first) {
    case CellsFirst::APlusB: return PlanOperation::Add;
    case CellsFirst::AMinusB: return PlanOperation::Subtract;
    case CellsFirst::ATimesB: return PlanOperation::Multiply;
    }
    return std::nullopt;
}

std::optional<PlanOperation> cells_second_operation(CellsSecond second) {
    switch (second) {
    case CellsSecond::Squared: return PlanOperation::Square;
    case CellsSecond::Root: return PlanOperation::Root;
    case CellsSecond::Negated: return PlanOperation::Negate;
    case CellsSecond::NegatedSquare: return PlanOperation::NegatedSquare;
    }
    return std::nullopt;
}

std::optional<PlanStep> plan_step(const PreparedStep& step) {
    using enum PlanOperation;
    PlanStep planned;
    planned.destination = step.destination;
    const PlanOperand a = from_cell(step.first);
    const PlanOperand b = from_cell(step.second);
    const std::uint8_t op = step.operation;
    if (op < SQUARE) {
        const auto operands = static_cast<Operands>(op % OPERAND_FORMS);
        const auto primitive = static_cast<Primitive>(op / OPERAND_FORMS);
        const std::optional<PlanCalculation> calculation =
            plain_calculation(primitive, operands == Operands::PreviousFirst ? PREVIOUS : a,
                              operands == Operands::PreviousSecond ? PREVIOUS : b);
        if (!calculation) return std::nullopt;
        planned.outer = *calculation;
    } else if (op == operation(SQUARE, Operands::Cells) || op == operation(SQUARE, Operands::PreviousFirst)) {
        planned.outer = arithmetic(Square, op == operation(SQUARE, Operands::Cells) ? a : PREVIOUS);
    } else if (op == operation(WHOLE_POWER, Operands::Cells) ||
               op == operation(WHOLE_POWER, Operands::PreviousFirst)) {
        planned.outer = arithmetic(WholePower, op == operation(WHOLE_POWER, Operands::Cells) ? a : PREVIOUS);
        planned.outer.exponent = whole_exponent_of(step);
    } else if (op >= PAIR && op < CELLS_PAIR) {
        const std::optional<PlanCalculation> first =
            pair_first_calculation(static_cast<PairFirst>((op - PAIR) / PAIR_SECONDS), a);
        const std::optional<PlanCalculation> second =
            pair_second_calculation(static_cast<PairSecond>((op - PAIR) % PAIR_SECONDS), b);
        if (!first || !second) return std::nullopt;
        planned.inner = *first;
        planned.outer = *second;
    } else if (op >= CELLS_PAIR && op < PAIRS_END) {
        const std::optional<PlanOperation> first =
            cells_first_operation(static_cast<CellsFirst>((op - CELLS_PAIR) / CELLS_SECONDS));
        const std::optional<PlanOperation> second =
            cells_second_operation(static_cast<CellsSecond>((op - CELLS_PAIR) % CELLS_SECONDS));
        if (!first || !second) return std::nullopt;
        planned.inner = arithmetic(*first, a, b);
        planned.outer = arithmetic(*second, INNER);
    } else {
        return std::nullopt;  // not an operation
    }
    return planned;
}

}  // namespace

std::optional<RunPlan> plan_run(const PreparedCode& code) {
    if (!code.ready || code.count == 0 || code.count > MAX_CODE_ENTRIES) return std::nullopt;
    RunPlan plan;
    for (int k = 0; k < code.count; ++k) {
        const std::optional<PlanStep> step = plan_step(code.steps[k]);
        if (!step) return std::nullopt;
        plan.steps.push_back(*step);
    }
    if (code.steps[code.count - 1].destination != code.result) return std::nullopt;
    return plan;
}

RunLayout run_layout() {
    return {
        .cells = static_cast<std::uint32_t>(offsetof(FormulaEngineState, cells)),
        .status = static_cast<std::uint32_t>(offsetof(FormulaEngineState, engine_status)),
        .general = reinterpret_cast<std::uintptr_t>(&evaluator_runs::general),
    };
}

}  // namespace workbench
