// Runs made for one slot's prepared code by a front end that can turn code
// into machine code while the program runs (the browser's page compiles a
// WebAssembly module per code). The evaluator asks for one when it prepares
// a slot; where there is none, its own runs stay.
#pragma once

#include <cstddef>
#include <cstdint>

#include "formula/evaluator.h"

namespace workbench {

// Turns the bytes of a module made by wasm_run_module into a run, or gives
// null when it cannot.
using RunCompiler = evaluator_runs::Run (*)(const std::uint8_t* bytes, std::size_t size);

// Set once by the front end before any formula is compiled; null: none.
void set_run_compiler(RunCompiler compiler);

// The run made for this prepared code, or null: no compiler, code the made
// runs do not take, a module that did not compile, or more codes made than
// are kept. Made runs are kept for the whole run of the program (a record
// may point to one as long as it lives) and given again for the same code.
evaluator_runs::Run made_run(const PreparedCode& code);

// How many different codes have been made (or refused by the compiler) so far.
std::size_t made_run_count();

// At most this many codes are made.
inline constexpr std::size_t MOST_MADE_RUNS = 4096;

}  // namespace workbench
