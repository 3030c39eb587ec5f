// Evaluations of short formulas at awkward arguments, as one line per
// formula: its text and a hash of every evaluation's value bits, failure,
// status and engine cells, by evaluate_slot and by evaluate_slot_at. The
// desktop and the node build must print the same lines
// (tests/web/same_lines_in_node.sh): the browser's build works a formula's one
// step out at the call in its own way, and a failing step goes on to the
// slot's run there.
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <string_view>

#include "app/workbench.h"
#include "formula/compiler.h"
#include "formula/evaluator.h"
#include "platform/headless_platform.h"
#include "double_bits.h"

namespace {

using namespace workbench;

using workbench::testing::bits_of;

// Every step worked out at the call (x^2 + c and the others), formulas of
// one step that are not, and one that reads "P".
constexpr std::string_view FORMULAS[] = {
    "X^(2)+C", "C+X^(2)", "X^(2)-C", "C-X^(2)", "X^(2)*C", "X^(2)", "X+C", "X-C", "X*C", "C*X",
    "X/C", "SQR(X)", "(SIN(X))/(X)", "X^(2)+P", "X^(2)+C+1",
};

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NAN_VALUE = std::numeric_limits<double>::quiet_NaN();
constexpr double ARGUMENTS[] = {0.0, -0.0, 1.5, -2.0, 1e-320, 1e154, 1e200, -1e200, INF, -INF, NAN_VALUE};
constexpr double CONSTANTS[] = {1.0, -0.0, 1e308, -INF, NAN_VALUE};

}  // namespace

int main() {
    HeadlessPlatform platform;
    Workbench bench{platform};
    for (const std::string_view text : FORMULAS) {
        if (compile_formula(bench, text, 0) != EngineStatus::Ok) {
            std::printf("%.*s does not compile\n", static_cast<int>(text.size()), text.data());
            return 1;
        }
        const std::optional<int> x_index = find_variable(bench.engine, "X");
        const std::optional<int> c_index = find_variable(bench.engine, "C");
        workbench::testing::WordHash hash;
        for (const double pi : {BUILT_IN_PI, 3.0})
            for (const double c : CONSTANTS)
                for (const double x : ARGUMENTS)
                    for (const bool passed : {false, true}) {
                        variable_value(bench.engine, VARIABLE_PI) = pi;
                        if (c_index) variable_value(bench.engine, *c_index) = c;
                        double& x_cell = variable_value(bench.engine, *x_index);
                        Evaluation evaluation{};
                        if (passed) {
                            evaluation = evaluate_slot_at(bench, 0, x_cell, x);
                        } else {
                            x_cell = x;
                            evaluation = evaluate_slot(bench, 0);
                        }
                        hash.add(bits_of(evaluation.value));
                        hash.add(static_cast<std::uint64_t>(evaluation.failed));
                        hash.add(static_cast<std::uint64_t>(bench.engine.engine_status));
                        for (const double cell : bench.engine.cells) hash.add(bits_of(cell));
                    }
        variable_value(bench.engine, VARIABLE_PI) = BUILT_IN_PI;
        std::printf("%.*s %016llx\n", static_cast<int>(text.size()), text.data(),
                    static_cast<unsigned long long>(hash.value));
    }
    return 0;
}
