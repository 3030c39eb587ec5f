// The formula evaluator beside the same formulas written as native C++
// functions and as muparser expressions, and as ExprTk expressions when the
// build is given its header (-DWORKBENCH_EXPRTK_INCLUDE=DIR, see
// CMakeLists.txt). Each formula is evaluated at a
// cycle of arguments, one evaluation per iteration, measured two ways:
//   independent: the arguments are known in advance, so the processor may
//     overlap one evaluation with the next (a table, a plot);
//   dependent: each argument waits for the previous result, as in the
//     differential-equation and limit tools, so one evaluation's whole
//     latency is paid before the next can start.
// Independent evaluations are also measured batched: evaluate_many at a
// block of arguments per call, as the tools that know their arguments in
// advance use it. After the usual table the program prints, per
// measurement, the time per evaluation of each and the ratios.
//
//   cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-release --target evaluator_bench
//   build-release/bench/evaluator_bench [--benchmark_repetitions=5 ...]

#include <benchmark/benchmark.h>
#include <muParser.h>
#if WORKBENCH_EXPRTK
#include <exprtk.hpp>
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "formula/compiler.h"
#include "formula/evaluator.h"
#include "platform/headless_platform.h"
#include "app/workbench.h"

namespace {

using workbench::Workbench;

// The workbench's own pi, so that the three agree to the last digits.
constexpr double PI = workbench::BUILT_IN_PI;
// The parameters of the normal density; x is the argument that varies.
constexpr double MEAN = 0.3;
constexpr double SIGMA = 1.5;

// The native functions are called as functions, once per evaluation, as a
// tool would call a formula compiled in.
using NativeFormula = double (*)(double x, double m, double s);

[[gnu::noinline]] double native_square_plus_one(double x, double, double) { return x * x + 1.0; }

[[gnu::noinline]] double native_sinc(double x, double, double) { return std::sin(x) / x; }

[[gnu::noinline]] double native_normal_density(double x, double m, double s) {
    return 1.0 / (s * std::sqrt(2.0 * PI)) * std::exp(-((x - m) * (x - m)) / (2.0 * (s * s)));
}

[[gnu::noinline]] double native_polynomial_powers(double x, double, double) {
    return 2.0 * std::pow(x, 10.0) - 3.0 * std::pow(x, 9.0) + std::pow(x, 8.0) +
           4.0 * std::pow(x, 7.0) - 5.0 * std::pow(x, 6.0) + 2.0 * std::pow(x, 5.0) +
           7.0 * std::pow(x, 4.0) - std::pow(x, 3.0) + 6.0 * (x * x) - 8.0 * x + 9.0;
}

[[gnu::noinline]] double native_polynomial_horner(double x, double, double) {
    return (((((((((2.0 * x - 3.0) * x + 1.0) * x + 4.0) * x - 5.0) * x + 2.0) * x + 7.0) * x -
              1.0) * x + 6.0) * x - 8.0) * x + 9.0;
}

[[gnu::noinline]] double native_nested_root(double x, double, double) {
    return std::sqrt(1.0 + std::sqrt(x * x + 1.0)) / (1.0 + 1.0 / (1.0 + x));
}

struct Formula {
    std::string_view name;
    std::string_view linear_text;  // as the translator reads the drawn formula
    std::string_view muparser_text;  // ExprTk reads the same text
    NativeFormula native;
};

const std::array<Formula, 6> FORMULAS = {{
    {"x^2+1", "X^(2)+1", "x^2+1", native_square_plus_one},
    {"sin(x)/x", "(SIN(X))/(X)", "sin(x)/x", native_sinc},
    {"normal_density", "(1)/(S*SQR(2*P))*EXP(-((X-M)^(2))/(2*S^(2)))",
     "1/(s*sqrt(2*p))*exp(-((x-m)^2)/(2*s^2))", native_normal_density},
    {"poly10_powers",
     "2*X^(10)-3*X^(9)+X^(8)+4*X^(7)-5*X^(6)+2*X^(5)+7*X^(4)-X^(3)+6*X^(2)-8*X+9",
     "2*x^10-3*x^9+x^8+4*x^7-5*x^6+2*x^5+7*x^4-x^3+6*x^2-8*x+9", native_polynomial_powers},
    {"poly10_horner",
     "(((((((((2*X-3)*X+1)*X+4)*X-5)*X+2)*X+7)*X-1)*X+6)*X-8)*X+9",
     "(((((((((2*x-3)*x+1)*x+4)*x-5)*x+2)*x+7)*x-1)*x+6)*x-8)*x+9", native_polynomial_horner},
    {"nested_root", "(SQR(1+SQR(X^(2)+1)))/(1+(1)/(1+X))", "sqrt(1+sqrt(x^2+1))/(1+1/(1+x))",
     native_nested_root},
}};

// The arguments the evaluations cycle through; all lie in every formula's domain.
constexpr int ARGUMENT_COUNT = 256;
std::array<double, ARGUMENT_COUNT> make_arguments() {
    std::array<double, ARGUMENT_COUNT> x{};
    for (int k = 0; k < ARGUMENT_COUNT; ++k) x[k] = 0.5 + 2.0 * k / ARGUMENT_COUNT;
    return x;
}

#if WORKBENCH_EXPRTK
constexpr bool WITH_EXPRTK = true;
#else
constexpr bool WITH_EXPRTK = false;
#endif

// One formula in the workbench's evaluator, in muparser and in ExprTk.
class FormulaUnderTest {
public:
    FormulaUnderTest(const Formula& formula, int slot) : formula_(formula), slot_(slot) {
        if (workbench::compile_formula(bench_, formula.linear_text, slot) != workbench::EngineStatus::Ok)
            throw std::runtime_error("does not compile: " + std::string(formula.linear_text));
        x_cell_ = variable("X");
        record_ = &bench_.engine.slot(slot);
        if (double* m = variable("M")) *m = MEAN;
        if (double* s = variable("S")) *s = SIGMA;

        parser_.DefineVar("x", &muparser_x_);
        parser_.DefineVar("m", &muparser_m_);
        parser_.DefineVar("s", &muparser_s_);
        parser_.DefineConst("p", PI);
        parser_.SetExpr(std::string(formula.muparser_text));
#if WORKBENCH_EXPRTK
        exprtk_symbols_.add_variable("x", exprtk_x_);
        exprtk_symbols_.add_variable("m", exprtk_m_);
        exprtk_symbols_.add_variable("s", exprtk_s_);
        exprtk_symbols_.add_constant("p", PI);
        exprtk_expression_.register_symbol_table(exprtk_symbols_);
        exprtk::parser<double> exprtk_parser;
        if (!exprtk_parser.compile(std::string(formula.muparser_text), exprtk_expression_))
            throw std::runtime_error("ExprTk does not compile: " + std::string(formula.muparser_text));
#endif
    }

