// The page's compiler of made runs (web_made_runs.cpp), which the page's
// programs register with the evaluator as they start.
#pragma once

#include <cstddef>
#include <cstdint>

#include "formula/evaluator.h"

namespace workbench {

// The module's run put into the program's table, or null when the browser
// refuses the bytes, they are too many to compile at once on the page's
// thread, or the table cannot grow.
evaluator_runs::Run compile_web_run(const std::uint8_t* bytes, std::size_t size);

// Whether the browser takes the bytes as a valid module.
bool valid_web_module(const std::uint8_t* bytes, std::size_t size);

}  // namespace workbench
