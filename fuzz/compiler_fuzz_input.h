// One input of the compiler fuzzer, shared with the test that runs the seed
// corpus: every line of the input is compiled into each slot in turn (into
// one of them twice), and after every compilation the engine is checked for
// what must hold whatever the text was.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "formula/compiler.h"
#include "formula/disassembler.h"
#include "formula/formula_engine.h"

namespace workbench::fuzzing {

inline constexpr std::size_t MAX_LINES = 64;

class CompilerChecker {
public:
    // "" when everything held, otherwise what did not.
    std::string run(std::string_view input) {
        std::size_t lines = 0;
        while (lines++ < MAX_LINES) {
            const std::size_t end = std::min(input.find('\n'), input.size());
            const std::string_view line = input.substr(0, end);
            for (int slot = 0; slot < FORMULA_SLOTS; ++slot) {
                // The same text again in one of the slots finds its names
                // and numbers in place and gives the same code.
                const bool twice = slot == static_cast<int>(lines % FORMULA_SLOTS);
                if (std::string failure = compile_and_check(line, slot, twice); !failure.empty())
                    return failure + " [slot " + std::to_string(slot) + ", text \"" +
                           std::string(line) + "\"]";
            }
            if (end == input.size()) break;
            input.remove_prefix(end + 1);
        }
        return "";
    }

    const FormulaEngineState& engine() const { return engine_; }

private:
    // What a compiled slot must keep until it is compiled again: its record
    // and the values of the constants it refers to.
    struct Snapshot {
        FormulaRecord record;
        std::array<double, CONSTANT_POOL_SIZE> constants{};
    };

    static bool same_record(const FormulaRecord& a, const FormulaRecord& b) {
        return a.variable_count == b.variable_count && a.variables == b.variables &&
               a.code_count == b.code_count && a.result == b.result &&
               std::equal(a.code.begin(), a.code.begin() + a.code_count, b.code.begin());
    }

    std::string compile_and_check(std::string_view line, int slot, bool twice) {
        const EngineStatus status = compile_linear_text(engine_, line, slot);
        if (std::string failure = check_after(status, slot); !failure.empty()) return failure;
        if (!twice) return "";
        const FormulaRecord first = engine_.slot(slot);
        const EngineStatus again = compile_linear_text(engine_, line, slot);
        if (again != status)
            return "status " + std::to_string(static_cast<int>(status)) + " then " +
                   std::to_string(static_cast<int>(again));
        if (std::string failure = check_after(again, slot); !failure.empty()) return failure;
        if (status == EngineStatus::Ok && !same_record(first, engine_.slot(slot)))
            return "different code the second time:\n" + disassemble_slot(engine_, slot);
        return "";
    }

    std::string check_after(EngineStatus status, int slot) {
        constexpr std::array<EngineStatus, 9> statuses = {EngineStatus::Ok, EngineStatus::SyntaxError,
            EngineStatus::TooComplex, EngineStatus::TooManyVariables, EngineStatus::OutOfMemory,
            EngineStatus::Parentheses, EngineStatus::LongName, EngineStatus::LongNumber, EngineStatus::Infinity};
        if (std::find(statuses.begin(), statuses.end(), status) == statuses.end())
            return "unknown status " + std::to_string(static_cast<int>(status));
        if (engine_.engine_status != status) return "engine_status differs from the status";
        if (engine_.slot(slot).compiled != (status == EngineStatus::Ok))
            return "compiled flag does not follow the status";
        if (status == EngineStatus::Ok) {
            if (std::string failure = check_record(engine_.slot(slot)); !failure.empty())
                return failure;
            if (slot != SCRATCH_SLOT) kept_[slot] = {engine_.slot(slot), constant_values()};
        }
        if (std::string failure = check_tables(); !failure.empty()) return failure;
        // The mended pool: no compiled slot ever sees its constants change.
        for (int other = 0; other < SCRATCH_SLOT; ++other) {
            const FormulaRecord& record = engine_.slot(other);
            if (!record.compiled) continue;
            if (!same_record(record, kept_[other].record))
                return "slot " + std::to_string(other) + " changed:\n" +
                       disassemble_slot(engine_, other);
            if (std::string failure = check_constants_kept(record, kept_[other]); !failure.empty())
                return failure + " (slot " + std::to_string(other) + ")";
        }
        return "";
    }

