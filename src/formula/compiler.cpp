#include "formula/compiler.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "formula/evaluator.h"
#include "shell/cp866.h"
#include "shell/glyph_codes.h"
#include "shell/number_text.h"
#include "formula/engine_context.h"

namespace workbench {

namespace {

// Parse stack entry types; the numbers are those of a stack dump.
enum class EntryType : std::uint8_t {
    Operator = 0,          // index into OPERATORS
    OpenParenthesis = 1,   // index '(' or, for the bottom mark, ' '
    Variable = 2,          // operand: a VariableTable cell
    Intermediate = 3,      // operand: a temporary cell
    Function = 4,          // index into FUNCTIONS
    Number = 6,            // operand: a constant pool cell
};

constexpr std::uint8_t BOTTOM_MARK = ' ';

struct StackEntry {
    EntryType type = EntryType::OpenParenthesis;
    std::uint8_t index = BOTTOM_MARK;
    Cell cell;
};

constexpr bool is_operand(const StackEntry& entry) {
    return entry.type == EntryType::Variable || entry.type == EntryType::Intermediate ||
           entry.type == EntryType::Number;
}

constexpr bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }

constexpr bool is_letter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || is_greek_letter(c);
}

// The operator table index of every character, or -1: looked up for each
// character the compiler reads.
constexpr std::array<std::int8_t, 256> OPERATOR_OF_CHARACTER = [] {
    std::array<std::int8_t, 256> table{};
    table.fill(-1);
    for (int i = 1; i < static_cast<int>(OPERATORS.size()); ++i)
        table[static_cast<unsigned char>(OPERATORS[i].text)] = static_cast<std::int8_t>(i);
    return table;
}();

constexpr int operator_index(unsigned char c) { return OPERATOR_OF_CHARACTER[c]; }

constexpr EngineStatus CONTINUE = EngineStatus::Ok;

// The characters of a number as the compiler keeps them (blanks left out),
// up to the first one too many.
class NumberText {
public:
    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }
    char back() const { return characters_[size_ - 1]; }
    std::string_view text() const { return {characters_.data(), size_}; }
    void add(char c) { characters_[size_++] = c; }

private:
    std::array<char, MAX_NUMBER_LENGTH + 1> characters_{};
    std::size_t size_ = 0;
};

// Every function name has three letters, so an operand without a "(" three
// places on is no function, which one test tells.
constexpr std::size_t FUNCTION_NAME_LENGTH = 3;
static_assert(std::all_of(FUNCTIONS.begin() + 1, FUNCTIONS.end(), [](const FunctionEntry& function) {
    return function.name.size() == FUNCTION_NAME_LENGTH;
}));

// --- The constant pool's index ----------------------------------------------
//
// LookupIndexes::constant_of_value holds each cell in use at the first
// empty place from its value's home on; equal values (0 and -0 too) have one
// home. Only these functions change in_use, so the index always holds
// exactly the cells in use.

std::size_t value_home(double value) {
    // memcpy, not std::bit_cast: the browser's standard library lacks it.
    std::uint64_t bits = 0;
    if (value != 0.0) std::memcpy(&bits, &value, sizeof bits);
    return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> (64 - CONSTANT_INDEX_BITS));
}

constexpr std::size_t next_place(std::size_t place) { return (place + 1) % CONSTANT_INDEX_SIZE; }

// The cell in use that holds `value`, or -1. A NaN, equal to nothing, is
// never found, as no comparison finds it.
int find_constant(const FormulaEngineState& engine, double value) {
    const auto& places = engine.indexes.constant_of_value;
    for (std::size_t place = value_home(value); places[place] != 0; place = next_place(place)) {
        const int cell = places[place] - 1;
        if (engine.value(Cell::constant(cell)) == value) return cell;
    }
    return -1;
}

// The first free cell, or -1.
int first_free_constant(const FormulaEngineState& engine) {
    for (int i = engine.indexes.free_constants_from; i < CONSTANT_POOL_SIZE; ++i)
        if (!engine.constants.in_use[i]) return i;
    return -1;
}

