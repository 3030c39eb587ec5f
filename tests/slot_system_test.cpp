// The differential-equations tool's right-hand sides from formula slots:
// a run through them gives, step by step, the point, the cells and the
// status that evaluating every slot at every stage gives, to the bit, with
// the equations of t alone replayed where t comes back.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "formula/evaluator.h"
#include "tools/numeric/runge_kutta.h"
#include "tools/slot_system.h"
#include "workbench_fixture.h"

namespace workbench {
namespace {

using numeric::OdePoint;
using numeric::OdeEnd;
using numeric::OdeRun;
using numeric::Unknowns;

// What the engine holds after a stage.
struct Snapshot {
    std::array<double, ENGINE_CELL_COUNT> cells;
    EngineStatus status;
};

class SlotSystemTest : public ::testing::Test, protected testing::WorkbenchFixture {
protected:
    struct Run {
        OdeRun run;
        std::vector<Snapshot> after_stages;
    };

    // Runs the system from `start` with either right-hand sides, noting the
    // engine after each stage.
    template <class System>
    Run run(System& system, int n, const OdePoint& start) {
        Run result;
        const auto noted = [&](double t, const Unknowns& at, Unknowns& derivatives) {
            system(t, at, derivatives);
            result.after_stages.push_back({bench.engine.cells, bench.engine.engine_status});
        };
        result.run = numeric::solve_ode_system(noted, n, start, 0.25, 12);
        return result;
    }

    double* cell(const char* name) { return &value_of(name); }
};

bool same_bits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

TEST_F(SlotSystemTest, GivesWhatEvaluatingEverySlotAtEveryStageGives) {
    struct Case {
        std::vector<const char*> equations;
        OdeEnd end;
    };
    const std::vector<Case> cases = {
        {{"COS(T)", "X-Y", "Y-Z"}, OdeEnd::Complete},
        // Equations of t after others, over the same temporaries.
        {{"X-Y", "COS(T)*(2*T+1)", "(SIN(T))/(T+1)"}, OdeEnd::Complete},
        {{"(T+1)*(T+2)"}, OdeEnd::Complete},
        // Undefined at t = 1,5, the last stage of the fourth step.
        {{"Y", "(1)/(T-(3)/(2))"}, OdeEnd::Failed},
    };
    for (const Case& c : cases) {
        const int n = static_cast<int>(c.equations.size());
        compiled(5, "T+X+Y+Z");
        for (int i = 0; i < n; ++i) compiled(i, c.equations[i]);
        const std::array<double*, numeric::MAX_EQUATIONS> unknowns = {cell("X"), cell("Y"), cell("Z")};
        double* const t = cell("T");
        const OdePoint start{0.5, {1.0, -2.0, 0.75}};
        const FormulaEngineState before = bench.engine;

        SlotSystem system(bench, n, t, unknowns);
        const Run ours = run(system, n, start);
        bench.engine = before;
        // Every slot evaluated at every stage.
        const auto every_slot = [&](double time, const Unknowns& at, Unknowns& derivatives) {
            *t = time;
            for (int u = 0; u < n; ++u) *unknowns[u] = at[u];
            for (int i = 0; i < n; ++i) {
                const Evaluation evaluation = evaluate_slot_at(bench, i, *t, time);
                derivatives[i] = evaluation.failed ? numeric::UNDEFINED : evaluation.value;
                if (evaluation.failed) return;
            }
        };
        const Run plain = run(every_slot, n, start);

        const std::string what = c.equations[0];
        EXPECT_EQ(ours.run.end, c.end) << what;
        EXPECT_EQ(ours.run.end, plain.run.end) << what;
        EXPECT_EQ(ours.run.steps, plain.run.steps) << what;
        EXPECT_TRUE(same_bits(ours.run.last.t, plain.run.last.t)) << what;
        for (int u = 0; u < numeric::MAX_EQUATIONS; ++u)
            EXPECT_TRUE(same_bits(ours.run.last.unknowns[u], plain.run.last.unknowns[u])) << what << ": " << u;
        ASSERT_EQ(ours.after_stages.size(), plain.after_stages.size()) << what;
        for (std::size_t s = 0; s < ours.after_stages.size(); ++s) {
            EXPECT_EQ(ours.after_stages[s].status, plain.after_stages[s].status) << what << ", stage " << s;
            for (int k = 0; k < ENGINE_CELL_COUNT; ++k)
                ASSERT_TRUE(same_bits(ours.after_stages[s].cells[k], plain.after_stages[s].cells[k]))
                    << what << ", stage " << s << ": cell " << k;
        }
    }
}

}  // namespace
}  // namespace workbench
