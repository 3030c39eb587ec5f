// The formula engine's state: six formula slots of three-address code, and
// the cells their code works on. Code names a cell by its place in one array
// of reals (variables, then constants, then intermediate results), never by
// a pointer, so the state can be copied and every reference stays in bounds.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "formula/primitives.h"
#include "shell/glyph_codes.h"

namespace workbench {

// What compile_formula returns and engine_status holds; the values are the
// status bytes the tools and the messages table know.
enum class EngineStatus : std::uint8_t {
    Ok = 0,
    EvaluationFailed = 1,  // set by the evaluator
    SyntaxError = 2,
    TooComplex = 3,        // stack, temporaries or code full
    TooManyVariables = 4,
    OutOfMemory = 5,       // variable table or constant pool full
    Parentheses = 6,
    LongName = 7,
    LongNumber = 8,
    Infinity = 126,        // the text holds "~"
};

inline constexpr int FORMULA_SLOTS = 6;
// Single numbers typed in dialogs; its constants are given back at once.
inline constexpr int SCRATCH_SLOT = 5;
inline constexpr int MAX_FORMULA_VARIABLES = 4;
inline constexpr int MAX_CODE_ENTRIES = 99;

// Every name the translator writes is a letter (A..Z or one of the Greek
// glyphs 0x83, 0xD2, 0xD4), alone or with one index digit: 29 * 11 names.
// The table holds them all, so it never has to be emptied and code compiled
// earlier never reads an entry that was given to another name.
inline constexpr int NAME_LETTERS = 26 + 3;
inline constexpr int VARIABLE_TABLE_SIZE = NAME_LETTERS * 11;
inline constexpr int VARIABLE_PI = 0;  // "P"
inline constexpr int VARIABLE_E = 1;   // "E"
inline constexpr int BUILT_IN_VARIABLES = 2;
inline constexpr double BUILT_IN_PI = 3.1415926535898;
inline constexpr double BUILT_IN_E = 2.7182818284588;  // as stored, not the nearest double to e

inline constexpr int CONSTANT_POOL_SIZE = 99;
inline constexpr int TEMPORARY_CELLS = 27;

inline constexpr int FIRST_VARIABLE_CELL = 0;
inline constexpr int FIRST_CONSTANT_CELL = FIRST_VARIABLE_CELL + VARIABLE_TABLE_SIZE;
inline constexpr int FIRST_TEMPORARY_CELL = FIRST_CONSTANT_CELL + CONSTANT_POOL_SIZE;
inline constexpr int CELL_COUNT = FIRST_TEMPORARY_CELL + TEMPORARY_CELLS;

// After the cells that code can name, each slot has a few cells of its own
// for the values of constant sub-expressions, which the evaluator's
// prepared form of the code reads (see PreparedCode). No Cell names them.
inline constexpr int FOLDED_CELLS_PER_SLOT = 32;
inline constexpr int FIRST_FOLDED_CELL = CELL_COUNT;
inline constexpr int ENGINE_CELL_COUNT = FIRST_FOLDED_CELL + FORMULA_SLOTS * FOLDED_CELLS_PER_SLOT;

enum class CellKind : std::uint8_t { Variable, Constant, Temporary };

// One real of the engine: a variable's value, a constant or an intermediate
// result. Only the named constructors make one, and they check the index,
// so a Cell always lies inside FormulaEngineState::cells.
class Cell {
public:
    constexpr Cell() = default;  // the value cell of "P"

    static constexpr Cell variable(int index) {
        return Cell(checked(index, VARIABLE_TABLE_SIZE) + FIRST_VARIABLE_CELL);
    }
    static constexpr Cell constant(int index) {
        return Cell(checked(index, CONSTANT_POOL_SIZE) + FIRST_CONSTANT_CELL);
    }
    static constexpr Cell temporary(int index) {
        return Cell(checked(index, TEMPORARY_CELLS) + FIRST_TEMPORARY_CELL);
    }

    // The place in FormulaEngineState::cells (a 16-bit cell address).
    constexpr std::uint16_t address() const { return address_; }
    constexpr CellKind kind() const {
        if (address_ < FIRST_CONSTANT_CELL) return CellKind::Variable;
        if (address_ < FIRST_TEMPORARY_CELL) return CellKind::Constant;
        return CellKind::Temporary;
    }
    // The index within its kind: VariableTable entry, pool cell or temporary.
    constexpr int index() const {
        switch (kind()) {
        case CellKind::Variable: return address_ - FIRST_VARIABLE_CELL;
        case CellKind::Constant: return address_ - FIRST_CONSTANT_CELL;
        case CellKind::Temporary: break;
        }
        return address_ - FIRST_TEMPORARY_CELL;
    }

