// One input of the compiler fuzzer, shared with the test that runs the seed
// corpus: every line of the input is compiled into each slot in turn (into
// one of them twice), and after every compilation the engine is checked for
// what must hold whatever the text was.
//
// The checks run after every compilation but are not what is fuzzed. The
// fuzzer leaves them out of its coverage and comparison tracing
// (compiler_checker.ignorelist), and each is flattened, so that the
// subscripts and accessors it calls are compiled into it instead of being
// calls to their traced copies; traced, the checks cost more than the
// compilations. They compare field by field, never with memcmp, which the
// fuzzer would take for one of the compiler's comparisons. The pool, the one
// table looked at whole each time, is compared with the pool the last check
// saw, and only the cells that changed are looked at further.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "formula/compiler.h"
#include "formula/disassembler.h"
#include "formula/formula_engine.h"

namespace workbench::fuzzing {

// An input is short: at most MAX_LINES lines (the rest is not read) and at
// most MAX_INPUT_BYTES bytes (the fuzzer's length limit). Every line goes
// into every slot, so an input costs its lines times the slots; libFuzzer
// combines short inputs across the corpus and mutates them best. Each seed
// keeps within both.
inline constexpr std::size_t MAX_LINES = 8;
inline constexpr std::size_t MAX_INPUT_BYTES = 320;

class CompilerChecker {
public:
    CompilerChecker() : CompilerChecker(blank()) {}

