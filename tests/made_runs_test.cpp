// The prepared code spelled out as a plan, the module made from a plan, and
// the made runs kept by content. Whether the module's run gives what the
// evaluator gives is checked in the browser build, which runs it
// (made_runs_check.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <optional>
#include <string>
#include <vector>

#include "formula/compiler.h"
#include "formula/made_runs.h"
#include "formula/run_plan.h"
#include "formula/wasm_runs.h"
#include "workbench_fixture.h"

namespace workbench {
namespace {

using testing::WorkbenchFixture;

class MadeRunsTest : public ::testing::Test, protected WorkbenchFixture {
protected:
    const PreparedCode& compiled(std::string_view text) {
        EXPECT_EQ(compile_formula(bench, text, 0), EngineStatus::Ok) << text;
        return bench.engine.slot(0).prepared;
    }
    // The engine's layout with the general way as a small function number,
    // as a wasm32 table index is (a native pointer is not one).
    static RunLayout small_layout() {
        RunLayout layout = run_layout();
        layout.general = 5;
        return layout;
    }
    std::uint16_t place_of(std::string_view name) {
        return variable_cell(*find_variable(bench.engine.variables, name)).address();
    }
};

TEST_F(MadeRunsTest, APlanSpellsOutEachStep) {
    // x^2 + 1 is one joined step: the square of X's cell, then plus the constant's.
    const std::optional<RunPlan> square = plan_run(compiled("X^(2)+1"));
    ASSERT_TRUE(square);
    ASSERT_EQ(square->steps.size(), 1u);
    const PlanStep& step = square->steps[0];
    ASSERT_TRUE(step.inner);
    EXPECT_EQ(step.inner->operation, PlanOperation::Square);
    EXPECT_EQ(step.inner->a.source, OperandSource::Cell);
    EXPECT_EQ(step.inner->a.place, place_of("X"));
    EXPECT_EQ(step.outer.operation, PlanOperation::Add);
    EXPECT_EQ(step.outer.a.source, OperandSource::Inner);
    EXPECT_EQ(step.outer.b.source, OperandSource::Cell);
    EXPECT_EQ(step.destination, bench.engine.slot(0).prepared.result);

    // sin x / x: the evaluator's sine, then the previous value over X.
    const std::optional<RunPlan> sine = plan_run(compiled("(SIN(X))/(X)"));
    ASSERT_TRUE(sine);
    ASSERT_EQ(sine->steps.size(), 2u);
    EXPECT_EQ(sine->steps[0].outer.operation, PlanOperation::Sine);
    EXPECT_NE(sine->steps[0].outer.function, 0u);
    EXPECT_EQ(sine->steps[1].outer.operation, PlanOperation::Divide);
    EXPECT_EQ(sine->steps[1].outer.a.source, OperandSource::Previous);

    EXPECT_EQ(plan_run(compiled("X^(-3)"))->steps[0].outer.exponent, -3);
}

TEST_F(MadeRunsTest, NoPlanForWhatOnlyTheGeneralWayRuns) {
    for (const std::string_view text : {"GAM(X)", "GAM(X)+Y", "3+4"})
        EXPECT_FALSE(plan_run(compiled(text))) << text;
    EXPECT_FALSE(plan_run(PreparedCode{}));
}

// A plan that reads or writes outside the cells, or names what is not
// there, makes no module; a sound one makes a module with the format's
// header.
TEST_F(MadeRunsTest, AModuleOnlyForAPlanInsideTheCells) {
    const RunLayout layout = small_layout();
    const RunPlan sound = *plan_run(compiled("SQR(1+SQR(X^(2)+1))/(1+(1)/(1+X))"));
    const std::optional<std::vector<std::uint8_t>> module = wasm_run_module(sound, layout);
    ASSERT_TRUE(module);
    const std::vector<std::uint8_t> header = {0x00, 0x61, 0x73, 0x6D, 0x01, 0x00, 0x00, 0x00};
    EXPECT_EQ(std::vector<std::uint8_t>(module->begin(), module->begin() + 8), header);

    struct Case {
        std::string what;
        void (*damage)(RunPlan&, RunLayout&);
    };
    const std::vector<Case> cases = {
        {"an operand past the cells",
         [](RunPlan& plan, RunLayout&) { plan.steps[0].outer.b = {OperandSource::Cell, ENGINE_CELL_COUNT}; }},
        {"a destination past the cells",
         [](RunPlan& plan, RunLayout&) { plan.steps[0].destination = ENGINE_CELL_COUNT; }},
        {"the inner value where there is none",
         [](RunPlan& plan, RunLayout&) {
             plan.steps[1].inner.reset();
             plan.steps[1].outer.a = {OperandSource::Inner, 0};
         }},
        {"a whole power beyond 16",
         [](RunPlan& plan, RunLayout&) {
             plan.steps[0].outer = {.operation = PlanOperation::WholePower, .a = {}, .b = {}, .exponent = 17};
         }},
        {"a call of no function",
         [](RunPlan& plan, RunLayout&) {
             plan.steps[0].outer = {.operation = PlanOperation::CallOne, .a = {}, .b = {}, .function = 0};
         }},
        {"one function called with two signatures",
         [](RunPlan& plan, RunLayout&) {
             plan.steps[0].outer = {.operation = PlanOperation::CallOne, .a = {}, .b = {}, .function = 7};
             plan.steps[1].outer = {.operation = PlanOperation::CallTwo, .a = {}, .b = {}, .function = 7};
         }},
        {"no general way to hand a failure to", [](RunPlan&, RunLayout& layout) { layout.general = 0; }},
        {"more cells than the engine has", [](RunPlan&, RunLayout& layout) { layout.cell_count += 1; }},
        {"cells past 4 GB", [](RunPlan&, RunLayout& layout) { layout.cells = 0xFFFFFF00u; }},
        {"no steps", [](RunPlan& plan, RunLayout&) { plan.steps.clear(); }},
        {"more steps than code entries",
         [](RunPlan& plan, RunLayout&) { plan.steps.resize(MAX_CODE_ENTRIES + 1, plan.steps[0]); }},
    };
    for (const Case& c : cases) {
        RunPlan plan = sound;
        RunLayout damaged = layout;
        c.damage(plan, damaged);
        EXPECT_FALSE(wasm_run_module(plan, damaged)) << c.what;
    }
}

// The sine and the cosine are written out into the module as far as it
// stays within what the browser compiles at once; beyond that they are
// called.
TEST_F(MadeRunsTest, SinesAreWrittenOutWithinTheModuleBound) {
    const RunLayout layout = small_layout();
    const auto size = [&](std::string_view text) {
        // Each function as a small number, as a wasm32 table index is.
        RunPlan plan = *plan_run(compiled(text));
        std::vector<std::uintptr_t> functions;
        for (PlanStep& step : plan.steps) {
            if (step.outer.function == 0) continue;
            auto known = std::find(functions.begin(), functions.end(), step.outer.function);
            if (known == functions.end()) known = functions.insert(functions.end(), step.outer.function);
            step.outer.function = 10 + static_cast<std::uintptr_t>(known - functions.begin());
        }
        const std::optional<std::vector<std::uint8_t>> module = wasm_run_module(plan, layout);
        EXPECT_TRUE(module) << text;
        return module ? module->size() : 0;
    };
    // A call is a few bytes; the sine written out is hundreds.
    EXPECT_GT(size("SIN(X)/X"), size("EXP(X)/X") + 500);
    EXPECT_GT(size("COS(X)/X"), size("EXP(X)/X") + 500);
    // Two of three written out, the third called.
    EXPECT_GT(size("SIN(X)+COS(X)+SIN(Y)"), size("SIN(X)+COS(X)+EXP(Y)") - 16);
    for (const std::string_view text :
         {"SIN(X)+COS(X)+SIN(Y)", "SIN(X)+SIN(Y)+SIN(X*Y)+COS(X-Y)+COS(X+Y)+SIN(X/Y)*COS(Y/X)",
          "SIN(X)+SIN(X+1)+SIN(X+2)+SIN(X+3)+SIN(X+4)+SIN(X+5)+SIN(X+6)+SIN(X+7)+SIN(X+8)+SIN(X+9)"})
        EXPECT_LE(size(text), LARGEST_RUN_MODULE) << text;
}

// The plan worked out step by step in C++ as the made module does it, so
// that a plan that says something other than the evaluator's steps shows
// here, in every build (an operation added to the evaluator and spelled out
// wrongly, say).
struct PlanValues {
    const double* cells;
    double previous = 0.0;
    double inner = 0.0;
    std::vector<std::pair<std::uint16_t, double>> written;