    friend constexpr bool operator==(Cell, Cell) = default;

private:
    constexpr explicit Cell(int address) : address_(static_cast<std::uint16_t>(address)) {}
    static constexpr int checked(int index, int size) {
        if (index < 0 || index >= size) throw std::out_of_range("formula cell index");
        return index;
    }
    std::uint16_t address_ = 0;
};

// destination := primitive(operand 1[, operand 2]).
struct CodeEntry {
    Primitive primitive = prim_add;
    Cell destination;
    Cell operand1;
    Cell operand2;  // not read by one-operand primitives (left as "P")

    friend constexpr bool operator==(const CodeEntry&, const CodeEntry&) = default;
};

// One step of the evaluator's prepared form of a slot's code: an operation
// of the evaluator's own list (a primitive, with where its operands come
// from) on places in FormulaEngineState::cells.
struct PreparedStep {
    std::uint8_t operation = 0;
    // The operation as the runs written out step by step dispatch it: the
    // same, or a form of it that those runs alone have (evaluator.cpp).
    std::uint8_t written_out = 0;
    std::uint16_t first = 0;   // operand 1's place, or what the operation says
    std::uint16_t second = 0;  // operand 2's place, or what the operation says
    std::uint16_t destination = 0;
};

struct EvaluatorState;
struct FormulaEngineState;
struct FormulaRecord;

namespace evaluator_runs {

// A way of running a slot's prepared code, chosen for its shape when the
// code is prepared (evaluator.cpp). It sets engine_status and gives the
// value, or NO_VALUE when the evaluation fails. `argument_cell`: the cell a
// caller has just stored `argument` into, or null; a step that reads that
// cell may take the value as it is. Plain numbers in and out, so that they
// travel in registers on every machine (the browser's passes a structure
// through memory).
using Run = double (*)(FormulaEngineState& engine, EvaluatorState& evaluator, const FormulaRecord& record,
                       const double* argument_cell, double argument);

// The general way, which looks at everything each time; a slot that is not
// compiled fails there.
double general(FormulaEngineState& engine, EvaluatorState& evaluator, const FormulaRecord& record,
               const double* argument_cell, double argument);

}  // namespace evaluator_runs

// A formula of one step of plain arithmetic, which the caller's inline code
// works out itself (evaluator.h) with a = operand 1 and b = operand 2 of
// that step; None: the chosen run is called. One bit each, so that the
// caller tests bits one after the other rather than jumping through a table.
enum class InlineStep : std::uint8_t {
    None = 0,
    SquarePlus = 1,   // a * a + b
    Sum = 2,          // a + b
    Product = 4,      // a * b
    Difference = 8,   // a - b
    SquareTimes = 16, // a * a * b
    Square = 32,      // a * a
    SquareMinus = 64, // a * a - b
    MinusSquare = 128 // b - a * a
};

// The code as the evaluator runs it, made from the code entries when the
// slot is compiled (prepare_code, evaluator.h): constant sub-expressions
// already worked out, and the previous step's value passed on without a
// trip through memory. The code entries stay exactly as compiled; they are
// what everything else reads, and what the evaluator falls back on.
struct PreparedCode {
    // How the evaluator runs the steps, chosen with them: every operand read
    // from its cell, and the argument passed on (evaluate_slot_at). Any run
    // but the general one is chosen only for a compiled slot, so whatever
    // clears `compiled` sets them back (run_in_general).
    evaluator_runs::Run run = evaluator_runs::general;
    evaluator_runs::Run run_passed = evaluator_runs::general;
    InlineStep inline_step = InlineStep::None;  // where not None, the runs are called only on failure
    bool ready = false;  // false: run the code entries themselves
    // Some folded value was worked out from "P" or "E", so it holds only
    // while those have their built-in values.
    bool uses_built_ins = false;
    std::uint8_t count = 0;
    std::uint16_t result = 0;  // the place of the formula's value
    std::array<PreparedStep, MAX_CODE_ENTRIES> steps{};

