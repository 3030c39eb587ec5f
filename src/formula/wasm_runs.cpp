#include "formula/wasm_runs.h"

#include "formula/evaluator.h"

#include <array>
#include <cstdlib>
#include <string_view>

#include "formula/wasm_code.h"
#include "formula/wasm_sine_cosine.h"

namespace workbench {

namespace {

using namespace wasm;

// The function types, by their index in the type section.
enum Type : std::uint8_t { RUN_TYPE, ONE_OPERAND, TWO_OPERANDS };

// The run's parameters and locals: two of type i32, then those of f64.
enum Local : std::uint32_t {
    ENGINE, EVALUATOR, RECORD, ARGUMENT_CELL, ARGUMENT,  // the parameters
    CIRCULAR_HIGH, CIRCULAR_QUADRANT,  // i32: a written-out sine's or cosine's
    INNER,     // a joined pair's first value
    OPERAND,   // an operand used twice (a square's, a power's base)
    POWER,     // a whole power's product
    FAILURES,  // the sum of v - v over the steps: NaN once a value is not finite
    CIRCULAR_X, CIRCULAR_Z, CIRCULAR_W, CIRCULAR_R, CIRCULAR_V, CIRCULAR_FN, CIRCULAR_T, CIRCULAR_Y0,
    CIRCULAR_Y1,
    FIRST_STEP_VALUE,  // then the steps' values and the cells read, as they come
};
constexpr std::uint32_t I32_LOCALS = INNER - CIRCULAR_HIGH, FIRST_F64_LOCAL = INNER;
constexpr CircularLocals CIRCULAR_LOCALS = {CIRCULAR_HIGH, CIRCULAR_QUADRANT, CIRCULAR_X, CIRCULAR_Z,
                                            CIRCULAR_W, CIRCULAR_R, CIRCULAR_V, CIRCULAR_FN,
                                            CIRCULAR_T, CIRCULAR_Y0, CIRCULAR_Y1};

// The largest whole exponent of a step (the evaluator's repeated squaring
// looks at five bits).
constexpr int LARGEST_WHOLE_EXPONENT = 16;

void append(Bytes& out, const Bytes& more) {
    for (const std::uint8_t byte : more) out.push_back(byte);
}

void name(Bytes& out, std::string_view text) {
    unsigned_leb(out, text.size());
    for (const char c : text) out.push_back(static_cast<std::uint8_t>(c));
}

// A function's number as its import's name.
struct Decimal {
    std::array<char, 24> digits{};
    std::size_t first = digits.size();

    explicit Decimal(std::uintptr_t number) {
        do {
            digits[--first] = static_cast<char>('0' + number % 10);
            number /= 10;
        } while (number != 0);
    }
    std::string_view text() const { return {digits.data() + first, digits.size() - first}; }
};

void section(Bytes& module, std::uint8_t id, const Bytes& contents) {
    module.push_back(id);
    unsigned_leb(module, contents.size());
    append(module, contents);
}

// The functions a run calls, imported in the order first met.
class Imports {
public:
    // The import's function index, or nothing for no function.
    std::optional<std::uint32_t> function(std::uintptr_t number, Type type) {
        if (number == 0 || number > UINT32_MAX) return std::nullopt;
        for (std::uint32_t k = 0; k < count_; ++k)
            if (order_[k].number == number) {
                if (order_[k].type != type) return std::nullopt;  // one function, two signatures
                return k;
            }
        if (count_ == order_.size()) return std::nullopt;
        order_[count_] = {number, type};
        return count_++;
    }
    std::uint32_t count() const { return count_; }

    Bytes section_contents() const {
        Bytes out;
        unsigned_leb(out, count_ + 1);
        name(out, "env");
        name(out, "memory");
        out.push_back(0x02);  // a memory
        out.push_back(0x00);  // no maximum
        unsigned_leb(out, 0);
        for (std::uint32_t k = 0; k < count_; ++k) {
            const Import& import = order_[k];
            name(out, "f");
            name(out, Decimal(import.number).text());
            out.push_back(0x00);  // a function
            unsigned_leb(out, import.type);
        }
        return out;
    }

private:
    struct Import {
        std::uintptr_t number = 0;
        Type type = RUN_TYPE;
    };
    // The evaluator's primitives and its general way are fewer.
    std::array<Import, 32> order_{};
    std::uint32_t count_ = 0;
};

// The run: each step's value into a local of its own, with v - v added
// into FAILURES; then one test. A failure (some value not finite) is
// handed to the evaluator's general way, which runs the code again from
// the start and leaves the cells and the status as every run of the
// evaluator does; otherwise each cell the steps write gets the last value
// written to it, and the status is set. Every cell is read from memory at
// most once: a cell that an earlier step wrote is that step's value, any
// other keeps the value first read. So a run of plain arithmetic has one
// branch, and reads each variable and constant once.
class Emitter {
public:
    // `write_out`: how many sines and cosines, the first ones, are worked
    // out in the run rather than called.
    Emitter(const RunLayout& layout, Imports& imports, int write_out)
        : layout_(layout), imports_(imports), write_out_(write_out) {}