// Takes `cell`, the first free one, for `value`.
void take_constant(FormulaEngineState& engine, int cell, double value) {
    ConstantPool& pool = engine.constants;
    LookupIndexes& indexes = engine.indexes;
    pool.in_use[cell] = true;
    ++pool.count;
    indexes.free_constants_from = static_cast<std::uint8_t>(cell + 1);
    engine.value(Cell::constant(cell)) = value;
    std::size_t place = value_home(value);
    while (indexes.constant_of_value[place] != 0) place = next_place(place);
    indexes.constant_of_value[place] = static_cast<std::uint8_t>(cell + 1);
}

// Gives a cell in use back. Its value stays readable until the cell is
// taken again. The places after it that belong nearer their home move up,
// so that every search still meets no empty place before its cell.
void free_constant(FormulaEngineState& engine, int cell) {
    ConstantPool& pool = engine.constants;
    LookupIndexes& indexes = engine.indexes;
    auto& places = indexes.constant_of_value;
    pool.in_use[cell] = false;
    --pool.count;
    indexes.free_constants_from =
        static_cast<std::uint8_t>(std::min<int>(indexes.free_constants_from, cell));
    std::size_t hole = value_home(engine.value(Cell::constant(cell)));
    while (places[hole] != cell + 1) {
        if (places[hole] == 0) return;  // not in the index: nothing to move
        hole = next_place(hole);
    }
    for (std::size_t place = next_place(hole); places[place] != 0; place = next_place(place)) {
        const std::size_t home = value_home(engine.value(Cell::constant(places[place] - 1)));
        // The entry may fill the hole unless its home lies after the hole,
        // up to its own place (going round the end).
        const bool home_after_hole =
            hole <= place ? (home > hole && home <= place) : (home > hole || home <= place);
        if (home_after_hole) continue;
        places[hole] = places[place];
        hole = place;
    }
    places[hole] = 0;
}

// What the user is told for each status that has a message.
struct EngineMessage {
    EngineStatus status;
    std::string_view text;
};
constexpr std::array<EngineMessage, 8> ENGINE_MESSAGES{{
    {EngineStatus::EvaluationFailed, "Вычисление невозможно"_cp866},
    {EngineStatus::SyntaxError, "Формула записана неверно"_cp866},
    {EngineStatus::TooComplex, "Формула слишком сложна"_cp866},
    {EngineStatus::TooManyVariables, "Много переменных"_cp866},
    {EngineStatus::OutOfMemory, "Не хватает памяти"_cp866},
    {EngineStatus::Parentheses, "Несоответствие скобок"_cp866},
    {EngineStatus::LongName, "Длинное имя"_cp866},
    {EngineStatus::LongNumber, "Слишком длинное число"_cp866},
}};

// What a compilation makes of a slot's record; the prepared code is made
// from it afterwards, in the record.
struct CompiledCode {
    std::uint8_t variable_count = 0;
    std::array<std::uint16_t, MAX_FORMULA_VARIABLES> variables{};
    std::uint8_t code_count = 0;
    std::array<CodeEntry, MAX_CODE_ENTRIES> code{};
    Cell result;
};

// Copied into each compilation rather than value-initialized there: the
// members of the code entries and stack entries have initializers, so
// value-initializing sets them one by one, where a copy is one block.
constexpr CompiledCode NO_CODE{};
constexpr std::array<StackEntry, PARSE_STACK_SIZE> EMPTY_STACK{};

class Compilation {
public:
    Compilation(FormulaEngineState& engine, std::string_view text, int slot)
        : engine_(engine), text_(text), slot_(slot) {}

    EngineStatus run() {
        while (p_ < text_.size()) {
            const EngineStatus status = read_token();
            if (status != CONTINUE) return status;
        }
        return end_of_text();
    }

    // The constants this compilation took from the free cells.
    std::span<const std::uint8_t> newly_taken() const {
        return std::span(newly_taken_).first(static_cast<std::size_t>(newly_taken_count_));
    }
    const CompiledCode& code() const { return code_; }

private:
    StackEntry& top() { return stack_[depth_ - 1]; }
    // The entry below the top; the top is an operand here, so it is never
    // the bottom mark and the entry below exists.
    StackEntry& below_top() { return stack_[depth_ - 2]; }

    EngineStatus push(StackEntry entry) {
        if (depth_ == PARSE_STACK_SIZE) return EngineStatus::TooComplex;
        stack_[depth_++] = entry;
        return CONTINUE;
    }

