// A readable dump of a formula slot, one line per code entry, for tests and
// bug reports:
//
//   slot 0: compiled, 2 code entries, result T0
//   variables: X
//   constants: K0(2) K1(1)
//    0  T0 := pow X K0(2)
//    1  T0 := add T0 K1(1)
//
// Variables are shown by name (the Greek glyphs as Γ, λ, σ), constants as
// pool cell and value, intermediate results as T and their temporary cell.
#pragma once

#include <string>
#include <vector>

#include "formula/formula_engine.h"

namespace workbench {

std::string cell_text(const FormulaEngineState& engine, Cell cell);
// "T0 := add X K0(2)"; a one-operand primitive shows operand 1 only.
std::string code_entry_text(const FormulaEngineState& engine, const CodeEntry& entry);
// The slot's code entries, one text each.
std::vector<std::string> disassemble_code(const FormulaEngineState& engine, int slot);
// The whole slot, as in the example above, each line ending in "\n".
std::string disassemble_slot(const FormulaEngineState& engine, int slot);

}  // namespace workbench