    bool start() {
        general_ = imports_.function(layout_.general, RUN_TYPE);
        if (!general_) return false;
        for (std::uint32_t parameter = ENGINE; parameter <= ARGUMENT; ++parameter) to_general_.get(parameter);
        to_general_.call(*general_);
        to_general_.op(op::RETURN);
        return true;
    }

    bool step(const PlanStep& step) {
        if (step.inner) {
            if (!calculation(*step.inner, false)) return false;
            code_.set(INNER);
        }
        if (!calculation(step.outer, step.inner.has_value())) return false;
        const std::uint32_t value = new_local();
        code_.tee(value);
        code_.get(value);
        code_.op(op::F64_SUB);
        if (last_value_) {
            code_.get(FAILURES);
            code_.op(op::F64_ADD);
        }
        code_.set(FAILURES);
        if (!cell_offset(step.destination)) return false;
        if (CellValue* cell = met(step.destination)) *cell = {step.destination, value, true};
        else if (!meet({step.destination, value, true})) return false;
        last_value_ = value;
        return true;
    }

    bool finish() {
        if (!last_value_ || layout_.status > UINT32_MAX) return false;
        code_.get(FAILURES);
        code_.get(FAILURES);
        code_.op(op::F64_NE);
        code_.begin(op::IF, NO_RESULT);
        code_.append(to_general_);
        code_.op(op::END);
        for (std::size_t k = 0; k < met_count_; ++k) {
            const CellValue& cell = latest_[k];
            if (!cell.written) continue;
            code_.get(ENGINE);
            code_.get(cell.local);
            code_.memory(op::F64_STORE, 3, *cell_offset(cell.place));  // aligned to 8
        }
        // The status is usually Ok already: a load and a test rather than a
        // store. (The evaluator's own runs store it in WebAssembly, where
        // that is quicker for them; for made runs both ways measure the
        // same.)
        static_assert(static_cast<int>(EngineStatus::Ok) == 0);
        code_.get(ENGINE);
        code_.memory(op::I32_LOAD8_U, 0, layout_.status);
        code_.begin(op::IF, NO_RESULT);
        code_.get(ENGINE);
        code_.i32_const(static_cast<std::int32_t>(EngineStatus::Ok));
        code_.memory(op::I32_STORE8, 0, layout_.status);
        code_.op(op::END);
        code_.get(*last_value_);
        code_.op(op::END);
        return true;
    }

    // The function's body, with its locals.
    Bytes body() const {
        Bytes out;
        unsigned_leb(out, 2);  // two runs of locals
        unsigned_leb(out, I32_LOCALS);
        out.push_back(I32);
        unsigned_leb(out, next_local_ - FIRST_F64_LOCAL);
        out.push_back(F64);
        append(out, code_.bytes());
        return out;
    }

private:
    std::uint32_t new_local() { return next_local_++; }

    // The offset from the engine of the cell at `place`, inside the cells.
    std::optional<std::uint32_t> cell_offset(std::uint16_t place) const {
        if (place >= layout_.cell_count) return std::nullopt;
        const std::uint64_t offset = std::uint64_t{layout_.cells} + std::uint64_t{place} * sizeof(double);
        if (offset > UINT32_MAX) return std::nullopt;
        return static_cast<std::uint32_t>(offset);
    }

    bool load_cell(std::uint16_t place) {
        const std::optional<std::uint32_t> offset = cell_offset(place);
        if (!offset) return false;
        code_.get(ENGINE);
        code_.memory(op::F64_LOAD, 3, *offset);
        return true;
    }

