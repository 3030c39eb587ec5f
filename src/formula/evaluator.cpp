#include "formula/evaluator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "formula/engine_context.h"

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

struct StepInput {
    const PreparedStep& step;
    const double* cells;
    double previous;
    EvaluatorState& evaluator;
};

template <Primitive primitive, Operands operands>
[[gnu::always_inline]] inline double run_step(const StepInput& in) {
    const double a = operands == Operands::PreviousFirst ? in.previous : in.cells[in.step.first];
    const double b = operands == Operands::PreviousSecond ? in.previous : in.cells[in.step.second];
    return primitive_value(primitive, a, b, in.evaluator);
}

template <Operands operands>
[[gnu::always_inline]] inline double first_operand(const StepInput& in) {
    return operands == Operands::PreviousFirst ? in.previous : in.cells[in.step.first];
}

inline int whole_exponent_of(const PreparedStep& step) {
    return static_cast<std::int16_t>(step.second);
}

// Every operation is a case of one switch: one indirect jump per step.
[[gnu::always_inline]] inline double run_prepared_step(const StepInput& in) {
    using enum Operands;
    switch (in.step.operation) {
    case operation(prim_add, Cells): return run_step<prim_add, Cells>(in);
    case operation(prim_add, PreviousFirst): return run_step<prim_add, PreviousFirst>(in);
    case operation(prim_add, PreviousSecond): return run_step<prim_add, PreviousSecond>(in);
    case operation(prim_sub, Cells): return run_step<prim_sub, Cells>(in);
    case operation(prim_sub, PreviousFirst): return run_step<prim_sub, PreviousFirst>(in);
    case operation(prim_sub, PreviousSecond): return run_step<prim_sub, PreviousSecond>(in);
    case operation(prim_mul, Cells): return run_step<prim_mul, Cells>(in);
    case operation(prim_mul, PreviousFirst): return run_step<prim_mul, PreviousFirst>(in);
    case operation(prim_mul, PreviousSecond): return run_step<prim_mul, PreviousSecond>(in);
    case operation(prim_div, Cells): return run_step<prim_div, Cells>(in);
    case operation(prim_div, PreviousFirst): return run_step<prim_div, PreviousFirst>(in);
    case operation(prim_div, PreviousSecond): return run_step<prim_div, PreviousSecond>(in);
    case operation(prim_negate, Cells): return run_step<prim_negate, Cells>(in);
    case operation(prim_negate, PreviousFirst): return run_step<prim_negate, PreviousFirst>(in);
    case operation(prim_abs, Cells): return run_step<prim_abs, Cells>(in);
    case operation(prim_abs, PreviousFirst): return run_step<prim_abs, PreviousFirst>(in);
    case operation(prim_pow, Cells): return run_step<prim_pow, Cells>(in);
    case operation(prim_pow, PreviousFirst): return run_step<prim_pow, PreviousFirst>(in);
    case operation(prim_pow, PreviousSecond): return run_step<prim_pow, PreviousSecond>(in);
    case operation(prim_sqrt, Cells): return run_step<prim_sqrt, Cells>(in);
    case operation(prim_sqrt, PreviousFirst): return run_step<prim_sqrt, PreviousFirst>(in);
    case operation(prim_exp, Cells): return run_step<prim_exp, Cells>(in);
    case operation(prim_exp, PreviousFirst): return run_step<prim_exp, PreviousFirst>(in);
    case operation(prim_ln, Cells): return run_step<prim_ln, Cells>(in);
    case operation(prim_ln, PreviousFirst): return run_step<prim_ln, PreviousFirst>(in);
    case operation(prim_log_base, Cells): return run_step<prim_log_base, Cells>(in);
    case operation(prim_log_base, PreviousFirst): return run_step<prim_log_base, PreviousFirst>(in);
    case operation(prim_log_base, PreviousSecond): return run_step<prim_log_base, PreviousSecond>(in);
    case operation(prim_odd_root, Cells): return run_step<prim_odd_root, Cells>(in);
    case operation(prim_odd_root, PreviousFirst): return run_step<prim_odd_root, PreviousFirst>(in);
    case operation(prim_odd_root, PreviousSecond): return run_step<prim_odd_root, PreviousSecond>(in);
    case operation(prim_sin, Cells): return run_step<prim_sin, Cells>(in);
    case operation(prim_sin, PreviousFirst): return run_step<prim_sin, PreviousFirst>(in);
    case operation(prim_cos, Cells): return run_step<prim_cos, Cells>(in);
    case operation(prim_cos, PreviousFirst): return run_step<prim_cos, PreviousFirst>(in);
    case operation(prim_tan, Cells): return run_step<prim_tan, Cells>(in);
    case operation(prim_tan, PreviousFirst): return run_step<prim_tan, PreviousFirst>(in);
    case operation(prim_ctg, Cells): return run_step<prim_ctg, Cells>(in);
    case operation(prim_ctg, PreviousFirst): return run_step<prim_ctg, PreviousFirst>(in);
    case operation(prim_asin, Cells): return run_step<prim_asin, Cells>(in);
    case operation(prim_asin, PreviousFirst): return run_step<prim_asin, PreviousFirst>(in);
    case operation(prim_acos, Cells): return run_step<prim_acos, Cells>(in);
    case operation(prim_acos, PreviousFirst): return run_step<prim_acos, PreviousFirst>(in);
    case operation(prim_atan, Cells): return run_step<prim_atan, Cells>(in);
    case operation(prim_atan, PreviousFirst): return run_step<prim_atan, PreviousFirst>(in);
    case operation(prim_arcctg, Cells): return run_step<prim_arcctg, Cells>(in);
    case operation(prim_arcctg, PreviousFirst): return run_step<prim_arcctg, PreviousFirst>(in);
    case operation(prim_gamma, Cells): return run_step<prim_gamma, Cells>(in);
    case operation(prim_gamma, PreviousFirst): return run_step<prim_gamma, PreviousFirst>(in);
    case operation(SQUARE, Cells): {
        const double a = first_operand<Cells>(in);
        return a * a;
    }
    case operation(SQUARE, PreviousFirst): {
        const double a = first_operand<PreviousFirst>(in);
        return a * a;
    }
    case operation(WHOLE_POWER, Cells):
        return signed_whole_power(first_operand<Cells>(in), whole_exponent_of(in.step));
    case operation(WHOLE_POWER, PreviousFirst):
        return signed_whole_power(first_operand<PreviousFirst>(in), whole_exponent_of(in.step));
    default: break;
    }
    return FAILED;  // not an operation: cannot come from prepare_code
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
        if (!std::isfinite(result)) [[unlikely]]
            return false;
        cells[step->destination] = result;
        previous = result;
    }
    value = previous;  // the last step writes the result (checked by prepare_code)
    return true;
}

