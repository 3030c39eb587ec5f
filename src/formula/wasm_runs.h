// Prepared code made into WebAssembly, for the browser's build: the bytes of
// a module whose one function runs a slot's steps as straight-line code,
// each step's value in a local. It does the arithmetic of the evaluator's
// runs in the same order and calls the evaluator's own functions for the
// rest, so that it gives the same values, failures, status and cells. The
// sine and the cosine it works out itself where the module has room for
// them (src/formula/wasm_sine_cosine.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "formula/run_plan.h"

namespace workbench {

// Browsers compile a module at once on the page's own thread only up to 4 KB.
inline constexpr std::size_t LARGEST_RUN_MODULE = 4096;

// The module: it imports the memory as env.memory and each function it
// calls as f.N, N the function's number in decimal (in the browser, its
// index in the program's table), and exports "run" with the signature of
// evaluator_runs::Run as wasm32 has it, (i32, i32, i32, i32, f64) -> f64.
// Its sines and cosines are written out as far as the module stays within
// LARGEST_RUN_MODULE bytes, and called beyond that. Nothing for a plan that
// reads or writes outside the cells or names a function that is not there.
std::optional<std::vector<std::uint8_t>> wasm_run_module(const RunPlan& plan, const RunLayout& layout);

}  // namespace workbench