    const Formula& formula() const { return formula_; }

    // As a tool evaluates its function at one argument (slot_function).
    double evaluator(double x) {
        return workbench::evaluate_slot_at(bench_, *record_, *x_cell_, x).value;
    }
    // The evaluator at n arguments in one call; the number of failures.
    int batched(const double* x, double* results, unsigned char* failed, int n) {
        return workbench::evaluate_many(bench_, slot_, *x_cell_, x, results, failed, n);
    }
    double native(double x) const { return formula_.native(x, MEAN, SIGMA); }
    double muparser(double x) {
        muparser_x_ = x;
        return parser_.Eval();
    }
#if WORKBENCH_EXPRTK
    double exprtk(double x) {
        exprtk_x_ = x;
        return exprtk_expression_.value();
    }
#else
    double exprtk(double) { return 0.0; }  // not built
#endif

private:
    // The value of a variable of the formula, or null when it has none of that name.
    double* variable(std::string_view name) {
        const std::optional<int> index = workbench::find_variable(bench_.engine.variables, name);
        return index ? &workbench::variable_value(bench_.engine, *index) : nullptr;
    }

    const Formula& formula_;
    int slot_;
    workbench::HeadlessPlatform platform_;
    Workbench bench_{platform_};
    double* x_cell_ = nullptr;
    const workbench::FormulaRecord* record_ = nullptr;  // the slot's, looked up once as slot_function does