    EngineStatus read_token() {
        const auto c = static_cast<unsigned char>(text_[p_]);
        if (c == '(') {
            if (is_operand(top())) return EngineStatus::SyntaxError;
            ++p_;
            return push({EntryType::OpenParenthesis, '(', {}});
        }
        if (c == ')') {
            ++p_;
            return close_parenthesis();
        }
        if (c == '~') return EngineStatus::Infinity;
        if (const int op = operator_index(c); op >= 0) return read_operator(op);
        return read_operand();
    }

    EngineStatus close_parenthesis() {
        if (!is_operand(top())) return EngineStatus::SyntaxError;
        if (const EngineStatus status = reduce_to_parenthesis(); status != CONTINUE) return status;
        if (below_top().index == BOTTOM_MARK) return EngineStatus::Parentheses;
        below_top() = top();
        --depth_;
        if (depth_ >= 2 && below_top().type == EntryType::Function) {
            bool reached = false;
            return reduce(reached);
        }
        return CONTINUE;
    }

    EngineStatus read_operator(int op) {
        for (;;) {
            if (top().type == EntryType::OpenParenthesis) {
                // An operator that starts an expression: only a sign.
                if (OPERATORS[op].text == '+') {
                    ++p_;
                    return CONTINUE;
                }
                if (OPERATORS[op].text == '-') {
                    ++p_;
                    return push({EntryType::Operator, UNARY_MINUS, {}});
                }
                return EngineStatus::SyntaxError;
            }
            if (!is_operand(top())) return EngineStatus::SyntaxError;
            const StackEntry& pending = below_top();
            if (pending.type == EntryType::Operator &&
                OPERATORS[pending.index].priority >= OPERATORS[op].priority) {
                bool reached = false;
                if (const EngineStatus status = reduce(reached); status != CONTINUE) return status;
                continue;  // the same operator, against the new top
            }
            if (pending.type != EntryType::Operator && pending.type != EntryType::OpenParenthesis)
                return EngineStatus::SyntaxError;
            ++p_;
            return push({EntryType::Operator, static_cast<std::uint8_t>(op), {}});
        }
    }

    EngineStatus read_operand() {
        if (is_operand(top())) return EngineStatus::SyntaxError;  // two operands in a row

        if (p_ + FUNCTION_NAME_LENGTH < text_.size() && text_[p_ + FUNCTION_NAME_LENGTH] == '(') {
            const std::string_view name = text_.substr(p_, FUNCTION_NAME_LENGTH);
            for (int i = 1; i < static_cast<int>(FUNCTIONS.size()); ++i) {
                if (FUNCTIONS[i].name == name) {
                    p_ += FUNCTION_NAME_LENGTH;
                    return push({EntryType::Function, static_cast<std::uint8_t>(i), {}});
                }
            }
        }

        NumberText number;
        std::size_t length = 0;
        if (const EngineStatus status = scan_number(number, length); status != CONTINUE)
            return status;
        if (!number.empty() && number.text() != ".") {
            Cell cell;
            if (const EngineStatus status = constant_cell(text_to_real(number.text()), cell);
                status != CONTINUE)
                return status;
            p_ += length;
            return push({EntryType::Number, 0, cell});
        }

        return read_name();
    }

    // The number at p: the characters kept go to `number`, `length` is how
    // far p moves (the blanks skipped count there).
    EngineStatus scan_number(NumberText& number, std::size_t& length) const {
        bool seen_point = false;
        bool seen_exponent = false;
        int exponent_digits = 0;
        std::size_t i = p_;
        for (; i < text_.size(); ++i) {
            const auto c = static_cast<unsigned char>(text_[i]);
            if (c == ' ') continue;
            if (is_digit(c)) {
                if (seen_exponent && ++exponent_digits > MAX_EXPONENT_DIGITS)
                    return EngineStatus::LongNumber;
            } else if (c == '.' && !seen_point && !seen_exponent) {
                seen_point = true;
            } else if (c == 'E' && !seen_exponent && !number.empty() && i + 1 < text_.size()) {
                // Not at the very end, where it can only be the constant e.
                seen_exponent = true;
            } else if (!((c == '+' || c == '-') && !number.empty() && number.back() == 'E')) {
                break;  // of the other characters, only the exponent's sign goes on
            }
            number.add(static_cast<char>(c));
            if (number.size() > MAX_NUMBER_LENGTH) return EngineStatus::LongNumber;
        }
        length = i - p_;
        return CONTINUE;
    }