    double cell(std::uint16_t place) const {
        for (auto k = written.rbegin(); k != written.rend(); ++k)
            if (k->first == place) return k->second;
        return cells[place];
    }
    double operand(const PlanOperand& o) const {
        switch (o.source) {
        case OperandSource::Cell: return cell(o.place);
        case OperandSource::Previous: return previous;
        case OperandSource::Inner: return inner;
        }
        return 0.0;
    }
    double value(const PlanCalculation& c) const {
        const double a = operand(c.a);
        const auto b = [&] { return operand(c.b); };
        switch (c.operation) {
        case PlanOperation::Add: return a + b();
        case PlanOperation::Subtract: return a - b();
        case PlanOperation::Multiply: return a * b();
        case PlanOperation::Divide: return a / b();
        case PlanOperation::Negate: return -a;
        case PlanOperation::Absolute: return std::fabs(a);
        case PlanOperation::Root: return std::sqrt(a);
        case PlanOperation::Square: return a * a;
        case PlanOperation::NegatedSquare: return -(a * a);
        case PlanOperation::WholePower: {
            double result = 1.0;
            double square = a;
            for (int n = std::abs(c.exponent); n != 0; n >>= 1) {
                if (n & 1) result *= square;
                square *= square;
            }
            return c.exponent < 0 ? 1.0 / result : result;
        }
        case PlanOperation::CallOne:
        case PlanOperation::Sine:
        case PlanOperation::Cosine: return reinterpret_cast<double (*)(double)>(c.function)(a);
        case PlanOperation::CallTwo: return reinterpret_cast<double (*)(double, double)>(c.function)(a, b());
        }
        return 0.0;
    }
};

TEST_F(MadeRunsTest, APlanGivesWhatTheEvaluatorGives) {
    const std::string_view formulas[] = {
        "X/Y", "-X", "ABS(X-Y)", "SQR(X)", "X^(0)", "X^(3)", "X^(-3)", "X^(16)", "X^(-16)", "(X+Y)^(7)",
        "X^(2.5)*Y+X", "EXP(X)*2+Y", "LOG(X)*Y", "(X)&(Y)", "(3)$(X)", "SIN(X)/X", "COS(X)-Y", "TAN(X)*Y",
        "CTG(X)+Y", "ASN(Y/4)*X", "ACS(Y/4)-X", "ATN(X)*Y", "ACT(X)+Y", "Y-(X*Y)^(2)", "SQR(X-Y)*X",
        "SQR(X+Y)/Y", "SQR(X*Y)-X", "-(X+Y)*Y", "-(X-Y)/X", "(X*Y+X)*Y", "Y*(X*Y-X)", "X-(X-Y)*Y",
        "SQR(X^(2)+Y)*X", "SQR(1+SQR(X))*Y", "-((X-Y)^(2))*X", "SQR(Y-X*Y)/X", "(X*2+Y)^(2)*X",
        "SQR(1+SQR(X^(2)+1))/(1+(1)/(1+X))", "(1)/(S*SQR(2*P))*EXP(-((X-M)^(2))/(2*S^(2)))",
        "(X+Y)/(X-Y)", "(X-Y)*(X+Y)*(X*Y)",
        "(((((((((2*X-3)*X+1)*X+4)*X-5)*X+2)*X+7)*X-1)*X+6)*X-8)*X+9",
        "2*X^(10)-3*X^(9)+X^(8)+4*X^(7)-5*X^(6)+2*X^(5)+7*X^(4)-X^(3)+6*X^(2)-8*X+9",
    };
    const double points[][2] = {{0.7, 3.0}, {2.5, 1.5}, {-1.25, 2.0}};
    for (const std::string_view text : formulas) {
        const std::optional<RunPlan> plan = plan_run(compiled(text));
        ASSERT_TRUE(plan) << text;
        for (const auto& [x, y] : points) {
            for (const auto& [name, value] : {std::pair{"X", x}, {"Y", y}, {"S", 1.5}, {"M", 0.3}})
                if (const std::optional<int> index = find_variable(bench.engine.variables, name))
                    variable_value(bench.engine, *index) = value;
            PlanValues values{bench.engine.cells.data(), 0.0, 0.0, {}};
            for (const PlanStep& step : plan->steps) {
                if (step.inner) values.inner = values.value(*step.inner);
                values.previous = values.value(step.outer);
                values.written.emplace_back(step.destination, values.previous);
            }
            const Evaluation evaluation = evaluate_slot(bench, 0);
            const std::string what = std::string(text) + " at " + std::to_string(x) + ", " + std::to_string(y);
            if (evaluation.failed) continue;  // failures: made_runs_check.cpp, in the browser build
            EXPECT_EQ(std::bit_cast<std::uint64_t>(values.previous), std::bit_cast<std::uint64_t>(evaluation.value))
                << what << ": " << values.previous << " against " << evaluation.value;
            for (const auto& [place, value] : values.written) {
                const double last = values.cell(place);  // the last value written there
                EXPECT_EQ(std::bit_cast<std::uint64_t>(last), std::bit_cast<std::uint64_t>(bench.engine.cells[place]))
                    << what << ": cell " << place;
            }
        }
    }
}

// A compiler that notes what it was given and hands out made-up runs.
std::vector<std::size_t> compiled_sizes;
double made_up_run(FormulaEngineState&, EvaluatorState&, const FormulaRecord&, const double*, double) { return 1.0; }
evaluator_runs::Run noting_compiler(const std::uint8_t*, std::size_t size) {
    compiled_sizes.push_back(size);
    return made_up_run;
}
evaluator_runs::Run refusing_compiler(const std::uint8_t*, std::size_t size) {
    compiled_sizes.push_back(size);
    return nullptr;
}

TEST_F(MadeRunsTest, RunsAreMadeOncePerContentUpToTheBound) {
    compiled_sizes.clear();
    MadeRuns runs(2, small_layout());
    const PreparedCode first = compiled("X^(2)+1");
    EXPECT_EQ(runs.run_for(first, noting_compiler), made_up_run);
    // The same steps again, compiled anew: no second module.
    EXPECT_EQ(runs.run_for(compiled("X^(2)+1"), noting_compiler), made_up_run);
    EXPECT_EQ(compiled_sizes.size(), 1u);
    EXPECT_EQ(runs.run_for(compiled("SQR(1+SQR(X^(2)+1))/(1+(1)/(1+X))"), noting_compiler), made_up_run);
    EXPECT_EQ(compiled_sizes.size(), 2u);
    // Past the bound: no more made, the made ones still given.
    EXPECT_EQ(runs.run_for(compiled("X*Y"), noting_compiler), nullptr);
    EXPECT_EQ(compiled_sizes.size(), 2u);
    EXPECT_EQ(runs.run_for(first, noting_compiler), made_up_run);
    EXPECT_EQ(runs.size(), 2u);

    // Nothing is made without a compiler, for code that is not prepared or
    // that only the general way runs; a refusal is kept.
    MadeRuns others(10, small_layout());
    EXPECT_EQ(others.run_for(first, nullptr), nullptr);
    EXPECT_EQ(others.run_for(PreparedCode{}, noting_compiler), nullptr);
    EXPECT_EQ(others.run_for(compiled("GAM(X)"), noting_compiler), nullptr);
    EXPECT_EQ(compiled_sizes.size(), 2u);
    EXPECT_EQ(others.run_for(first, refusing_compiler), nullptr);
    EXPECT_EQ(others.run_for(first, noting_compiler), nullptr);
    EXPECT_EQ(compiled_sizes.size(), 3u);
}

// Without a compiler (every build but the page's) a slot keeps the
// evaluator's own runs.
TEST_F(MadeRunsTest, NoCompilerNoMadeRun) {
    set_run_compiler(nullptr);
    EXPECT_EQ(made_run(compiled("X^(2)+1")), nullptr);
}

}  // namespace
}  // namespace workbench