    mu::Parser parser_;
    double muparser_x_ = 0.0;
    double muparser_m_ = MEAN;
    double muparser_s_ = SIGMA;
#if WORKBENCH_EXPRTK
    double exprtk_x_ = 0.0;
    double exprtk_m_ = MEAN;
    double exprtk_s_ = SIGMA;
    exprtk::symbol_table<double> exprtk_symbols_;
    exprtk::expression<double> exprtk_expression_;
#endif
};

// The arguments of one batched call: as many as a graph has pixel columns
// and more, over the same range as the cycle.
constexpr int BATCH = 1024;
std::vector<double> make_batch() {
    std::vector<double> x(BATCH);
    for (int k = 0; k < BATCH; ++k) x[k] = 0.5 + 2.0 * k / BATCH;
    return x;
}

// All of them must give the same values before their times mean anything,
// and the batched evaluator exactly what the scalar one gives.
bool agree(FormulaUnderTest& f, const std::array<double, ARGUMENT_COUNT>& arguments,
           const std::vector<double>& batch) {
    for (double x : arguments) {
        const double native = f.native(x);
        const double tolerance = 1e-12 * std::max(1.0, std::fabs(native));
        const double ours = f.evaluator(x);
        const double theirs = f.muparser(x);
        const double exprtk = WITH_EXPRTK ? f.exprtk(x) : native;
        if (std::fabs(ours - native) > tolerance || std::fabs(theirs - native) > tolerance ||
            std::fabs(exprtk - native) > tolerance) {
            std::fprintf(stderr,
                         "%s at x = %g: evaluator %.17g, native %.17g, muparser %.17g, ExprTk %.17g\n",
                         std::string(f.formula().name).c_str(), x, ours, native, theirs, exprtk);
            return false;
        }
    }
    std::vector<double> results(batch.size());
    std::vector<unsigned char> failed(batch.size());
    if (f.batched(batch.data(), results.data(), failed.data(), BATCH) != 0) return false;
    for (int k = 0; k < BATCH; ++k) {
        if (results[k] != f.evaluator(batch[k])) {
            std::fprintf(stderr, "%s at x = %g: batched %.17g, scalar %.17g\n",
                         std::string(f.formula().name).c_str(), batch[k], results[k],
                         f.evaluator(batch[k]));
            return false;
        }
    }
    return true;
}

enum class Contender { Evaluator, Native, Muparser, Batched, Exprtk };
constexpr std::array<std::string_view, 5> CONTENDER_NAMES = {"evaluator", "native", "muparser",
                                                             "batched", "exprtk"};

enum class Measurement { Independent, Dependent };
constexpr std::array<std::string_view, 2> MEASUREMENT_NAMES = {"independent", "dependent"};

template <Contender contender>
double evaluate(FormulaUnderTest& f, double x) {
    if constexpr (contender == Contender::Evaluator) return f.evaluator(x);
    else if constexpr (contender == Contender::Native) return f.native(x);
    else if constexpr (contender == Contender::Exprtk) return f.exprtk(x);
    else return f.muparser(x);
}

template <Contender contender>
void run_independent(benchmark::State& state, FormulaUnderTest& f,
                     const std::array<double, ARGUMENT_COUNT>& arguments) {
    unsigned k = 0;
    for (auto _ : state) {
        const double x = arguments[k++ % ARGUMENT_COUNT];
        double value = evaluate<contender>(f, x);
        benchmark::DoNotOptimize(value);
    }
    state.SetItemsProcessed(state.iterations());
}

// BATCH evaluations per iteration, one call of evaluate_many.
void run_batched(benchmark::State& state, FormulaUnderTest& f, const std::vector<double>& batch) {
    std::vector<double> results(batch.size());
    std::vector<unsigned char> failed(batch.size());
    for (auto _ : state) {
        f.batched(batch.data(), results.data(), failed.data(), BATCH);
        benchmark::DoNotOptimize(results.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * BATCH);
}

// The next argument is the next of the cycle plus 0 times the last value:
// the same arguments, but each one waits for the previous evaluation. The
// 0 is hidden from the compiler; the multiplication and addition it costs
// are the same for all three contenders.
template <Contender contender>
void run_dependent(benchmark::State& state, FormulaUnderTest& f,
                   const std::array<double, ARGUMENT_COUNT>& arguments) {
    double zero = 0.0;
    benchmark::DoNotOptimize(zero);
    double value = 0.0;
    unsigned k = 0;
    for (auto _ : state) {
        const double x = arguments[k++ % ARGUMENT_COUNT] + zero * value;
        value = evaluate<contender>(f, x);
    }
    benchmark::DoNotOptimize(value);
    state.SetItemsProcessed(state.iterations());
}

// The console table, then for each measurement and formula the median time
// per evaluation of each contender and the ratios to native and muparser.
// The independent table has the batched evaluator (evaluate_many) and the
// scalar one (evaluate_formula, one call per evaluation); the dependent
// one only the scalar evaluator, the way such a tool must use it.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    SummaryReporter()
        : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times_[run.benchmark_name()].push_back(run.GetAdjustedCPUTime());
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        std::FILE* out = stdout;
        std::fprintf(out, "\nindependent evaluations (batched: evaluate_many, %d arguments a call; "
                          "scalar: evaluate_formula)\n", BATCH);
        std::fprintf(out, "%-16s %10s %10s %10s %10s %10s %10s %10s %10s  %s\n", "formula",
                     "batched ns", "scalar ns", "native ns", "mup ns", "bat/nat", "sca/nat",
                     "mup/bat", "mup/sca", "target, batched: met / faster");
        for (const Formula& formula : FORMULAS) {
            const double batched = median(formula, Contender::Batched, Measurement::Independent) / BATCH;
            const double scalar = median(formula, Contender::Evaluator, Measurement::Independent);
            const double native = median(formula, Contender::Native, Measurement::Independent);
            const double theirs = median(formula, Contender::Muparser, Measurement::Independent);
            if (batched <= 0 || scalar <= 0 || native <= 0 || theirs <= 0) continue;  // filtered out
            const double target = independent_target(formula);
            std::fprintf(out, "%-16s %10.2f %10.2f %10.2f %10.2f %10.2f %10.2f %10.2f %10.2f  %gx: %s / %s\n",
                         std::string(formula.name).c_str(), batched, scalar, native, theirs,
                         batched / native, scalar / native, theirs / batched, theirs / scalar, target,
                         batched <= target * native ? "yes" : "no",
                         batched < theirs && scalar < theirs ? "yes" : "no");
        }
        std::fprintf(out, "\ndependent evaluations (evaluate_formula)\n");
        std::fprintf(out, "%-16s %10s %10s %10s %10s %10s  %s\n", "formula", "scalar ns",
                     "native ns", "mup ns", "sca/nat", "mup/sca", "within 2x / faster");
        for (const Formula& formula : FORMULAS) {
            const double ours = median(formula, Contender::Evaluator, Measurement::Dependent);
            const double native = median(formula, Contender::Native, Measurement::Dependent);
            const double theirs = median(formula, Contender::Muparser, Measurement::Dependent);
            if (ours <= 0 || native <= 0 || theirs <= 0) continue;  // filtered out
            std::fprintf(out, "%-16s %10.2f %10.2f %10.2f %10.2f %10.2f  %s / %s\n",
                         std::string(formula.name).c_str(), ours, native, theirs, ours / native,
                         theirs / ours, ours <= 2.0 * native ? "yes" : "no",
                         ours < theirs ? "yes" : "no");
        }
        std::fprintf(out, "targets: batched within 3x native (the Horner polynomial 2x), dependent "
                          "within 2x native, muparser slower than the evaluator everywhere\n");
        if (WITH_EXPRTK) print_exprtk_table(out);
        ConsoleReporter::Finalize();
    }

