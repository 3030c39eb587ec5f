// The evaluator's time per evaluation on the six formulas of
// evaluator_bench, with nothing but the standard library, so that the same
// program runs natively and in node (scripts/bench-web runs both side by
// side). Prints one line per formula and measurement: name, ns, checksum.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "formula/compiler.h"
#include "formula/evaluator.h"
#include "platform/headless_platform.h"
#include "app/workbench.h"

namespace {

using workbench::Workbench;

struct Formula {
    std::string_view name;
    std::string_view linear_text;  // as the translator reads the drawn formula
};

constexpr std::array<Formula, 6> FORMULAS = {{
    {"x^2+1", "X^(2)+1"},
    {"sin(x)/x", "(SIN(X))/(X)"},
    {"normal_density", "(1)/(S*SQR(2*P))*EXP(-((X-M)^(2))/(2*S^(2)))"},
    {"poly10_powers",
     "2*X^(10)-3*X^(9)+X^(8)+4*X^(7)-5*X^(6)+2*X^(5)+7*X^(4)-X^(3)+6*X^(2)-8*X+9"},
    {"poly10_horner", "(((((((((2*X-3)*X+1)*X+4)*X-5)*X+2)*X+7)*X-1)*X+6)*X-8)*X+9"},
    {"nested_root", "(SQR(1+SQR(X^(2)+1)))/(1+(1)/(1+X))"},
}};

constexpr int ARGUMENT_COUNT = 256;

class CompiledFormula {
public:
    explicit CompiledFormula(const Formula& formula) {
        if (workbench::compile_formula(bench_, formula.linear_text, 0) != workbench::EngineStatus::Ok)
            throw std::runtime_error("does not compile: " + std::string(formula.linear_text));
        x_ = variable("X");
        if (double* m = variable("M")) *m = 0.3;
        if (double* s = variable("S")) *s = 1.5;
    }
    double operator()(double x) {
        *x_ = x;
        return workbench::evaluate_slot(bench_, 0).value;
    }

private:
    double* variable(std::string_view name) {
        const std::optional<int> index = workbench::find_variable(bench_.engine.variables, name);
        return index ? &workbench::variable_value(bench_.engine, *index) : nullptr;
    }
    workbench::HeadlessPlatform platform_;
    Workbench bench_{platform_};
    double* x_ = nullptr;
};

// One run of `count` evaluations; the sum of the values keeps them from
// being optimised away. Out of line, so that each run is a call of its own:
// a wasm engine compiles a function anew for speed only for its later calls.
template <bool dependent>
[[gnu::noinline]] double run_once(CompiledFormula& f, const std::array<double, ARGUMENT_COUNT>& x,
                                  long count, double zero) {
    double value = 0.0;
    double sum = 0.0;
    for (long k = 0; k < count; ++k) {
        const double argument = x[static_cast<std::size_t>(k % ARGUMENT_COUNT)] +
                                (dependent ? zero * value : 0.0);
        value = f(argument);
        sum += value;
    }
    return sum;
}

// Median of five runs, in ns per evaluation, after one run to warm up. The
// dependent run feeds 0 x the last value into the next argument, so each
// evaluation waits for the one before.
template <bool dependent>
double time_per_evaluation(CompiledFormula& f, const std::array<double, ARGUMENT_COUNT>& x,
                           long count, double zero, double& checksum) {
    checksum += run_once<dependent>(f, x, count / 4, zero);
    std::vector<double> runs;
    for (int run = 0; run < 5; ++run) {
        const auto start = std::chrono::steady_clock::now();
        checksum += run_once<dependent>(f, x, count, zero);
        const auto end = std::chrono::steady_clock::now();
        runs.push_back(std::chrono::duration<double, std::nano>(end - start).count() /
                       static_cast<double>(count));
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const long count = argc > 1 ? std::atol(argv[1]) : 2'000'000;
    // Read from the command line's absence, so that the compiler cannot fold it.
    const double zero = argc > 2 ? std::atof(argv[2]) : static_cast<double>(argc > 99);
    std::array<double, ARGUMENT_COUNT> x{};
    for (int k = 0; k < ARGUMENT_COUNT; ++k) x[static_cast<std::size_t>(k)] = 0.5 + 2.0 * k / ARGUMENT_COUNT;
    for (const Formula& formula : FORMULAS) {
        auto compiled = std::make_unique<CompiledFormula>(formula);
        double checksum = 0.0;
        const double independent = time_per_evaluation<false>(*compiled, x, count, zero, checksum);
        const double dependent = time_per_evaluation<true>(*compiled, x, count, zero, checksum);
        std::printf("%s %.2f %.2f %.6e\n", std::string(formula.name).c_str(), independent,
                    dependent, checksum);
    }
    return 0;
}
