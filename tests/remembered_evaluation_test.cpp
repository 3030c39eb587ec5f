// A slot's evaluations at values of one variable, replayed where the value
// comes back: which slots can be, and that a replay leaves what the
// evaluation itself would have left, to the bit.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "formula/evaluator.h"
#include "formula/remembered_evaluation.h"
#include "workbench_fixture.h"

namespace workbench {
namespace {

class RememberedEvaluationTest : public ::testing::Test, protected testing::WorkbenchFixture {
protected:
    RememberedEvaluationTest() {
        // T, X and A exist from here on; X changes during the runs below.
        compiled(4, "T+X+A");
    }
    std::array<double*, 1> changing() { return {&value_of("X")}; }
};

TEST_F(RememberedEvaluationTest, OnlyCodeOfTheVariableAndUnchangingCellsIsReplayed) {
    struct Case {
        const char* text;
        bool replayable;
    };
    const std::vector<Case> cases = {
        {"COS(T)", true},
        {"T", true},  // no code at all
        {"5", true},
        {"(SIN(T))/(T)+COS(T)*(2*P)", true},  // a value folded from "P"
        {"A*T", true},                        // A does not change
        {"X", false},
        {"COS(T)-X", false},
        {"(X+1)*(T+1)", false},
        {"GAM(T)", false},  // the gamma function's cache is the evaluator's
    };
    for (const Case& c : cases) {
        compiled(0, c.text);
        EXPECT_EQ(RememberedEvaluation(bench.engine, 0, changing()).replayable(), c.replayable) << c.text;
    }
    bench.engine.slot(1).compiled = false;
    EXPECT_FALSE(RememberedEvaluation(bench.engine, 1, {}).replayable());
}

TEST_F(RememberedEvaluationTest, AReplayIsTheLastGoodEvaluationAtTheSameValue) {
    compiled(0, "A*T");
    value_of("A") = 2.0;
    RememberedEvaluation remembered(bench.engine, 0, changing());
    double& t = value_of("T");
    EXPECT_EQ(remembered.at(bench, t, 1.0).value, 2.0);
    // A is one of the cells that must not change between evaluations: that
    // it is not read again shows the replay.
    value_of("A") = 3.0;
    EXPECT_EQ(remembered.at(bench, t, 1.0).value, 2.0);
    EXPECT_EQ(remembered.at(bench, t, 1.5).value, 4.5);
    EXPECT_EQ(remembered.at(bench, t, 1.5).value, 4.5);
}

// Each formula of t at a run of values with repeats, with another slot that
// writes the same temporaries evaluated between (the formula with X for T,
// "P" and "E", so that it folds nothing), beside the same on a copy
// of the engine where every evaluation runs: the same value, failure,
// status and cells after each.
TEST_F(RememberedEvaluationTest, ReplaysLeaveWhatTheEvaluationsLeave) {
    const std::vector<const char*> formulas = {
        "COS(T)", "T*3", "(1)/(T-2)", "SQR(T)+T", "(SIN(T))/(T)+COS(T)*(2*P)+E^(2)", "T", "(T+1)*(T+2)*(T+3)",
    };
    const std::vector<double> times = {0.5, 0.5, 1.0, 1.0, 2.0, 2.0, -0.0, -0.0, 0.0, 0.0, 2.0, -1.0, -1.0, 0.5};
    for (const bool built_ins_stepped : {false, true}) {
        for (const char* text : formulas) {
            variable_value(bench.engine, VARIABLE_PI) = BUILT_IN_PI;
            compiled(0, text);
            std::string other = text;
            for (char& c : other)
                if (c == 'T' || c == 'P' || c == 'E') c = 'X';
            compiled(1, other);
            // "P" stepped after compilation, as a tool may step it: values
            // folded from it do not hold, and the code entries run.
            variable_value(bench.engine, VARIABLE_PI) = built_ins_stepped ? 3.0 : BUILT_IN_PI;
            const std::string what = std::string(text) + (built_ins_stepped ? ", P stepped" : "");
            FormulaEngineState reference = bench.engine;
            EvaluatorState reference_evaluator = bench.evaluator;
            RememberedEvaluation remembered(bench.engine, 0, changing());
            ASSERT_TRUE(remembered.replayable()) << what;
            double x = 0.25;
            for (const double time : times) {
                const Evaluation ours = remembered.at(bench, value_of("T"), time);
                std::swap(bench.engine, reference);
                std::swap(bench.evaluator, reference_evaluator);
                const Evaluation plain = evaluate_slot_at(bench, 0, value_of("T"), time);
                std::swap(bench.engine, reference);
                std::swap(bench.evaluator, reference_evaluator);
                const std::string at = what + " at " + std::to_string(time);
                EXPECT_EQ(ours.failed, plain.failed) << at;
                EXPECT_EQ(std::bit_cast<std::uint64_t>(ours.value), std::bit_cast<std::uint64_t>(plain.value)) << at;
                EXPECT_EQ(bench.engine.engine_status, reference.engine_status) << at;
                for (int c = 0; c < ENGINE_CELL_COUNT; ++c)
                    ASSERT_EQ(std::bit_cast<std::uint64_t>(bench.engine.cells[c]),
                              std::bit_cast<std::uint64_t>(reference.cells[c]))
                        << at << ": cell " << c;
                // The other slot, on both.
                x += 1.0;
                evaluate_slot_at(bench, 1, value_of("X"), x);
                std::swap(bench.engine, reference);
                evaluate_slot_at(bench, 1, value_of("X"), x);
                std::swap(bench.engine, reference);
            }
        }
    }
}

}  // namespace
}  // namespace workbench