    static std::string benchmark_name(const Formula& formula, Contender contender,
                                      Measurement measurement) {
        return std::string(formula.name) + "/" +
               std::string(CONTENDER_NAMES[static_cast<int>(contender)]) + "/" +
               std::string(MEASUREMENT_NAMES[static_cast<int>(measurement)]);
    }

private:
    // ExprTk's time over ours (above 1: ours is faster), per formula.
    void print_exprtk_table(std::FILE* out) const {
        std::fprintf(out, "\nagainst ExprTk (ExprTk's time / ours: above 1, ours is faster)\n");
        std::fprintf(out, "%-16s %10s %10s %10s %10s %10s %10s %10s %10s  %s\n", "formula",
                     "exk ns", "scalar ns", "batched ns", "exk/sca", "exk/bat", "dep exk", "dep sca",
                     "exk/sca", "faster: scalar / batched / dependent");
        for (const Formula& formula : FORMULAS) {
            const double exprtk = median(formula, Contender::Exprtk, Measurement::Independent);
            const double scalar = median(formula, Contender::Evaluator, Measurement::Independent);
            const double batched = median(formula, Contender::Batched, Measurement::Independent) / BATCH;
            const double exprtk_dependent = median(formula, Contender::Exprtk, Measurement::Dependent);
            const double dependent = median(formula, Contender::Evaluator, Measurement::Dependent);
            if (exprtk <= 0 || scalar <= 0 || batched <= 0 || exprtk_dependent <= 0 || dependent <= 0)
                continue;  // filtered out
            std::fprintf(out, "%-16s %10.2f %10.2f %10.2f %10.2f %10.2f %10.2f %10.2f %10.2f  %s / %s / %s\n",
                         std::string(formula.name).c_str(), exprtk, scalar, batched, exprtk / scalar,
                         exprtk / batched, exprtk_dependent, dependent, exprtk_dependent / dependent,
                         scalar < exprtk ? "yes" : "no", batched < exprtk ? "yes" : "no",
                         dependent < exprtk_dependent ? "yes" : "no");
        }
        std::fprintf(out, "target: the scalar evaluator faster than ExprTk on every formula, "
                          "independent and dependent\n");
    }

