// The page's made runs against the evaluator's own, run by node on the
// browser build (tests/CMakeLists.txt): for a table of formulas (every
// primitive, the joined pairs, whole powers, folded constants, "P" and "E"
// as given and stepped, long chains) at arguments inside and outside their
// domains (poles, overflow, both zeros, NaN in a cell), the made run gives
// the value, the failure, the status and every engine cell to the last bit,
// the argument passed on or not; so does the sine and the cosine written
// out in a made run, at some 100 000 arguments chosen where their reduction
// changes its way or cancels most; each module is valid; a module the
// browser refuses leaves the evaluator's runs. Prints what differs; exit
// status 1.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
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
#include "double_bits.h"

namespace {

using namespace workbench;

int failures = 0;

void fail(const std::string& what) {
    if (++failures <= 40) std::printf("FAILED: %s\n", what.c_str());
}

using workbench::testing::bits_of;
using workbench::testing::double_of;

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
    // A call with too little arithmetic around it keeps the evaluator's
    // runs; the sine and the cosine, worked out in the run, do not.
    {"EXP(X)", false}, {"X^(Y)", false}, {"(LOG(X))/(X)", false},
    {"SIN(X)", true}, {"COS(X)", true}, {"(SIN(X))/(X)", true}, {"(COS(X))/(X)", true},
    // Too many to write out in one module: called.
    {"SIN(X)+SIN(Y)+SIN(X*Y)+COS(X-Y)+COS(X+Y)+SIN(X/Y)*COS(Y/X)", true},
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
    {"X*(2*P)", true}, {"SIN(X)*(2*P)+E^(2)*Y", true}, {"SIN(X*(2*P))", true},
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

    // The formula's made run against the evaluator's at every one of `xs`.
    void sweep(std::string_view text, const std::vector<double>& xs) {
        set_run_compiler(nullptr);
        if (compile_formula(bench_, text, 0) != EngineStatus::Ok) return fail(std::string(text) + ": does not compile");
        const PreparedCode own = record().prepared;
        set_run_compiler(compile_web_run);
        prepare_code(bench_.engine, 0);
        const PreparedCode made = record().prepared;
        if (made.run == own.run) return fail(std::string(text) + ": not made");
        set_if_named("Y", 0.75);
        for (const double x : xs) {
            set_if_named("X", x);
            char what[96];
            std::snprintf(what, sizeof what, "%s at X = %a", std::string(text).c_str(), x);
            compare(own, made, what);
        }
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

// Arguments for the sine and the cosine written out: both zeros,
// subnormals, the infinities and NaN; each high word where their way
// changes, with its neighbours, several low words and both signs; the
// multiples of pi/2 and the doubles beside them, where the reduction
// cancels most (its second and third rounds), up to 2^20 pi/2 and past it;
// and random ones, of every exponent and of moderate size.
std::vector<double> circular_arguments() {
    std::vector<double> xs = {0.0, -0.0, 5e-324, -5e-324, 2.2250738585072014e-308, -1e-310, 1e-300,
                              std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::max(),
                              -std::numeric_limits<double>::max(), 1e22, -1e300};
    const std::uint32_t edges[] = {0x3e46a09e, 0x3e500000, 0x3fe921fb, 0x4002d97c, 0x400f6a7a, 0x4012d97c,
                                   0x4015fdbc, 0x401921fb, 0x401c463b, 0x413921fb, 0x3ff921fb, 0x400921fb,
                                   0x7fefffff, 0x7ff00000};
    const std::uint32_t lows[] = {0, 1, 0x54442d18, 0x54442d19, 0x7fffffff, 0xfffffffe, 0xffffffff};
    for (const std::uint32_t edge : edges)
        for (const std::uint32_t high : {edge - 1, edge, edge + 1})
            for (const std::uint32_t low : lows)
                for (const std::uint64_t sign : {0ull, 1ull << 63})
                    xs.push_back(double_of(sign | std::uint64_t{high} << 32 | low));
    const auto beside = [&xs](double x) {
        double below = x, above = x;
        for (int step = 0; step < 3; ++step) {
            below = std::nextafter(below, -INFINITY);
            above = std::nextafter(above, INFINITY);
            xs.insert(xs.end(), {below, above, -below, -above});
        }
        xs.insert(xs.end(), {x, -x});
    };
    const double half_pi = 1.5707963267948966;
    for (int k = 1; k <= 4096; ++k) beside(k * half_pi);
    for (double k = 4096; k <= 1 << 21; k = std::floor(k * 1.37) + 1) beside(k * half_pi);
    for (const double k : {1048575.0, 1048576.0, 1048577.0, 6381956970095103.0}) beside(k * half_pi);
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    const auto random = [&state] {  // xorshift64
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    for (int k = 0; k < 20000; ++k) xs.push_back(double_of(random()));
    for (int k = 0; k < 20000; ++k) xs.push_back(std::ldexp(static_cast<double>(random() >> 11), -53 + k % 24 - 3) * (k % 2 ? 1 : -1));
    return xs;
}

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
    const std::vector<double> xs = circular_arguments();
    const std::string_view swept[] = {"SIN(X)", "COS(X)", "(SIN(X))/(X)", "(COS(X)+Y)*X-SIN(X)",
                                      "SIN(X)+COS(X)*Y+SIN(X*Y)"};
    for (const std::string_view text : swept) check.sweep(text, xs);
    refusals();
    if (failures > 0) {
        std::printf("%d differences\n", failures);
        return 1;
    }
    std::printf("%zu formulas, and %zu with sines and cosines at %zu arguments: every made run gives what "
                "the evaluator's own runs give\n",
                SHAPES.size(), std::size(swept), xs.size());
    return 0;
}