    std::string check_record(const FormulaRecord& record) const {
        if (record.variable_count > MAX_FORMULA_VARIABLES) return "too many variables";
        if (record.code_count > MAX_CODE_ENTRIES) return "too many code entries";
        for (int k = 0; k < record.variable_count; ++k) {
            const int index = record.variables[k];
            if (index < BUILT_IN_VARIABLES || index >= engine_.variables.count)
                return "variable list holds entry " + std::to_string(index);
            for (int j = 0; j < k; ++j)
                if (record.variables[j] == index) return "variable listed twice";
        }
        auto listed = [&record](Cell cell) {
            if (cell.kind() != CellKind::Variable || cell.index() < BUILT_IN_VARIABLES) return true;
            return std::find(record.variables.begin(), record.variables.begin() + record.variable_count,
                             cell.index()) != record.variables.begin() + record.variable_count;
        };
        auto operand_ok = [&](Cell cell) {
            if (cell.kind() == CellKind::Variable && cell.index() >= engine_.variables.count)
                return false;
            return listed(cell);
        };
        for (int i = 0; i < record.code_count; ++i) {
            const CodeEntry& entry = record.code[i];
            if (entry.primitive >= PRIMITIVE_COUNT) return "unknown primitive";
            if (entry.destination.kind() != CellKind::Temporary) return "destination not temporary";
            if (!operand_ok(entry.operand1)) return "bad operand 1";
            if (primitive_info(entry.primitive).operands == 2 && !operand_ok(entry.operand2))
                return "bad operand 2";
        }
        if (record.code_count > 0) {
            if (record.result != record.code[record.code_count - 1].destination)
                return "result is not the last destination";
        } else if (record.result.kind() == CellKind::Temporary || !operand_ok(record.result)) {
            return "bad result of a formula without code";
        }
        return "";
    }

    std::string check_tables() {
        const ConstantPool& pool = engine_.constants;
        if (std::count(pool.in_use.begin(), pool.in_use.end(), true) != pool.count)
            return "pool count differs from the cells in use";
        std::array<double, CONSTANT_POOL_SIZE> values{};
        std::size_t used = 0;
        for (int i = 0; i < CONSTANT_POOL_SIZE; ++i)
            if (pool.in_use[i]) values[used++] = engine_.value(Cell::constant(i));
        std::sort(values.begin(), values.begin() + used);
        if (std::adjacent_find(values.begin(), values.begin() + used) != values.begin() + used)
            return "one value in two pool cells";
        const VariableTable& table = engine_.variables;
        if (table.count < BUILT_IN_VARIABLES || table.count > VARIABLE_TABLE_SIZE)
            return "variable count out of range";
        if (table.entries[VARIABLE_PI].name_text() != "P" ||
            table.entries[VARIABLE_E].name_text() != "E" ||
            engine_.value(variable_cell(VARIABLE_PI)) != BUILT_IN_PI ||
            engine_.value(variable_cell(VARIABLE_E)) != BUILT_IN_E)
            return "built-in constants changed";
        // Entries are only ever added: each new one is checked once.
        for (int i = names_checked_; i < table.count; ++i) {
            const VariableEntry& entry = table.entries[i];
            if (entry.name_length < 1 || entry.name_length > 2) return "bad name length";
            const auto first = static_cast<unsigned char>(entry.name[0]);
            const auto second = entry.name_length == 2 ? static_cast<unsigned char>(entry.name[1]) : 0;
            if (entry.name_length == 2 && second == 0) return "bad name";
            if (names_seen_[first * 256 + second]) return "repeated name";
            names_seen_[first * 256 + second] = true;
        }
        names_checked_ = table.count;
        return "";
    }

    std::array<double, CONSTANT_POOL_SIZE> constant_values() const {
        std::array<double, CONSTANT_POOL_SIZE> values{};
        for (int i = 0; i < CONSTANT_POOL_SIZE; ++i) values[i] = engine_.value(Cell::constant(i));
        return values;
    }

    std::string check_constants_kept(const FormulaRecord& record, const Snapshot& kept) const {
        auto kept_cell = [&](Cell cell) {
            if (cell.kind() != CellKind::Constant) return true;
            return engine_.constants.in_use[cell.index()] &&
                   engine_.value(cell) == kept.constants[cell.index()];
        };
        for (int i = 0; i < record.code_count; ++i)
            if (!kept_cell(record.code[i].operand1) || !kept_cell(record.code[i].operand2))
                return "a constant of a compiled slot was freed or changed";
        if (!kept_cell(record.result)) return "the constant result of a compiled slot was freed";
        return "";
    }

    FormulaEngineState engine_;
    std::array<Snapshot, FORMULA_SLOTS> kept_{};
    std::array<bool, 256 * 256> names_seen_{};
    int names_checked_ = 0;
};

}  // namespace workbench::fuzzing