    // The Horner polynomial, whose native code is the shortest of all, has the tighter target.
    static double independent_target(const Formula& formula) {
        return formula.name == "poly10_horner" ? 2.0 : 3.0;
    }

    double median(const Formula& formula, Contender contender, Measurement measurement) const {
        const auto found = times_.find(benchmark_name(formula, contender, measurement));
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

    const std::array<double, ARGUMENT_COUNT> arguments = make_arguments();
    const std::vector<double> batch = make_batch();
    std::vector<std::unique_ptr<FormulaUnderTest>> formulas;
    for (const Formula& formula : FORMULAS) {
        // Every formula in a slot of its own workbench, slot 0 like a tool's.
        formulas.push_back(std::make_unique<FormulaUnderTest>(formula, 0));
        if (!agree(*formulas.back(), arguments, batch)) return 1;
    }

    for (auto& f : formulas) {
        FormulaUnderTest& formula = *f;
        auto add = [&](Contender contender, Measurement measurement, auto body) {
            benchmark::RegisterBenchmark(
                SummaryReporter::benchmark_name(formula.formula(), contender, measurement).c_str(),
                [&formula, &arguments, body](benchmark::State& state) {
                    body(state, formula, arguments);
                })
                ->Unit(benchmark::kNanosecond);
        };
        benchmark::RegisterBenchmark(
            SummaryReporter::benchmark_name(formula.formula(), Contender::Batched,
                                            Measurement::Independent).c_str(),
            [&formula, &batch](benchmark::State& state) { run_batched(state, formula, batch); })
            ->Unit(benchmark::kNanosecond);
        add(Contender::Evaluator, Measurement::Independent, run_independent<Contender::Evaluator>);
        add(Contender::Native, Measurement::Independent, run_independent<Contender::Native>);
        add(Contender::Muparser, Measurement::Independent, run_independent<Contender::Muparser>);
        add(Contender::Evaluator, Measurement::Dependent, run_dependent<Contender::Evaluator>);
        add(Contender::Native, Measurement::Dependent, run_dependent<Contender::Native>);
        add(Contender::Muparser, Measurement::Dependent, run_dependent<Contender::Muparser>);
        if (WITH_EXPRTK) {
            add(Contender::Exprtk, Measurement::Independent, run_independent<Contender::Exprtk>);
            add(Contender::Exprtk, Measurement::Dependent, run_dependent<Contender::Exprtk>);
        }
    }

    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
