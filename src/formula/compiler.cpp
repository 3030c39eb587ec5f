#include "formula/compiler.h"

#include <array>
#include <string>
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

// The operator table index of a character, or -1.
constexpr int operator_index(unsigned char c) {
    for (int i = 1; i < static_cast<int>(OPERATORS.size()); ++i)
        if (static_cast<unsigned char>(OPERATORS[i].text) == c) return i;
    return -1;
}

constexpr EngineStatus CONTINUE = EngineStatus::Ok;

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
    const std::array<bool, CONSTANT_POOL_SIZE>& newly_taken() const { return newly_taken_; }
    const FormulaRecord& record() const { return record_; }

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

        for (int i = 1; i < static_cast<int>(FUNCTIONS.size()); ++i) {
            const std::string_view name = FUNCTIONS[i].name;
            if (text_.substr(p_, name.size()) == name && p_ + name.size() < text_.size() &&
                text_[p_ + name.size()] == '(') {
                p_ += name.size();
                return push({EntryType::Function, static_cast<std::uint8_t>(i), {}});
            }
        }

        std::string number;
        std::size_t length = 0;
        if (const EngineStatus status = scan_number(number, length); status != CONTINUE)
            return status;
        if (!number.empty() && number != ".") {
            Cell cell;
            if (const EngineStatus status = constant_cell(text_to_real(number), cell);
                status != CONTINUE)
                return status;
            p_ += length;
            return push({EntryType::Number, 0, cell});
        }

        return read_name();
    }

    // The number at p: the characters kept go to `number`, `length` is how
    // far p moves (the blanks skipped count there).
    EngineStatus scan_number(std::string& number, std::size_t& length) const {
        bool seen_point = false;
        bool seen_exponent = false;
        int exponent_digits = 0;
        std::size_t i = p_;
        for (; i < text_.size(); ++i) {
            const auto c = static_cast<unsigned char>(text_[i]);
            if (c == ' ') continue;
            const bool exponent_sign = (c == '+' || c == '-') && !number.empty() && number.back() == 'E';
            if (is_digit(c)) {
                if (seen_exponent && ++exponent_digits > MAX_EXPONENT_DIGITS)
                    return EngineStatus::LongNumber;
            } else if (c == '.' && !seen_point && !seen_exponent) {
                seen_point = true;
            } else if (c == 'E' && !seen_exponent && !number.empty() && i + 1 < text_.size()) {
                // Not at the very end, where it can only be the constant e.
                seen_exponent = true;
            } else if (!exponent_sign) {
                break;
            }
            number += static_cast<char>(c);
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
        record_.result = top().cell;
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
        if (record_.code_count == MAX_CODE_ENTRIES) return EngineStatus::TooComplex;

        CodeEntry& entry = record_.code[record_.code_count++];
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
        ConstantPool& pool = engine_.constants;
        for (int i = CONSTANT_POOL_SIZE - 1; i >= 0; --i) {
            if (pool.in_use[i] && engine_.value(Cell::constant(i)) == value) {
                used_[i] = true;
                cell = Cell::constant(i);
                return CONTINUE;
            }
        }
        int free = first_free_constant();
        if (free < 0) {
            reclaim_constants();
            free = first_free_constant();
            if (free < 0) return EngineStatus::OutOfMemory;
        }
        pool.in_use[free] = true;
        ++pool.count;
        used_[free] = newly_taken_[free] = true;
        cell = Cell::constant(free);
        engine_.value(cell) = value;
        return CONTINUE;
    }

    int first_free_constant() const {
        for (int i = 0; i < CONSTANT_POOL_SIZE; ++i)
            if (!engine_.constants.in_use[i]) return i;
        return -1;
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
        ConstantPool& pool = engine_.constants;
        for (int i = 0; i < CONSTANT_POOL_SIZE; ++i) {
            if (pool.in_use[i] && !keep[i]) {
                pool.in_use[i] = false;
                --pool.count;
            }
        }
    }

    EngineStatus variable(std::string_view name, Cell& cell) {
        VariableTable& table = engine_.variables;
        int index = find_variable(table, name).value_or(-1);
        if (index >= 0 && index < BUILT_IN_VARIABLES) {
            cell = variable_cell(index);  // "P" or "E": a constant, not a variable of the formula
            return CONTINUE;
        }
        if (index < 0) {
            // The table holds every name the translator writes, so only
            // texts with names of two letters can fill it; it is never
            // emptied, since earlier slots still refer to its entries.
            if (table.count == VARIABLE_TABLE_SIZE) return EngineStatus::OutOfMemory;
            index = table.count++;
            VariableEntry& entry = table.entries[index];
            entry.name_length = static_cast<std::uint8_t>(name.size());
            entry.name = {name[0], name.size() > 1 ? name[1] : '\0'};
        }
        bool listed = false;
        for (int k = 0; k < record_.variable_count; ++k)
            if (record_.variables[k] == index) listed = true;
        if (!listed) {
            if (record_.variable_count == MAX_FORMULA_VARIABLES) return EngineStatus::TooManyVariables;
            record_.variables[record_.variable_count++] = static_cast<std::uint16_t>(index);
        }
        cell = variable_cell(index);
        return CONTINUE;
    }

    FormulaEngineState& engine_;
    std::string_view text_;
    int slot_;
    std::size_t p_ = 0;

    FormulaRecord record_{};
    std::array<StackEntry, PARSE_STACK_SIZE> stack_{};  // entry 0: the bottom mark
    int depth_ = 1;
    int temporaries_ = 0;
    std::array<bool, CONSTANT_POOL_SIZE> used_{};         // looked up by this compilation
    std::array<bool, CONSTANT_POOL_SIZE> newly_taken_{};  // of those, taken from the free cells
};

}  // namespace

EngineStatus compile_linear_text(FormulaEngineState& engine, std::string_view linear_text, int slot) {
    FormulaRecord& target = engine.slot(slot);
    Compilation compilation(engine, linear_text, slot);
    const EngineStatus status = compilation.run();
    engine.engine_status = status;
    target.compiled = false;
    if (status == EngineStatus::Ok) {
        target = compilation.record();
        target.compiled = true;
        prepare_code(engine, slot);
    }
    // The scratch slot's constants and those of a failed compilation go
    // back at once, so they do not pile up; the infinity sign stops before.
    if (status != EngineStatus::Infinity && (slot == SCRATCH_SLOT || status != EngineStatus::Ok)) {
        ConstantPool& pool = engine.constants;
        for (int i = 0; i < CONSTANT_POOL_SIZE; ++i) {
            if (compilation.newly_taken()[i] && pool.in_use[i]) {
                pool.in_use[i] = false;
                --pool.count;
            }
        }
    }
    return status;
}

EngineStatus compile_formula(EngineContext& workbench, int slot) {
    const EngineStatus status = compile_linear_text(workbench.engine, workbench.translator.linear_text, slot);
    if (status != EngineStatus::Infinity) workbench.shared.message_text = engine_status_message(status);
    return status;
}

std::string_view engine_status_message(EngineStatus status) {
    for (const EngineMessage& message : ENGINE_MESSAGES)
        if (message.status == status) return message.text;
    return "";
}

}  // namespace workbench