    // Every evaluation the general way, as before the code is prepared.
    void run_in_general() {
        run = run_passed = evaluator_runs::general;
        inline_step = InlineStep::None;
    }
};

struct FormulaRecord {
    // The formula's variables in the order of their first occurrence
    // ("P" and "E" are constants, not variables), as VariableTable indexes.
    std::uint8_t variable_count = 0;
    std::array<std::uint16_t, MAX_FORMULA_VARIABLES> variables{};
    std::uint8_t code_count = 0;
    std::array<CodeEntry, MAX_CODE_ENTRIES> code{};
    Cell result;  // holds the formula's value once the code has run
    // Set by a good compilation, cleared by any other: only compiled slots
    // keep their constants when the pool is reclaimed, so the code of a
    // slot that is not compiled must not be run (its prepared code then
    // runs the general way, which refuses it).
    bool compiled = false;
    PreparedCode prepared;
};

struct VariableEntry {
    std::uint8_t name_length = 0;  // 1 or 2
    std::array<char, 2> name{};    // letter or Greek glyph, then an optional digit
    constexpr std::string_view name_text() const {
        return {name.data(), name_length < 2 ? name_length : std::size_t{2}};
    }
};

// Every name the compiler reads (a letter, then nothing, a digit or a
// second letter) has a place of its own in LookupIndexes::variable_of_name.
inline constexpr int NAME_SECONDS = 1 + 10 + NAME_LETTERS;
inline constexpr int NAME_KEYS = NAME_LETTERS * NAME_SECONDS;

// 0..25 for A..Z, 26..28 for the Greek letters, -1 for anything else.
constexpr int name_letter_number(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    switch (c) {
    case GREEK_GAMMA: return 26;
    case GREEK_LAMBDA: return 27;
    case GREEK_SIGMA: return 28;
    default: return -1;
    }
}

// The place of a name in LookupIndexes::variable_of_name; -1 for a text that
// the compiler never reads as a name, which the table therefore never holds.
constexpr int name_key(std::string_view name) {
    if (name.empty() || name.size() > 2) return -1;
    const int letter = name_letter_number(static_cast<unsigned char>(name[0]));
    if (letter < 0) return -1;
    int second = 0;
    if (name.size() == 2) {
        const auto c = static_cast<unsigned char>(name[1]);
        if (c >= '0' && c <= '9') second = 1 + (c - '0');
        else if (const int other = name_letter_number(c); other >= 0) second = 11 + other;
        else return -1;
    }
    return letter * NAME_SECONDS + second;
}

inline constexpr std::uint16_t NO_VARIABLE = 0xFFFF;

// Shared by all slots; entries are added on first use and never removed.
// The values live in FormulaEngineState::cells (see variable_cell).
struct VariableTable {
    std::uint16_t count = BUILT_IN_VARIABLES;
    std::array<VariableEntry, VARIABLE_TABLE_SIZE> entries = [] {
        std::array<VariableEntry, VARIABLE_TABLE_SIZE> table{};
        table[VARIABLE_PI] = {1, {'P', 0}};
        table[VARIABLE_E] = {1, {'E', 0}};
        return table;
    }();
};

// Shared by all slots; equal values share one cell. A cell stays in use
// until the pool runs out and no compiled slot refers to it any more.
struct ConstantPool {
    std::uint8_t count = 0;  // cells in use
    std::array<bool, CONSTANT_POOL_SIZE> in_use{};
};

// The index of the constant pool by value has this many places, a power of
// two well above the pool's size, so that a search probes one or two.
inline constexpr int CONSTANT_INDEX_BITS = 8;
inline constexpr int CONSTANT_INDEX_SIZE = 1 << CONSTANT_INDEX_BITS;
static_assert(CONSTANT_INDEX_SIZE >= 2 * CONSTANT_POOL_SIZE);

// Kept beside the variable table and the constant pool, so that the
// compiler finds a name or a number, and takes a free cell, without a pass
// over them. Written only together with them: by add_variable, and by the
// compiler's functions that take and free pool cells.
struct LookupIndexes {
    // The entry of each name, or NO_VARIABLE.
    std::array<std::uint16_t, NAME_KEYS> variable_of_name = [] {
        std::array<std::uint16_t, NAME_KEYS> index{};
        index.fill(NO_VARIABLE);
        index[static_cast<std::size_t>(name_key("P"))] = VARIABLE_PI;
        index[static_cast<std::size_t>(name_key("E"))] = VARIABLE_E;
        return index;
    }();
    // The cells in use, open-addressed by value: cell + 1, 0 for an empty place.
    std::array<std::uint8_t, CONSTANT_INDEX_SIZE> constant_of_value{};
    std::uint8_t free_constants_from = 0;  // no cell below it is free
};

inline constexpr std::size_t INDEX_SPACE = 4096;
static_assert(sizeof(LookupIndexes) <= INDEX_SPACE);

struct FormulaEngineState {
    std::array<FormulaRecord, FORMULA_SLOTS> slots{};
    VariableTable variables;
    ConstantPool constants;
    // The values of every cell; the temporaries are shared by all slots and
    // taken afresh from the first one by every compilation. The slots'
    // folded values follow the cells that a Cell can name.
    std::array<double, ENGINE_CELL_COUNT> cells = [] {
        std::array<double, ENGINE_CELL_COUNT> values{};
        values[FIRST_VARIABLE_CELL + VARIABLE_PI] = BUILT_IN_PI;
        values[FIRST_VARIABLE_CELL + VARIABLE_E] = BUILT_IN_E;
        return values;
    }();
    EngineStatus engine_status = EngineStatus::Ok;
    // After the cells, so that the slots' code and the cells keep the places
    // they had before the indexes came: ahead of the cells, the indexes moved
    // them 2.5 KB along, and the evaluator's benchmark ran its ten-term
    // polynomial a fifth slower.
    LookupIndexes indexes;
    // The indexes and this take 4 KB, so that what follows the engine also
    // keeps its place within a 4 KB page: moved 2.5 KB along, it ran the
    // benchmark's normal density and polynomials a fifth slower again (a
    // store and a later load 4 KB apart are taken for the same address).
    std::array<std::uint8_t, INDEX_SPACE - sizeof(LookupIndexes)> index_padding{};

