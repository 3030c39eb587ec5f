#include "formula/remembered_evaluation.h"

#include <algorithm>
#include <bitset>

namespace workbench {

namespace {

bool is_temporary(std::uint16_t place) {
    return place >= FIRST_TEMPORARY_CELL && place < FIRST_TEMPORARY_CELL + TEMPORARY_CELLS;
}

}  // namespace

std::optional<WrittenCells> replayable_writes(const FormulaEngineState& engine, int slot,
                                              std::span<double* const> changing) {
    const FormulaRecord& record = engine.slot(slot);
    if (!record.compiled) return std::nullopt;
    // What the code reads, from its entries: the prepared code reads the same
    // variables or fewer, and otherwise only its own folded cells.
    std::bitset<TEMPORARY_CELLS> written_before;
    // A cell the code may read: none that changes, and a temporary only once
    // the code itself has written it.
    const auto readable = [&](Cell cell) {
        if (cell.kind() == CellKind::Temporary && !written_before[cell.index()]) return false;
        return std::find(changing.begin(), changing.end(), &engine.cells[cell.address()]) == changing.end();
    };
    const int count = std::min<int>(record.code_count, MAX_CODE_ENTRIES);
    for (int i = 0; i < count; ++i) {
        const CodeEntry& entry = record.code[i];
        if (entry.primitive >= PRIMITIVE_COUNT || entry.primitive == prim_gamma) return std::nullopt;
        if (!readable(entry.operand1)) return std::nullopt;
        if (primitive_info(entry.primitive).operands == 2 && !readable(entry.operand2)) return std::nullopt;
        if (entry.destination.kind() != CellKind::Temporary) return std::nullopt;
        written_before[entry.destination.index()] = true;
    }
    if (!readable(record.result)) return std::nullopt;  // "X" alone, say

    // What it writes: the destinations of whichever code runs.
    std::bitset<TEMPORARY_CELLS> writes;
    if (runs_prepared_code(record.prepared, engine.cells.data())) {
        const PreparedCode& code = record.prepared;
        for (int k = 0; k < std::min<int>(code.count, MAX_CODE_ENTRIES); ++k) {
            if (!is_temporary(code.steps[k].destination)) return std::nullopt;
            writes[code.steps[k].destination - FIRST_TEMPORARY_CELL] = true;
        }
    } else {
        writes = written_before;
    }
    WrittenCells cells;
    for (int t = 0; t < TEMPORARY_CELLS; ++t)
        if (writes[t]) cells.places[cells.count++] = static_cast<std::uint16_t>(FIRST_TEMPORARY_CELL + t);
    return cells;
}

RememberedEvaluation::RememberedEvaluation(const FormulaEngineState& engine, int slot,
                                           std::span<double* const> changing)
    : slot_(slot) {
    if (const std::optional<WrittenCells> writes = replayable_writes(engine, slot, changing)) {
        replayable_ = true;
        writes_ = *writes;
    }
}

}  // namespace workbench
