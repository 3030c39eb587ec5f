#include "formula/made_runs.h"

#include <optional>
#include <vector>

#include "formula/wasm_runs.h"

namespace workbench {

namespace {

RunCompiler program_compiler = nullptr;

std::string content_of(const PreparedCode& code) {
    std::string content;
    const auto add = [&content](const void* bytes, std::size_t size) {
        content.append(static_cast<const char*>(bytes), size);
    };
    add(&code.count, sizeof code.count);
    add(&code.result, sizeof code.result);
    const char uses_built_ins = code.uses_built_ins ? 1 : 0;
    add(&uses_built_ins, 1);
    for (int k = 0; k < code.count && k < MAX_CODE_ENTRIES; ++k) {
        const PreparedStep& step = code.steps[static_cast<std::size_t>(k)];
        add(&step.operation, sizeof step.operation);
        add(&step.first, sizeof step.first);
        add(&step.second, sizeof step.second);
        add(&step.destination, sizeof step.destination);
    }
    return content;
}

// Whether a made run is worth its calls. Its steps each save the
// evaluator's dispatch and a store, but each primitive it calls (an
// exponential, a logarithm) is a call into the program from another module,
// which costs the browser more than the evaluator's own call of it.
// Measured in node: sin x called from a made run 11.5 ns against the
// evaluator's 10, sin x / x 12 against 11.4, while the normal density
// (eight steps, one exponential) takes 11 ns against 18, and plain
// arithmetic of any length is quicker made. The sine and the cosine are
// worked out in the made run itself, with no call. Code of three steps or
// more is always made: the page has no written-out runs for it.
bool worth_making(const RunPlan& plan) {
    if (plan.steps.size() > 2) return true;
    for (const PlanStep& step : plan.steps)
        if (step.outer.operation == PlanOperation::CallOne || step.outer.operation == PlanOperation::CallTwo)
            return false;
    return true;
}

evaluator_runs::Run compiled(const PreparedCode& code, const RunLayout& layout, RunCompiler compiler) {
    const std::optional<RunPlan> plan = plan_run(code);
    if (!plan || !worth_making(*plan)) return nullptr;
    const std::optional<std::vector<std::uint8_t>> module = wasm_run_module(*plan, layout);
    if (!module) return nullptr;
    return compiler(module->data(), module->size());
}

}  // namespace

evaluator_runs::Run MadeRuns::run_for(const PreparedCode& code, RunCompiler compiler) {
    if (compiler == nullptr || !code.ready || code.count == 0) return nullptr;
    std::string content = content_of(code);
    for (const auto& [made, run] : runs_)
        if (made == content) return run;
    if (runs_.size() >= most_) return nullptr;
    const evaluator_runs::Run run = compiled(code, layout_, compiler);
    runs_.emplace_back(std::move(content), run);
    return run;
}

void set_run_compiler(RunCompiler compiler) { program_compiler = compiler; }

evaluator_runs::Run made_run(const PreparedCode& code) {
    if (program_compiler == nullptr) return nullptr;
    static MadeRuns runs(MOST_MADE_RUNS, run_layout());
    return runs.run_for(code, program_compiler);
}

}  // namespace workbench