    // "" when everything held, otherwise what did not. A test may read more
    // lines than an input of the fuzzer has.
    [[gnu::flatten]] std::string run(std::string_view input, std::size_t max_lines = MAX_LINES) {
        std::size_t lines = 0;
        while (lines++ < max_lines) {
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
        return {};
    }

    const FormulaEngineState& engine() const { return engine_; }

private:
    // What a compiled slot must keep until it is compiled again: its record
    // and the values of the constants it refers to.
    struct Snapshot {
        FormulaRecord record;
        std::array<double, CONSTANT_POOL_SIZE> constants{};
    };

    // Each checker is a copy of one made once: made afresh, the arrays of
    // the engine and of the snapshots are set an element at a time, which
    // cost as much as a short input.
    struct Blank {};
    explicit CompilerChecker(Blank) {}
    static const CompilerChecker& blank() {
        static const CompilerChecker checker{Blank{}};
        return checker;
    }

    [[gnu::flatten]] static bool same_record(const FormulaRecord& a, const FormulaRecord& b) {
        if (a.variable_count != b.variable_count || a.code_count != b.code_count || a.result != b.result)
            return false;
        for (int k = 0; k < MAX_FORMULA_VARIABLES; ++k)
            if (a.variables[k] != b.variables[k]) return false;
        for (int i = 0; i < std::min<int>(a.code_count, MAX_CODE_ENTRIES); ++i)
            if (a.code[i] != b.code[i]) return false;
        return true;
    }

    [[gnu::flatten]] std::string compile_and_check(std::string_view line, int slot, bool twice) {
        const EngineStatus status = compile_linear_text(engine_, line, slot);
        if (std::string failure = check_after(status, slot); !failure.empty()) return failure;
        if (!twice) return {};
        const FormulaRecord first = engine_.slots[slot];
        const EngineStatus again = compile_linear_text(engine_, line, slot);
        if (again != status)
            return "status " + std::to_string(static_cast<int>(status)) + " then " +
                   std::to_string(static_cast<int>(again));
        if (std::string failure = check_after(again, slot); !failure.empty()) return failure;
        if (status == EngineStatus::Ok && !same_record(first, engine_.slots[slot]))
            return "different code the second time:\n" + disassemble_slot(engine_, slot);
        return {};
    }

    [[gnu::flatten]] std::string check_after(EngineStatus status, int slot) {
        constexpr std::array<EngineStatus, 9> statuses = {EngineStatus::Ok, EngineStatus::SyntaxError,
            EngineStatus::TooComplex, EngineStatus::TooManyVariables, EngineStatus::OutOfMemory,
            EngineStatus::Parentheses, EngineStatus::LongName, EngineStatus::LongNumber, EngineStatus::Infinity};
        if (std::find(statuses.begin(), statuses.end(), status) == statuses.end())
            return "unknown status " + std::to_string(static_cast<int>(status));
        if (engine_.engine_status != status) return "engine_status differs from the status";
        const FormulaRecord& compiled = engine_.slots[slot];
        if (compiled.compiled != (status == EngineStatus::Ok))
            return "compiled flag does not follow the status";
        if (status == EngineStatus::Ok) {
            if (std::string failure = check_record(compiled); !failure.empty()) return failure;
            if (slot != SCRATCH_SLOT) keep(slot);
        }
        if (std::string failure = check_tables(); !failure.empty()) return failure;
        // The mended pool: no compiled slot ever sees its constants change.
        for (int other = 0; other < SCRATCH_SLOT; ++other) {
            const FormulaRecord& record = engine_.slots[other];
            if (!record.compiled) continue;
            if (!same_record(record, kept_[other].record))
                return "slot " + std::to_string(other) + " changed:\n" +
                       disassemble_slot(engine_, other);
            if (std::string failure = check_constants_kept(record, kept_[other]); !failure.empty())
                return failure + " (slot " + std::to_string(other) + ")";
        }
        return {};
    }

    [[gnu::flatten]] std::string check_record(const FormulaRecord& record) const {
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
        return {};
    }

    [[gnu::flatten]] std::string check_tables() {
        if (std::string failure = check_pool(); !failure.empty()) return failure;
        const VariableTable& table = engine_.variables;
        if (table.count < BUILT_IN_VARIABLES || table.count > VARIABLE_TABLE_SIZE)
            return "variable count out of range";
        // (Compared byte by byte: a string comparison is a memcmp, which
        // the fuzzer takes for one of the compiler's.)
        if (!named(table.entries[VARIABLE_PI], 'P') || !named(table.entries[VARIABLE_E], 'E') ||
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
        return {};
    }

    static bool named(const VariableEntry& entry, char letter) {
        return entry.name_length == 1 && entry.name[0] == letter;
    }

    // The count of the cells in use, and no value in two of them. Two cells
    // that share a value now did not after the last compilation, so one of
    // them is a cell that this compilation took or changed: only those are
    // compared with the others.
    [[gnu::flatten]] std::string check_pool() {
        const ConstantPool& pool = engine_.constants;
        // The flags as bytes (a bool is checked as it is loaded), and the
        // values as bits: most compilations leave every cell in use as it
        // was, which one pass without branches tells.
        const auto in_use = std::bit_cast<std::array<std::uint8_t, CONSTANT_POOL_SIZE>>(pool.in_use);
        std::array<std::uint64_t, CONSTANT_POOL_SIZE> bits{};
        int count = 0;
        std::uint64_t changed = 0;
        for (int i = 0; i < CONSTANT_POOL_SIZE; ++i) {
            bits[i] = std::bit_cast<std::uint64_t>(engine_.cells[FIRST_CONSTANT_CELL + i]);
            const std::uint64_t used = in_use[i] != 0 ? ~std::uint64_t{0} : 0;
            count += in_use[i] != 0;
            changed |= static_cast<std::uint64_t>(in_use[i] ^ pool_seen_.in_use[i]) |
                       ((bits[i] ^ pool_seen_.bits[i]) & used);
        }
        if (count != pool.count) return "pool count differs from the cells in use";
        if (changed == 0) return {};
        for (int cell = 0; cell < CONSTANT_POOL_SIZE; ++cell) {
            const bool taken = in_use[cell] != 0 &&
                               (pool_seen_.in_use[cell] == 0 || bits[cell] != pool_seen_.bits[cell]);
            if (!taken) continue;
            const double value = engine_.cells[FIRST_CONSTANT_CELL + cell];
            for (int i = 0; i < CONSTANT_POOL_SIZE; ++i)
                if (i != cell && in_use[i] != 0 && engine_.cells[FIRST_CONSTANT_CELL + i] == value)
                    return "one value in two pool cells";
        }
        pool_seen_.in_use = in_use;
        pool_seen_.bits = bits;
        return {};
    }

    // The slot's record and the pool's values, in place.
    [[gnu::flatten]] void keep(int slot) {
        Snapshot& kept = kept_[slot];
        kept.record = engine_.slots[slot];
        std::copy_n(engine_.cells.begin() + FIRST_CONSTANT_CELL, CONSTANT_POOL_SIZE,
                    kept.constants.begin());
    }

    [[gnu::flatten]] std::string check_constants_kept(const FormulaRecord& record,
                                                      const Snapshot& kept) const {
        auto kept_cell = [&](Cell cell) {
            const int address = cell.address();
            if (address < FIRST_CONSTANT_CELL || address >= FIRST_TEMPORARY_CELL) return true;
            return engine_.constants.in_use[address - FIRST_CONSTANT_CELL] &&
                   engine_.cells[address] == kept.constants[address - FIRST_CONSTANT_CELL];
        };
        for (int i = 0; i < std::min<int>(record.code_count, MAX_CODE_ENTRIES); ++i)
            if (!kept_cell(record.code[i].operand1) || !kept_cell(record.code[i].operand2))
                return "a constant of a compiled slot was freed or changed";
        if (!kept_cell(record.result)) return "the constant result of a compiled slot was freed";
        return {};
    }

    FormulaEngineState engine_;
    std::array<Snapshot, FORMULA_SLOTS> kept_{};
    // The pool as the last check saw it: whether each cell was in use, and
    // the bits of its value (those of the free cells do not count).
    struct PoolSeen {
        std::array<std::uint8_t, CONSTANT_POOL_SIZE> in_use{};
        std::array<std::uint64_t, CONSTANT_POOL_SIZE> bits{};
    } pool_seen_;
    std::bitset<256 * 256> names_seen_;
    int names_checked_ = 0;
};

}  // namespace workbench::fuzzing