    // The cell's value in the run: as a step wrote it, or as first read.
    bool read_cell(std::uint16_t place) {
        if (const CellValue* cell = met(place)) {
            code_.get(cell->local);
            return true;
        }
        if (!load_cell(place)) return false;
        const std::uint32_t value = new_local();
        code_.tee(value);
        if (!meet({place, value, false})) return false;
        return true;
    }

    bool operand(const PlanOperand& operand, bool has_inner) {
        switch (operand.source) {
        case OperandSource::Cell: return read_cell(operand.place);
        case OperandSource::Previous:
            // The evaluator's runs start with 0 as the previous value.
            if (!last_value_) code_.f64_const(0.0);
            else code_.get(*last_value_);
            return true;
        case OperandSource::Inner:
            if (!has_inner) return false;
            code_.get(INNER);
            return true;
        }
        return false;
    }

    bool binary(const PlanCalculation& c, bool has_inner, std::uint8_t instruction) {
        if (!operand(c.a, has_inner) || !operand(c.b, has_inner)) return false;
        code_.op(instruction);
        return true;
    }
    bool unary(const PlanCalculation& c, bool has_inner, std::uint8_t instruction) {
        if (!operand(c.a, has_inner)) return false;
        code_.op(instruction);
        return true;
    }

    // a to the whole n as the evaluator's whole_power does it: the squares
    // a, a^2, a^4, ... multiplied in for the bits of |n| from the lowest
    // (its multiplications by 1 where a bit is clear change nothing), and
    // 1 / that for a negative n.
    bool whole_power(const PlanCalculation& c, bool has_inner) {
        if (c.exponent < -LARGEST_WHOLE_EXPONENT || c.exponent > LARGEST_WHOLE_EXPONENT) return false;
        const unsigned n = static_cast<unsigned>(std::abs(c.exponent));
        if (c.exponent < 0) code_.f64_const(1.0);
        if (n == 0) {
            code_.f64_const(1.0);
        } else {
            if (!operand(c.a, has_inner)) return false;
            code_.set(OPERAND);
            bool started = false;
            for (unsigned bit = 0; (n >> bit) != 0; ++bit) {
                if ((n >> bit) & 1) {
                    if (started) code_.get(POWER);
                    code_.get(OPERAND);
                    if (started) code_.op(op::F64_MUL);
                    code_.set(POWER);
                    started = true;
                }
                if ((n >> (bit + 1)) != 0) {
                    code_.get(OPERAND);
                    code_.get(OPERAND);
                    code_.op(op::F64_MUL);
                    code_.set(OPERAND);
                }
            }
            code_.get(POWER);
        }
        if (c.exponent < 0) code_.op(op::F64_DIV);
        return true;
    }

    // The evaluator's function of one operand called, or, for the sine and
    // the cosine, written out (which hands what it does not cover to the
    // general way).
    bool call_one(const PlanCalculation& c, bool has_inner, std::optional<Circular> written_out) {
        const std::optional<std::uint32_t> function = imports_.function(c.function, ONE_OPERAND);
        if (!function || !operand(c.a, has_inner)) return false;
        if (written_out && written_out_ < write_out_) {
            write_circular(code_, *written_out, CIRCULAR_LOCALS, to_general_);
            ++written_out_;
        } else {
            code_.call(*function);
        }
        return true;
    }

    bool calculation(const PlanCalculation& c, bool has_inner) {
        switch (c.operation) {
        case PlanOperation::Add: return binary(c, has_inner, op::F64_ADD);
        case PlanOperation::Subtract: return binary(c, has_inner, op::F64_SUB);
        case PlanOperation::Multiply: return binary(c, has_inner, op::F64_MUL);
        case PlanOperation::Divide: return binary(c, has_inner, op::F64_DIV);
        case PlanOperation::Negate: return unary(c, has_inner, op::F64_NEG);
        case PlanOperation::Absolute: return unary(c, has_inner, op::F64_ABS);
        case PlanOperation::Root: return unary(c, has_inner, op::F64_SQRT);
        case PlanOperation::Square:
            if (!operand(c.a, has_inner)) return false;
            code_.tee(OPERAND);
            code_.get(OPERAND);
            code_.op(op::F64_MUL);
            return true;
        case PlanOperation::NegatedSquare:
            if (!operand(c.a, has_inner)) return false;
            code_.tee(OPERAND);
            code_.get(OPERAND);
            code_.op(op::F64_MUL);
            code_.op(op::F64_NEG);
            return true;
        case PlanOperation::WholePower: return whole_power(c, has_inner);
        case PlanOperation::CallOne: return call_one(c, has_inner, std::nullopt);
        case PlanOperation::Sine: return call_one(c, has_inner, Circular::Sine);
        case PlanOperation::Cosine: return call_one(c, has_inner, Circular::Cosine);
        case PlanOperation::CallTwo: {
            const std::optional<std::uint32_t> function = imports_.function(c.function, TWO_OPERANDS);
            if (!function || !operand(c.a, has_inner) || !operand(c.b, has_inner)) return false;
            code_.call(*function);
            return true;
        }
        }
        return false;
    }