    double& value(Cell cell) { return cells[cell.address()]; }
    double value(Cell cell) const { return cells[cell.address()]; }

    FormulaRecord& slot(int number) { return slots.at(static_cast<std::size_t>(number)); }
    const FormulaRecord& slot(int number) const {
        return slots.at(static_cast<std::size_t>(number));
    }
};

// The value cell of VariableTable entry `index`; its real is the variable's
// current value, which stays until someone sets it.
constexpr Cell variable_cell(int index) { return Cell::variable(index); }

inline double& variable_value(FormulaEngineState& engine, int index) {
    return engine.value(variable_cell(index));
}

// The VariableTable index of a name of one or two bytes, if it is there.
// (The compiler, which looks up every name it reads, uses the engine's index.)
inline std::optional<int> find_variable(const VariableTable& table, std::string_view name) {
    if (name.empty() || name.size() > 2) return std::nullopt;
    const char first = name[0];
    const char second = name.size() == 2 ? name[1] : 0;
    for (int i = 0; i < table.count; ++i) {
        const VariableEntry& entry = table.entries[i];
        if (entry.name_length == name.size() && entry.name[0] == first &&
            (name.size() == 1 || entry.name[1] == second))
            return i;
    }
    return std::nullopt;
}

// The same through the engine's index of names.
inline std::optional<int> find_variable(const FormulaEngineState& engine, std::string_view name) {
    const int key = name_key(name);
    if (key < 0) return std::nullopt;
    const std::uint16_t index = engine.indexes.variable_of_name[static_cast<std::size_t>(key)];
    if (index == NO_VARIABLE) return std::nullopt;
    return index;
}

// Adds a name that the table does not hold yet and that has a name_key,
// and gives its index; -1 when the table is full.
inline int add_variable(FormulaEngineState& engine, std::string_view name) {
    VariableTable& table = engine.variables;
    const int key = name_key(name);
    if (key < 0 || table.count == VARIABLE_TABLE_SIZE) return -1;
    const int index = table.count++;
    VariableEntry& entry = table.entries[static_cast<std::size_t>(index)];
    entry.name_length = static_cast<std::uint8_t>(name.size());
    entry.name = {name[0], name.size() > 1 ? name[1] : '\0'};
    engine.indexes.variable_of_name[static_cast<std::size_t>(key)] = static_cast<std::uint16_t>(index);
    return index;
}

}  // namespace workbench