    EngineStatus read_name() {
        std::size_t length = 0;
        if (is_letter(static_cast<unsigned char>(text_[p_]))) {
            length = 1;
            while (p_ + length < text_.size() &&
                   (is_letter(static_cast<unsigned char>(text_[p_ + length])) ||
                    is_digit(static_cast<unsigned char>(text_[p_ + length]))))
                ++length;
        }
        if (length == 0) return EngineStatus::SyntaxError;
        if (length > 2) return EngineStatus::LongName;
        Cell cell;
        if (const EngineStatus status = variable(text_.substr(p_, length), cell); status != CONTINUE)
            return status;
        p_ += length;
        return push({EntryType::Variable, 0, cell});
    }

    EngineStatus end_of_text() {
        if (!is_operand(top())) return EngineStatus::SyntaxError;
        if (const EngineStatus status = reduce_to_parenthesis(); status != CONTINUE) return status;
        if (below_top().index != BOTTOM_MARK) return EngineStatus::Parentheses;  // a "(" left open
        code_.result = top().cell;
        return EngineStatus::Ok;
    }

    EngineStatus reduce_to_parenthesis() {
        for (bool reached = false; !reached;)
            if (const EngineStatus status = reduce(reached); status != CONTINUE) return status;
        return CONTINUE;
    }

    // One reduction of the operator or function below the top operand;
    // `reached` tells that an open parenthesis or the bottom mark is there.
    EngineStatus reduce(bool& reached) {
        const StackEntry pending = below_top();
        if (pending.type == EntryType::OpenParenthesis) {
            reached = true;
            return CONTINUE;
        }
        const bool one_operand = pending.type == EntryType::Function ||
                                 (pending.type == EntryType::Operator && pending.index == UNARY_MINUS);
        if (!one_operand && (pending.type != EntryType::Operator || depth_ < 4 ||
                             !is_operand(stack_[depth_ - 3])))
            return EngineStatus::SyntaxError;  // cannot happen: the stack only grows in this shape

        const StackEntry right = top();
        const StackEntry left = one_operand ? StackEntry{} : stack_[depth_ - 3];

        // The first intermediate result taking part becomes the destination;
        // when both are, the right one (the last one taken) is given back.
        Cell destination;
        if (!one_operand && left.type == EntryType::Intermediate) {
            destination = left.cell;
            if (right.type == EntryType::Intermediate) --temporaries_;
        } else if (right.type == EntryType::Intermediate) {
            destination = right.cell;
        } else {
            if (temporaries_ == TEMPORARY_CELLS) return EngineStatus::TooComplex;
            destination = Cell::temporary(temporaries_++);
        }
        if (code_.code_count == MAX_CODE_ENTRIES) return EngineStatus::TooComplex;

        CodeEntry& entry = code_.code[code_.code_count++];
        entry.destination = destination;
        if (one_operand) {
            entry.primitive = FUNCTIONS[pending.type == EntryType::Function ? pending.index : 0].primitive;
            entry.operand1 = right.cell;
            entry.operand2 = Cell{};
            depth_ -= 2;
        } else {
            entry.primitive = OPERATORS[pending.index].primitive;
            entry.operand1 = left.cell;
            entry.operand2 = right.cell;
            depth_ -= 3;
        }
        stack_[depth_++] = {EntryType::Intermediate, 0, destination};
        return CONTINUE;
    }

    // The pool cell of a value: an equal one if the pool has it, else a
    // free cell, reclaiming those no compiled slot uses when there is none.
    EngineStatus constant_cell(double value, Cell& cell) {
        if (const int found = find_constant(engine_, value); found >= 0) {
            used_[found] = true;
            cell = Cell::constant(found);
            return CONTINUE;
        }
        int free = first_free_constant(engine_);
        if (free < 0) {
            reclaim_constants();
            free = first_free_constant(engine_);
            if (free < 0) return EngineStatus::OutOfMemory;
        }
        take_constant(engine_, free, value);
        used_[free] = true;
        newly_taken_[newly_taken_count_++] = static_cast<std::uint8_t>(free);
        cell = Cell::constant(free);
        return CONTINUE;
    }

