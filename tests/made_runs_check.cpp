// The page's made runs against the evaluator's own, run by node on the
// browser build (tests/CMakeLists.txt): for a table of formulas (every
// primitive, the joined pairs, whole powers, folded constants, "P" and "E"
// as given and stepped, long chains) at arguments inside and outside their
// domains (poles, overflow, both zeros, NaN in a cell), the made run gives
// the value, the failure, the status and every engine cell to the last bit,
// the argument passed on or not; each module is valid; a module the browser
// refuses leaves the evaluator's runs. Prints what differs; exit status 1.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/web_made_runs.h"
#include "app/workbench.h"
#include "formula/compiler.h"
#include "formula/evaluator.h"
#include "formula/made_runs.h"
#include "formula/run_plan.h"
#include "formula/wasm_runs.h"
#include "platform/headless_platform.h"

namespace {

using namespace workbench;

int failures = 0;

void fail(const std::string& what) {
    if (++failures <= 40) std::printf("FAILED: %s\n", what.c_str());
}

std::uint64_t bits_of(double x) {
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

struct Shape {
    std::string_view text;
    bool made;  // the page makes a run for it
};

const std::vector<Shape> SHAPES = {
    // One step of each kind; one of plain arithmetic is worked out by the caller.
    {"X+Y", false}, {"X-Y", false}, {"X*Y", false}, {"X/Y", true}, {"-X", true}, {"ABS(X)", true},
    {"SQR(X)", true}, {"GAM(X)", false},
    // Each primitive that is called, with two steps of arithmetic to be made.
    {"(X+Y)^(Y)*2+X", true}, {"EXP(X+Y)*2+X", true}, {"LOG(X+Y)*2+X", true}, {"(X)&(Y+X)*2+X", true},
    {"(3)$(X+Y)*2+X", true}, {"(Y)$(X+Y)*2+X", true}, {"SIN(X+Y)*2+X", true}, {"COS(X+Y)*2+X", true},
    {"TAN(X+Y)*2+X", true}, {"CTG(X+Y)*2+X", true}, {"ASN(X+Y)*2+X", true}, {"ACS(X+Y)*2+X", true},
    {"ATN(X+Y)*2+X", true}, {"ACT(X+Y)*2+X", true},
    // A call with too little arithmetic around it keeps the evaluator's runs.
    {"SIN(X)", false}, {"X^(Y)", false}, {"(SIN(X))/(X)", false},
    // Whole powers, multiplied out as the evaluator does, and beyond.
    {"X^(2)", false}, {"X^(0)", true}, {"X^(1)", true}, {"X^(3)", true}, {"X^(-3)", true},
    {"X^(16)", true}, {"X^(-16)", true}, {"X^(17)", false}, {"X^(2.5)", false}, {"X^(2.5)*Y+X", false}, {"(X+Y)^(7)", true},
    // Joined pairs, with a cell each and two cells then one operand.
    {"X^(2)+Y", false}, {"Y-(X*Y)^(2)", true}, {"SQR(X-Y)", true}, {"SQR(X+Y)", true},
    {"SQR(X*Y)", true}, {"-(X+Y)", true}, {"-(X-Y)", true}, {"(X*Y)^(2)", true},
    {"(X-Y)^(2)", true}, {"(X*Y+X)*Y", true}, {"Y*(X*Y-X)", true}, {"X-(X-Y)*Y", true},
    {"(SIN(X)*Y+Y)/X", true}, {"SQR(X^(2)+Y)*X", true}, {"SQR(1+SQR(X))*Y", true},
    {"-((X-Y)^(2))*X", true}, {"SQR(Y-X*Y)/X", true}, {"EXP(-((X-Y)^(2)))", false},
    // Folded constants, and chains of every length.
    {"X*(2*3+1)", false}, {"X/(2*3+1)", true}, {"(2+3)*X-SQR(4)", true}, {"(X+1)*(X+2)*Y", true},
    {"SQR(1+SQR(X^(2)+1))/(1+(1)/(1+X))", true}, {"(1)/((1)/(X))", true},
    {"(X+Y)/(X-Y)", true}, {"(X-Y)*(X+Y)*(X*Y)", true},
    {"X/(Y-1)+X/(Y-2)+X/(Y-3)+X/(Y-4)", true},
    {"2*X^(10)-3*X^(9)+X^(8)+4*X^(7)-5*X^(6)+2*X^(5)+7*X^(4)-X^(3)+6*X^(2)-8*X+9", true},
    {"(((((((((2*X-3)*X+1)*X+4)*X-5)*X+2)*X+7)*X-1)*X+6)*X-8)*X+9", true},
    {"EXP(SIN(X)*COS(Y))+LOG(ABS(X)+1)*ATN(Y)-TAN(X/3)+ACT(Y)*(X)&(2)", true},
    {"GAM(X)+Y", false},
    // "P" and "E" folded in, stepped below.
    {"X*(2*P)", true}, {"SIN(X)*(2*P)+E^(2)*Y", true}, {"SIN(X*(2*P))", false},
    {"(1)/(S*SQR(2*P))*EXP(-((X-M)^(2))/(2*S^(2)))", true},
    {"P*X+E*Y+P*E+X*Y*P+E/X+SQR(P*E)+X^(2)*E+Y^(3)*P+X+Y+P+E", true},
};

const double VALUES[] = {-1e308, -2.0, -0.5, -0.0, 0.0, 1.0, 3.0, 1e200,
                         std::numeric_limits<double>::quiet_NaN()};

struct Outcome {
    Evaluation evaluation;
    EngineStatus status;
    FormulaEngineState engine;
    EvaluatorState evaluator;
};

class Check {
public:
    Check() = default;

    void formula(const Shape& shape) {
        const std::string text(shape.text);
        // The evaluator's own runs first, then the made ones for the same code.
        set_run_compiler(nullptr);
        if (compile_formula(bench_, shape.text, 0) != EngineStatus::Ok) return fail(text + ": does not compile");
        const PreparedCode own = record().prepared;
        set_run_compiler(compile_web_run);
        prepare_code(bench_.engine, 0);
        const PreparedCode made = record().prepared;
        const bool is_made = made.run != own.run;
        if (is_made != shape.made) fail(text + (is_made ? ": made, not expected" : ": not made"));
        if (is_made && made.run_passed != made.run) fail(text + ": two made runs");
        if (const std::optional<RunPlan> plan = plan_run(made)) {
            const std::optional<std::vector<std::uint8_t>> module = wasm_run_module(*plan, run_layout());
            if (!module) fail(text + ": no module for its plan");
            else if (!valid_web_module(module->data(), module->size())) fail(text + ": module not valid");
        } else if (is_made) {
            fail(text + ": made without a plan");
        }
        set_if_named("S", 1.5);
        set_if_named("M", 0.3);
        for (const bool stepped : {false, true}) {
            // A tool that steps "P" or "E" as its argument.
            variable_value(bench_.engine, VARIABLE_PI) = stepped ? 3.0 : BUILT_IN_PI;
            variable_value(bench_.engine, VARIABLE_E) = stepped ? 2.5 : BUILT_IN_E;
            for (const double x : VALUES)
                for (const double y : VALUES) {
                    set_if_named("X", x);
                    set_if_named("Y", y);
                    const std::string what = text + " at X = " + std::to_string(x) + ", Y = " +
                                             std::to_string(y) + (stepped ? ", P and E stepped" : "");
                    compare(own, made, what);
                }
        }
        variable_value(bench_.engine, VARIABLE_PI) = BUILT_IN_PI;
        variable_value(bench_.engine, VARIABLE_E) = BUILT_IN_E;
    }

private:
    FormulaRecord& record() { return bench_.engine.slot(0); }

    void set_if_named(std::string_view name, double value) {
        if (const std::optional<int> index = find_variable(bench_.engine, name))
            variable_value(bench_.engine, *index) = value;
    }

    Outcome run(const PreparedCode& code, bool passed) {
        record().prepared = code;
        Evaluation evaluation{};
        if (passed) {
            const std::optional<int> x = find_variable(bench_.engine, "X");
            double& cell = variable_value(bench_.engine, x ? *x : VARIABLE_PI);
            evaluation = evaluate_slot_at(bench_, 0, cell, cell);
        } else {
            evaluation = evaluate_slot(bench_, 0);
        }
        return {evaluation, bench_.engine.engine_status, bench_.engine, bench_.evaluator};
    }

    void compare(const PreparedCode& own, const PreparedCode& made, const std::string& what) {
        const FormulaEngineState start = bench_.engine;
        const EvaluatorState gamma = bench_.evaluator;
        for (const bool passed : {false, true}) {
            const std::string where = what + (passed ? ", X passed" : "");
            bench_.engine = start;
            bench_.evaluator = gamma;
            const Outcome expected = run(own, passed);
            bench_.engine = start;
            bench_.evaluator = gamma;
            const Outcome got = run(made, passed);
            if (got.evaluation.failed != expected.evaluation.failed) fail(where + ": failure differs");
            if (bits_of(got.evaluation.value) != bits_of(expected.evaluation.value))
                fail(where + ": value " + std::to_string(got.evaluation.value) + " against " +
                     std::to_string(expected.evaluation.value));
            if (got.status != expected.status) fail(where + ": status differs");
            for (int c = 0; c < ENGINE_CELL_COUNT; ++c)
                if (bits_of(got.engine.cells[c]) != bits_of(expected.engine.cells[c])) {
                    fail(where + ": cell " + std::to_string(c));
                    break;
                }
            if (got.evaluator.gamma_cached != expected.evaluator.gamma_cached ||
                bits_of(got.evaluator.gamma_value) != bits_of(expected.evaluator.gamma_value))
                fail(where + ": gamma cache differs");
        }
        bench_.engine = start;
        bench_.evaluator = gamma;
    }

    HeadlessPlatform platform_;
    Workbench bench_{platform_};
};

// What the browser refuses leaves the evaluator's own runs.
void refusals() {
    const std::uint8_t not_a_module[] = {0x00, 0x61, 0x73, 0x6D, 0x01, 0x00, 0x00, 0x00, 0x0A, 0xFF};
    if (compile_web_run(not_a_module, sizeof not_a_module) != nullptr) fail("a damaged module compiled");
    if (valid_web_module(not_a_module, sizeof not_a_module)) fail("a damaged module is valid");
    const std::vector<std::uint8_t> large(8192, 0);
    if (compile_web_run(large.data(), large.size()) != nullptr) fail("8 KB compiled at once");

    // A compiler that refuses everything: the slot keeps the evaluator's runs.
    HeadlessPlatform platform;
    Workbench bench{platform};
    set_run_compiler(nullptr);
    const std::string_view text = "X*X*X*X+Y*Y*Y-X/Y";
    compile_formula(bench, text, 0);
    const evaluator_runs::Run own = bench.engine.slot(0).prepared.run;
    set_run_compiler([](const std::uint8_t*, std::size_t) -> evaluator_runs::Run { return nullptr; });
    compile_formula(bench, text, 0);
    if (bench.engine.slot(0).prepared.run != own) fail("a refused module changed the run");
    const std::optional<int> x = find_variable(bench.engine, "X");
    const std::optional<int> y = find_variable(bench.engine, "Y");
    variable_value(bench.engine, *x) = 2.0;
    variable_value(bench.engine, *y) = 4.0;
    const Evaluation value = evaluate_slot(bench, 0);
    if (value.failed || value.value != 2.0 * 2.0 * 2.0 * 2.0 + 64.0 - 0.5) fail("the refused formula's value");
    set_run_compiler(compile_web_run);
}

}  // namespace

int main() {
    Check check;
    for (const Shape& shape : SHAPES) check.formula(shape);
    refusals();
    if (failures > 0) {
        std::printf("%d differences\n", failures);
        return 1;
    }
    std::printf("%zu formulas: every made run gives what the evaluator's own runs give\n", SHAPES.size());
    return 0;
}
