#include "formula/made_runs.h"

#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "formula/run_plan.h"
#include "formula/wasm_runs.h"

namespace workbench {

namespace {

RunCompiler compiler = nullptr;

// Every code made, by what decides its run: its steps and count, where its
// value is, and whether it checks "P" and "E". A code the compiler refused
// is kept as null, so that it is not tried again.
std::unordered_map<std::string, evaluator_runs::Run>& made_runs() {
    static std::unordered_map<std::string, evaluator_runs::Run> runs;
    return runs;
}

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

evaluator_runs::Run compiled(const PreparedCode& code) {
    const std::optional<RunPlan> plan = plan_run(code);
    if (!plan) return nullptr;
    const std::optional<std::vector<std::uint8_t>> module = wasm_run_module(*plan, run_layout());
    if (!module) return nullptr;
    return compiler(module->data(), module->size());
}

}  // namespace

void set_run_compiler(RunCompiler run_compiler) { compiler = run_compiler; }

evaluator_runs::Run made_run(const PreparedCode& code) {
    if (compiler == nullptr || !code.ready || code.count == 0) return nullptr;
    std::unordered_map<std::string, evaluator_runs::Run>& runs = made_runs();
    std::string content = content_of(code);
    if (const auto found = runs.find(content); found != runs.end()) return found->second;
    if (runs.size() >= MOST_MADE_RUNS) return nullptr;
    const evaluator_runs::Run run = compiled(code);
    runs.emplace(std::move(content), run);
    return run;
}

std::size_t made_run_count() { return made_runs().size(); }

}  // namespace workbench