    // Frees every cell that neither this compilation nor the code of another
    // compiled slot 0..4 refers to. The slot being compiled loses its old
    // code either way, and the scratch slot never keeps its constants.
    void reclaim_constants() {
        std::array<bool, CONSTANT_POOL_SIZE> keep = used_;
        auto mark = [&keep](Cell cell) {
            if (cell.kind() == CellKind::Constant) keep[cell.index()] = true;
        };
        for (int s = 0; s < FORMULA_SLOTS; ++s) {
            const FormulaRecord& other = engine_.slots[s];
            if (s == slot_ || s == SCRATCH_SLOT || !other.compiled) continue;
            for (int e = 0; e < other.code_count && e < MAX_CODE_ENTRIES; ++e) {
                mark(other.code[e].operand1);
                mark(other.code[e].operand2);
            }
            mark(other.result);
        }
        for (int i = 0; i < CONSTANT_POOL_SIZE; ++i)
            if (engine_.constants.in_use[i] && !keep[i]) free_constant(engine_, i);
    }

    EngineStatus variable(std::string_view name, Cell& cell) {
        int index = find_variable(engine_, name).value_or(-1);
        if (index >= 0 && index < BUILT_IN_VARIABLES) {
            cell = variable_cell(index);  // "P" or "E": a constant, not a variable of the formula
            return CONTINUE;
        }
        if (index < 0) {
            // The table holds every name the translator writes, so only
            // texts with names of two letters can fill it; it is never
            // emptied, since earlier slots still refer to its entries.
            index = add_variable(engine_, name);
            if (index < 0) return EngineStatus::OutOfMemory;
        }
        bool listed = false;
        for (int k = 0; k < code_.variable_count; ++k)
            if (code_.variables[k] == index) listed = true;
        if (!listed) {
            if (code_.variable_count == MAX_FORMULA_VARIABLES) return EngineStatus::TooManyVariables;
            code_.variables[code_.variable_count++] = static_cast<std::uint16_t>(index);
        }
        cell = variable_cell(index);
        return CONTINUE;
    }

    FormulaEngineState& engine_;
    std::string_view text_;
    int slot_;
    std::size_t p_ = 0;

    CompiledCode code_ = NO_CODE;
    std::array<StackEntry, PARSE_STACK_SIZE> stack_ = EMPTY_STACK;  // entry 0: the bottom mark
    int depth_ = 1;
    int temporaries_ = 0;
    std::array<bool, CONSTANT_POOL_SIZE> used_{};         // looked up by this compilation
    // Of those, the ones taken from the free cells: at most all of them,
    // since a cell once taken stays in use to the end of the compilation.
    std::array<std::uint8_t, CONSTANT_POOL_SIZE> newly_taken_{};
    int newly_taken_count_ = 0;
};

}  // namespace

EngineStatus compile_linear_text(FormulaEngineState& engine, std::string_view linear_text, int slot) {
    FormulaRecord& target = engine.slot(slot);
    Compilation compilation(engine, linear_text, slot);
    const EngineStatus status = compilation.run();
    engine.engine_status = status;
    target.compiled = false;
    target.prepared.run_in_general();
    if (status == EngineStatus::Ok) {
        const CompiledCode& code = compilation.code();
        target.variable_count = code.variable_count;
        target.variables = code.variables;
        target.code_count = code.code_count;
        target.code = code.code;
        target.result = code.result;
        target.compiled = true;
        prepare_code(engine, slot);
    }
    // The scratch slot's constants and those of a failed compilation go
    // back at once, so they do not pile up; the infinity sign stops before.
    if (status != EngineStatus::Infinity && (slot == SCRATCH_SLOT || status != EngineStatus::Ok)) {
        for (const std::uint8_t cell : compilation.newly_taken())
            if (engine.constants.in_use[cell]) free_constant(engine, cell);
    }
    return status;
}

EngineStatus compile_formula(EngineContext& workbench, std::string_view linear_text, int slot) {
    return compile_linear_text(workbench.engine, linear_text, slot);
}

std::string_view engine_status_message(EngineStatus status) {
    for (const EngineMessage& message : ENGINE_MESSAGES)
        if (message.status == status) return message.text;
    return "";
}

}  // namespace workbench