// "P" and "E" hold their built-in values unless a tool stepped one of them
// as its argument.
inline bool built_ins_as_given(const double* cells) {
    return cells[variable_cell(VARIABLE_PI).address()] == BUILT_IN_PI &&
           cells[variable_cell(VARIABLE_E).address()] == BUILT_IN_E;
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

// Both entry points run the same inline body, so a tool's call goes
// straight to the loop. The prepared code gives the same values and the
// same failures as the code entries; these run when it could not be made,
// or when it holds values worked out from a "P" or "E" that has changed.
inline int evaluate(FormulaEngineState& engine, EvaluatorState& evaluator, int slot,
                    double& result) {
    const FormulaRecord& record = engine.slot(slot);
    const PreparedCode& code = record.prepared;
    double* const cells = engine.cells.data();
    double value = 0.0;
    bool good = false;
    if (!record.compiled) [[unlikely]] {
        good = false;
    } else if (code.ready && (!code.uses_built_ins || built_ins_as_given(cells))) [[likely]] {
        good = run_prepared(code, cells, evaluator, value);
    } else {
        good = run_code(record, cells, evaluator);
        value = cells[record.result.address()];
    }
    if (good) [[likely]] {
        result = value;
        engine.engine_status = EngineStatus::Ok;
        return 0;
    }
    result = NO_VALUE;
    engine.engine_status = EngineStatus::EvaluationFailed;
    return 1;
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

constexpr int BLOCK = 64;

// One prepared step over lanes: arrays of BLOCK values, one per cell that
// the step reads or writes.
struct LaneStep {
    std::uint8_t operation = 0;  // as in PreparedStep
    std::int16_t exponent = 0;   // WHOLE_POWER's
    std::uint16_t a = 0;         // lanes
    std::uint16_t b = 0;
    std::uint16_t destination = 0;
};

class LanePlan {
public:
    // Empty (not ready) when the code must run one argument at a time.
    LanePlan(const FormulaEngineState& engine, int slot, std::ptrdiff_t variable_place) {
        const FormulaRecord& record = engine.slot(slot);
        const PreparedCode& code = record.prepared;
        const double* cells = engine.cells.data();
        if (!record.compiled || !code.ready) return;
        if (code.uses_built_ins && !built_ins_as_given(cells)) return;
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
            if (step.destination == variable_place) return;
            written_later_[step.destination] = true;
        }
        lane_of_[variable_place] = new_lane();
        constants_.push_back({});  // lane 0 is the argument's
        for (int k = 0; k < count; ++k) {
            const PreparedStep& step = code.steps[k];
            LaneStep lane_step{.operation = step.operation};
            const bool special = step.operation >= SQUARE;
            const bool one_operand =
                special || primitive_info(static_cast<Primitive>(step.operation / OPERAND_FORMS)).operands == 1;
            const std::optional<std::uint16_t> a = lane_for(step.first, cells);
            const std::optional<std::uint16_t> b = one_operand ? a : lane_for(step.second, cells);
            if (!a || !b) return;
            lane_step.a = *a;
            lane_step.b = *b;
            if (step.operation >= WHOLE_POWER) lane_step.exponent = whole_exponent_of(step);
            if (lane_of_[step.destination] == NO_LANE) lane_of_[step.destination] = new_lane();
            lane_step.destination = static_cast<std::uint16_t>(lane_of_[step.destination]);
            steps_.push_back(lane_step);
        }
        const std::optional<std::uint16_t> result = lane_for(code.result, cells);
        if (!result) return;
        result_ = *result;
        ready_ = true;
    }

    bool ready() const { return ready_; }

    // results and failed for m <= BLOCK arguments.
    void run(const double* arguments, double* results, unsigned char* failed, int m,
             EvaluatorState& evaluator) {
        if (lanes_.empty()) {
            lanes_.resize(static_cast<std::size_t>(lane_count_) * BLOCK);
            for (std::size_t lane = 1; lane < constants_.size(); ++lane)
                if (constants_[lane]) std::fill_n(lane_data(static_cast<int>(lane)), BLOCK, *constants_[lane]);
        }
        std::copy_n(arguments, m, lane_data(0));
        std::array<unsigned char, BLOCK> bad{};
        for (const LaneStep& step : steps_) {
            run_lane_step(step, m, evaluator);
            const double* value = lane_data(step.destination);
            for (int i = 0; i < m; ++i) bad[i] |= !finite_bits(value[i]);
        }
        const double* value = lane_data(result_);
        for (int i = 0; i < m; ++i) {
            failed[i] = bad[i];
            results[i] = bad[i] ? NO_VALUE : value[i];
        }
    }

private:
    static constexpr std::int16_t NO_LANE = -1;

    // The bits by memcpy, which every standard library has (the browser's
    // lacks std::bit_cast), and which compiles to one move.
    static bool finite_bits(double x) {
        constexpr std::uint64_t EXPONENT = 0x7FF0000000000000;
        std::uint64_t bits = 0;
        std::memcpy(&bits, &x, sizeof bits);
        return (bits & EXPONENT) != EXPONENT;
    }

    std::int16_t new_lane() { return static_cast<std::int16_t>(lane_count_++); }
    double* lane_data(int lane) { return lanes_.data() + static_cast<std::size_t>(lane) * BLOCK; }

    // The lane a step reads a cell from: the lane of a cell written before,
    // or a lane of the cell's unchanging value. A temporary that is written
    // only later would be read from the evaluation before: not done here.
    std::optional<std::uint16_t> lane_for(std::uint16_t place, const double* cells) {
        if (place >= ENGINE_CELL_COUNT) return std::nullopt;
        if (lane_of_[place] != NO_LANE) return static_cast<std::uint16_t>(lane_of_[place]);
        if (written_later_[place]) return std::nullopt;
        lane_of_[place] = new_lane();
        constants_.resize(static_cast<std::size_t>(lane_count_));
        constants_.back() = cells[place];
        return static_cast<std::uint16_t>(lane_of_[place]);
    }

    template <Primitive primitive>
    void run_lanes(const LaneStep& step, int m, EvaluatorState& evaluator) {
        const double* a = lane_data(step.a);
        const double* b = lane_data(step.b);
        double* d = lane_data(step.destination);
        for (int i = 0; i < m; ++i) d[i] = primitive_value(primitive, a[i], b[i], evaluator);
    }

    void run_lane_step(const LaneStep& step, int m, EvaluatorState& evaluator) {
        if (step.operation >= SQUARE) {
            const double* a = lane_data(step.a);
            double* d = lane_data(step.destination);
            if (step.operation < WHOLE_POWER) {
                for (int i = 0; i < m; ++i) d[i] = a[i] * a[i];
            } else {
                const int n = step.exponent;
                for (int i = 0; i < m; ++i) d[i] = signed_whole_power(a[i], n);
            }
            return;
        }
        switch (static_cast<Primitive>(step.operation / OPERAND_FORMS)) {
        case prim_add: return run_lanes<prim_add>(step, m, evaluator);
        case prim_sub: return run_lanes<prim_sub>(step, m, evaluator);
        case prim_mul: return run_lanes<prim_mul>(step, m, evaluator);
        case prim_div: return run_lanes<prim_div>(step, m, evaluator);
        case prim_negate: return run_lanes<prim_negate>(step, m, evaluator);
        case prim_abs: return run_lanes<prim_abs>(step, m, evaluator);
        case prim_pow: return run_lanes<prim_pow>(step, m, evaluator);
        case prim_sqrt: return run_lanes<prim_sqrt>(step, m, evaluator);
        case prim_exp: return run_lanes<prim_exp>(step, m, evaluator);
        case prim_ln: return run_lanes<prim_ln>(step, m, evaluator);
        case prim_log_base: return run_lanes<prim_log_base>(step, m, evaluator);
        case prim_odd_root: return run_lanes<prim_odd_root>(step, m, evaluator);
        case prim_sin: return run_lanes<prim_sin>(step, m, evaluator);
        case prim_cos: return run_lanes<prim_cos>(step, m, evaluator);
        case prim_tan: return run_lanes<prim_tan>(step, m, evaluator);
        case prim_ctg: return run_lanes<prim_ctg>(step, m, evaluator);
        case prim_asin: return run_lanes<prim_asin>(step, m, evaluator);
        case prim_acos: return run_lanes<prim_acos>(step, m, evaluator);
        case prim_atan: return run_lanes<prim_atan>(step, m, evaluator);
        case prim_arcctg: return run_lanes<prim_arcctg>(step, m, evaluator);
        case prim_gamma: break;  // refused by the constructor
        }
        std::fill_n(lane_data(step.destination), m, FAILED);
    }

    bool ready_ = false;
    int lane_count_ = 0;
    std::uint16_t result_ = 0;
    std::array<std::int16_t, ENGINE_CELL_COUNT> lane_of_{};
    std::array<bool, ENGINE_CELL_COUNT> written_later_{};
    std::vector<std::optional<double>> constants_;  // by lane; empty for written lanes
    std::vector<LaneStep> steps_;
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
            double again = NO_VALUE;
            evaluate(engine, evaluator, slot, again);
        }
        return failures;
    }
    for (int i = 0; i < n; ++i) {
        variable = arguments[i];
        failed[i] = static_cast<unsigned char>(evaluate(engine, evaluator, slot, results[i]));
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
}

int evaluate_code(FormulaEngineState& engine, EvaluatorState& evaluator, int slot, double& result) {
    return evaluate(engine, evaluator, slot, result);
}

int evaluate_formula(EngineContext& workbench, int slot, double& result) {
    return evaluate(workbench.engine, workbench.evaluator, slot, result);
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

int formula_has_trig(const EngineContext& workbench, int slot) {
    const FormulaRecord& record = workbench.engine.slot(slot);
    for (int k = std::min<int>(record.code_count, MAX_CODE_ENTRIES) - 1; k >= 0; --k)
        if (is_trigonometric(record.code[k].primitive)) return 1;
    return 0;
}

}  // namespace workbench