    const RunLayout& layout_;
    Imports& imports_;
    int write_out_;
    int written_out_ = 0;
    std::optional<std::uint32_t> general_;
    Code to_general_;  // the evaluation handed to the general way, and its value returned
    Code code_;
    std::uint32_t next_local_ = FIRST_STEP_VALUE;
    std::optional<std::uint32_t> last_value_;  // the last step's
    // Each cell met so far, with the local that holds its value in the run.
    struct CellValue {
        std::uint16_t place = 0;
        std::uint32_t local = 0;
        bool written = false;  // by a step, so stored at the end
    };
    // Each step reads at most two cells and writes one.
    std::array<CellValue, 3 * MAX_CODE_ENTRIES> latest_{};
    std::size_t met_count_ = 0;

    CellValue* met(std::uint16_t place) {
        for (std::size_t k = 0; k < met_count_; ++k)
            if (latest_[k].place == place) return &latest_[k];
        return nullptr;
    }
    bool meet(const CellValue& cell) {
        if (met_count_ == latest_.size()) return false;
        latest_[met_count_++] = cell;
        return true;
    }
};

Bytes type_section() {
    Bytes out;
    const auto type = [&out](std::initializer_list<std::uint8_t> parameters, std::uint8_t result) {
        out.push_back(FUNCTION_TYPE);
        unsigned_leb(out, parameters.size());
        for (const std::uint8_t parameter : parameters) out.push_back(parameter);
        unsigned_leb(out, 1);
        out.push_back(result);
    };
    unsigned_leb(out, 3);
    type({I32, I32, I32, I32, F64}, F64);  // RUN_TYPE
    type({F64}, F64);                      // ONE_OPERAND
    type({F64, F64}, F64);                 // TWO_OPERANDS
    return out;
}

// The module, with the first `write_out` sines and cosines written out and
// the others called.
std::optional<Bytes> module_of(const RunPlan& plan, const RunLayout& layout, int write_out) {
    Imports imports;
    Emitter emitter(layout, imports, write_out);
    if (!emitter.start()) return std::nullopt;
    for (const PlanStep& step : plan.steps)
        if (!emitter.step(step)) return std::nullopt;
    if (!emitter.finish()) return std::nullopt;

    Bytes module = {0x00, 0x61, 0x73, 0x6D, 0x01, 0x00, 0x00, 0x00};
    section(module, 1, type_section());
    section(module, 2, imports.section_contents());
    section(module, 3, Bytes{0x01, RUN_TYPE});  // one function
    Bytes exports;
    unsigned_leb(exports, 1);
    name(exports, "run");
    exports.push_back(0x00);  // a function
    unsigned_leb(exports, imports.count());
    section(module, 7, exports);
    const Bytes body = emitter.body();
    Bytes code;
    unsigned_leb(code, 1);
    unsigned_leb(code, body.size());
    append(code, body);
    section(module, 10, code);
    return module;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> wasm_run_module(const RunPlan& plan, const RunLayout& layout) {
    if (plan.steps.empty() || plan.steps.size() > MAX_CODE_ENTRIES) return std::nullopt;
    if (layout.cell_count > ENGINE_CELL_COUNT) return std::nullopt;
    int circular = 0;
    for (const PlanStep& step : plan.steps)
        if (step.outer.operation == PlanOperation::Sine || step.outer.operation == PlanOperation::Cosine) ++circular;
    // As many written out as the bound leaves room for.
    for (int write_out = circular;; --write_out) {
        std::optional<Bytes> module = module_of(plan, layout, write_out);
        if (!module || module->size() <= LARGEST_RUN_MODULE || write_out == 0) return module;
    }
}

}  // namespace workbench
