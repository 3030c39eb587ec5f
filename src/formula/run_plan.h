// A slot's prepared code spelled out step by step for a code generator:
// which arithmetic each step does, on which operands, in which order, and
// which of the evaluator's own functions it calls for the rest. Running the
// plan as written gives what the evaluator's runs give, to the last bit.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "formula/formula_engine.h"

namespace workbench {

// Where an operand comes from.
enum class OperandSource : std::uint8_t {
    Cell,      // the engine's cell at `place`
    Previous,  // the value of the step before
    Inner,     // the value of this step's inner operation (the outer one's only)
};

struct PlanOperand {
    OperandSource source = OperandSource::Cell;
    std::uint16_t place = 0;
};

enum class PlanOperation : std::uint8_t {
    Add,         // a + b
    Subtract,    // a - b
    Multiply,    // a * b
    Divide,      // a / b
    Negate,      // -a
    Absolute,    // |a|
    Root,        // the square root of a
    Square,      // a * a
    NegatedSquare,  // -(a * a)
    WholePower,  // a to the whole `exponent` by the evaluator's repeated squaring
    CallOne,     // function(a)
    CallTwo,     // function(a, b)
    Sine,        // function(a), the evaluator's sine: a generator may work it out itself
    Cosine,      // function(a), the evaluator's cosine: the same
};

// One operation. `function` is the evaluator's function for CallOne,
// CallTwo, Sine and Cosine, as a number: in the browser's build a function's table index.
struct PlanCalculation {
    PlanOperation operation = PlanOperation::Add;
    PlanOperand a;
    PlanOperand b;
    int exponent = 0;
    std::uintptr_t function = 0;
};

// One prepared step: its calculation (a joined pair's outer one takes the
// inner one's value), then the one test of the value, then its store.
struct PlanStep {
    std::optional<PlanCalculation> inner;  // a joined pair's first operation
    PlanCalculation outer;
    std::uint16_t destination = 0;
};

// The steps. (Code with values worked out from "P" or "E" is run only while
// they hold their built-in values: its caller checks, as for every run.)
struct RunPlan {
    std::vector<PlanStep> steps;
};

// Where a run finds what it reads and writes, and the evaluator's
// functions it calls, as numbers (in the browser's build, addresses in its
// memory and table indexes).
struct RunLayout {
    std::uint32_t cells = 0;    // the cells' offset in FormulaEngineState
    std::uint32_t status = 0;   // engine_status's offset there (one byte)
    std::uintptr_t general = 0;  // evaluator_runs::general, which a run hands a failure to
    std::uint32_t cell_count = ENGINE_CELL_COUNT;
};

// The plan of a slot's prepared code, or nothing for code that the general
// way must run (not prepared, no steps, or a step that runs the gamma
// function, whose cache only the general way keeps).
std::optional<RunPlan> plan_run(const PreparedCode& code);

// The layout of this build's engine and records, with its functions.
RunLayout run_layout();

}  // namespace workbench
