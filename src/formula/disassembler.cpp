/*
 * Builds the text of a formula slot from the bottom up: a cell's text goes into a code entry's
 * line, and those lines into the dump of the whole slot. It works from the code entries, not from
 * the prepared steps that the evaluator usually runs, so folded constants and joined pairs of
 * steps do not show here. The engine is only read, and a slot that is not compiled is dumped too.
 */
#include "formula/disassembler.h"

#include <algorithm>
#include "shell/decimal_conversion.h"
#include "shell/glyph_codes.h"

namespace workbench {

namespace {

std::string name_text(std::string_view name) {
    std::string out;
    for (const char byte : name) {
        switch (static_cast<unsigned char>(byte)) {
        case GREEK_GAMMA: out += "Γ"; break;
        case GREEK_LAMBDA: out += "λ"; break;
        case GREEK_SIGMA: out += "σ"; break;
        default:
            // A space fails this test as well and comes out as \x20, so it cannot be mistaken for
            // the blanks between operands.
            if (byte > ' ' && byte < 0x7F) {
                out += byte;
            } else {
                constexpr char hex[] = "0123456789ABCDEF";
                // Unsigned first: where char is signed, a byte from 0x80 up would give a negative
                // index into hex.
                const auto code = static_cast<unsigned char>(byte);
                out += "\\x";
                out += hex[code >> 4];
                out += hex[code & 15];
            }
        }
    }
    return out;
}

// The shortest text that reads back as the same double.
std::string real_text(double value) { return shortest_decimal_text(value); }

// Keeps the loops inside record.code even when the stored count is too large; the dump's heading
// still prints the count as stored.
int clamped_code_count(const FormulaRecord& record) {
    return std::min<int>(record.code_count, MAX_CODE_ENTRIES);
}

}  // namespace

std::string cell_text(const FormulaEngineState& engine, Cell cell) {
    const int index = cell.index();
    switch (cell.kind()) {
    case CellKind::Variable:
        if (index < engine.variables.count) return name_text(engine.variables.entries[index].name_text());
        return "V" + std::to_string(index);  // an entry no name has taken
    case CellKind::Constant:
        return "K" + std::to_string(index) + "(" + real_text(engine.value(cell)) + ")";
    case CellKind::Temporary:
        break;
    }
    return "T" + std::to_string(index);
}

std::string code_entry_text(const FormulaEngineState& engine, const CodeEntry& entry) {
    const PrimitiveInfo info = primitive_info(entry.primitive);
    std::string out = cell_text(engine, entry.destination) + " := " + std::string(info.name) + " " +
                      cell_text(engine, entry.operand1);
    // A one-operand entry still holds an operand 2, which the evaluator ignores, so it is left
    // out.
    if (info.operands == 2) out += " " + cell_text(engine, entry.operand2);
    return out;
}

std::vector<std::string> disassemble_code(const FormulaEngineState& engine, int slot) {
    const FormulaRecord& record = engine.slot(slot);
    std::vector<std::string> lines;
    for (int i = 0; i < clamped_code_count(record); ++i)
        lines.push_back(code_entry_text(engine, record.code[i]));
    return lines;
}

std::string disassemble_slot(const FormulaEngineState& engine, int slot) {
    const FormulaRecord& record = engine.slot(slot);
    std::string out = "slot " + std::to_string(slot) + ": " +
                      (record.compiled ? "compiled" : "not compiled") + ", " +
                      std::to_string(record.code_count) + " code entries, result " +
                      cell_text(engine, record.result) + "\n";

    out += "variables:";
    const int variables = std::min<int>(record.variable_count, MAX_FORMULA_VARIABLES);
    for (int k = 0; k < variables; ++k) {
        const int index = record.variables[k];
        // An index past the variable table is printed as a bare number, such as ?300, and never
        // made into a cell.
        out += " " + (index < VARIABLE_TABLE_SIZE ? cell_text(engine, variable_cell(index))
                                                   : "?" + std::to_string(index));
    }
    out += "\n";

    // The pool cells the slot refers to, in the order of first use.
    std::vector<Cell> constants;
    // Compares cells, not values: two pool cells holding the same number are both listed.
    auto note = [&constants](Cell cell) {
        if (cell.kind() == CellKind::Constant &&
            std::find(constants.begin(), constants.end(), cell) == constants.end())
            constants.push_back(cell);
    };
    for (int i = 0; i < clamped_code_count(record); ++i) {
        note(record.code[i].operand1);
        if (primitive_info(record.code[i].primitive).operands == 2) note(record.code[i].operand2);
    }
    // Needed when the result is itself a pool cell, which no code entry has to mention.
    note(record.result);
    out += "constants:";
    for (const Cell cell : constants) out += " " + cell_text(engine, cell);
    out += "\n";

    const std::vector<std::string> code = disassemble_code(engine, slot);
    for (std::size_t i = 0; i < code.size(); ++i) {
        // Pads one-digit numbers so that entries 9 and 10 line up.
        out += (i < 10 ? " " : "") + std::to_string(i) + "  " + code[i] + "\n";
    }
    return out;
}

}  // namespace workbench
