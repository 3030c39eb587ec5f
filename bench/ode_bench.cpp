// The differential-equations tool's largest run beside the same system
// integrated by a Runge-Kutta loop written out in C++: three equations
// (x' = cos t, y' = x - y, z' = y - z from 0) over [0; 60000] at the step
// 1, 60 000 whole steps and one more, keeping every 301st point as the
// tool's plot does.
//   formulas: the three compiled formulas, integrated through the numeric
//     layer with the tool's own right-hand sides (SlotSystem), as the tool
//     runs them;
//   native: the fully inlined loop of the same arithmetic, the limit.
// After the usual table the program prints the medians and their ratio.
//
//   cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-release --target ode_bench
//   build-release/bench/ode_bench [--benchmark_repetitions=5 ...]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/workbench.h"
#include "formula/compiler.h"
#include "formula/input_driver.h"
#include "platform/headless_platform.h"
#include "tools/numeric/runge_kutta.h"
#include "tools/slot_system.h"

namespace {

using workbench::numeric::OdePoint;
using workbench::numeric::OdeRun;

constexpr int STEPS = 60001;
constexpr double STEP = 1.0;
constexpr int KEEP_EVERY = 301;  // 60 000 / 200 + 1, as the tool's plot
constexpr int KEPT = 200;

// The points the plot keeps, as the tool's after_step keeps them.
struct KeptPoints {
    std::array<OdePoint, KEPT> points{};
    int count = 0;
    bool operator()(int j, const OdePoint& point) {
        if (j % KEEP_EVERY == 0 && count < KEPT) points[count++] = point;
        return true;
    }
};

class CompiledSystem {
public:
    CompiledSystem() {
        const std::array<const char*, 3> equations = {"COS(T)", "X-Y", "Y-Z"};
        for (int i = 0; i < 3; ++i) {
            if (workbench::compile_formula(bench_, equations[i], i) != workbench::EngineStatus::Ok)
                throw std::runtime_error(std::string("does not compile: ") + equations[i]);
        }
    }
    OdeRun run(KeptPoints& kept) {
        workbench::SlotSystem system{bench_, 3, &variable('t'),
                                           {&variable('x'), &variable('y'), &variable('z')}};
        return workbench::numeric::solve_ode_system(system, 3, OdePoint{}, STEP, STEPS, kept);
    }

private:
    double& variable(char letter) { return workbench::variable_value_address(bench_, letter); }
    workbench::HeadlessPlatform platform_;
    workbench::Workbench bench_{platform_};
};

// The classical Runge-Kutta step written out for this one system.
[[gnu::noinline]] OdeRun native_run(KeptPoints& kept) {
    OdeRun run;
    double t = 0.0, x = 0.0, y = 0.0, z = 0.0;
    const double h = STEP;
    for (int j = 1; j <= STEPS; ++j) {
        const double k1x = h * std::cos(t), k1y = h * (x - y), k1z = h * (y - z);
        const double x2 = x + 0.5 * k1x, y2 = y + 0.5 * k1y, z2 = z + 0.5 * k1z;
        const double k2x = h * std::cos(t + 0.5 * h), k2y = h * (x2 - y2), k2z = h * (y2 - z2);
        const double x3 = x + 0.5 * k2x, y3 = y + 0.5 * k2y, z3 = z + 0.5 * k2z;
        const double k3x = h * std::cos(t + 0.5 * h), k3y = h * (x3 - y3), k3z = h * (y3 - z3);
        const double x4 = x + k3x, y4 = y + k3y, z4 = z + k3z;
        const double k4x = h * std::cos(t + h), k4y = h * (x4 - y4), k4z = h * (y4 - z4);
        t = t + h;
        x = x + (k1x + 2.0 * (k2x + k3x) + k4x) / 6.0;
        y = y + (k1y + 2.0 * (k2y + k3y) + k4y) / 6.0;
        z = z + (k1z + 2.0 * (k2z + k3z) + k4z) / 6.0;
        run.steps = j;
        run.last = {t, {x, y, z}};
        kept(j, run.last);
    }
    return run;
}

// The two must reach the same point before their times mean anything.
bool agree(CompiledSystem& system) {
    KeptPoints ours, native;
    const OdeRun a = system.run(ours);
    const OdeRun b = native_run(native);
    bool same = a.end == workbench::numeric::OdeEnd::Complete && a.steps == b.steps &&
                ours.count == native.count && a.last.t == b.last.t;
    for (int i = 0; i < 3; ++i) same = same && std::fabs(a.last.unknowns[i] - b.last.unknowns[i]) < 1e-9;
    if (!same)
        std::fprintf(stderr, "formulas reach t = %g (%d steps), native t = %g (%d steps)\n", a.last.t,
                     a.steps, b.last.t, b.steps);
    return same;
}

void BM_Formulas(benchmark::State& state, CompiledSystem* system) {
    for (auto _ : state) {
        KeptPoints kept;
        OdeRun run = system->run(kept);
        benchmark::DoNotOptimize(run);
        benchmark::DoNotOptimize(kept);
    }
}

void BM_Native(benchmark::State& state) {
    for (auto _ : state) {
        KeptPoints kept;
        OdeRun run = native_run(kept);
        benchmark::DoNotOptimize(run);
        benchmark::DoNotOptimize(kept);
    }
}

class SummaryReporter : public benchmark::ConsoleReporter {
public:
    SummaryReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times_[run.benchmark_name()].push_back(run.GetAdjustedCPUTime());
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        const double ours = median("formulas");
        const double native = median("native");
        if (ours > 0 && native > 0)
            std::printf("\nthe largest run, ms: formulas %.2f, native %.2f, formulas / native %.2f "
                        "(target: within 3x)\n", ours, native, ours / native);
        ConsoleReporter::Finalize();
    }

private:
    double median(const std::string& name) const {
        const auto found = times_.find(name);
        if (found == times_.end()) return 0.0;
        std::vector<double> times = found->second;
        std::sort(times.begin(), times.end());
        const std::size_t n = times.size();
        return n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2.0;
    }
    std::map<std::string, std::vector<double>> times_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    CompiledSystem system;
    if (!agree(system)) return 1;
    benchmark::RegisterBenchmark("formulas", BM_Formulas, &system)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("native", BM_Native)->Unit(benchmark::kMillisecond);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
