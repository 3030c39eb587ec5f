// Runs made for one slot's prepared code by a front end that can turn code
// into machine code while the program runs (the browser's page compiles a
// WebAssembly module per code). The evaluator asks for one when it prepares
// a slot; where there is none, its own runs stay.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "formula/evaluator.h"
#include "formula/run_plan.h"

namespace workbench {

// Turns the bytes of a module made by wasm_run_module into a run, or gives
// null when it cannot.
using RunCompiler = evaluator_runs::Run (*)(const std::uint8_t* bytes, std::size_t size);

// The runs made so far, by the prepared code's content: its steps and
// count, where its value is, and whether it checks "P" and "E" (what its
// made run depends on; the values in the cells it reads are read as it
// runs). A made run is kept for the whole run of the program, since a
// record may point to it as long as it lives, and given again for the same
// code; a code the compiler refused is remembered as refused.
class MadeRuns {
public:
    // `layout`: where the made runs find the engine's cells and the
    // evaluator's functions (run_layout(), but for a test).
    MadeRuns(std::size_t most, const RunLayout& layout) : most_(most), layout_(layout) {}

    // The run for this code, or null: code the made runs do not take, a
    // module that did not compile, or `most` codes made already.
    evaluator_runs::Run run_for(const PreparedCode& code, RunCompiler compiler);

    std::size_t size() const { return runs_.size(); }

private:
    std::size_t most_;
    RunLayout layout_;
    std::vector<std::pair<std::string, evaluator_runs::Run>> runs_;  // looked through: compiling is rare
};

// At most this many codes are made in a run of the program.
inline constexpr std::size_t MOST_MADE_RUNS = 4096;

// Set by the front end before any formula is compiled; null: none.
void set_run_compiler(RunCompiler compiler);

// The made run for this prepared code (from the program's MadeRuns), or
// null where there is no compiler.
evaluator_runs::Run made_run(const PreparedCode& code);

}  // namespace workbench
