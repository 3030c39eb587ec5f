#include "formula/input_driver.h"

#include <algorithm>

#include "formula/compiler.h"
#include "formula/evaluator.h"
#include "formula/formula_editor.h"
#include "formula/translator.h"
#include "shell/cp866.h"
#include "shell/glyph_codes.h"
#include "shell/text_output.h"
#include "formula/engine_context.h"

namespace workbench {

namespace {

constexpr std::string_view CANNOT_EVALUATE = "Вычисление невозможно"_cp866;
constexpr std::string_view TOO_MANY_PARAMETERS = "Слишком много параметров!"_cp866;
constexpr std::string_view NOT_A_NAME = "Формула записана неверно"_cp866;

// The slot compiled to a bare variable of the user's (not "P" or "E").
bool names_one_variable(const FormulaEngineState& engine, int slot) {
    // A lone name compiles to no code at all: the result is the variable's own cell. "P" and "E"
    // have indexes 0 and 1, so the first name that passes has index 2.
    const FormulaRecord& record = engine.slot(slot);
    return engine.engine_status == EngineStatus::Ok && record.compiled && record.code_count == 0 &&
           record.result.kind() == CellKind::Variable && record.result.index() >= BUILT_IN_VARIABLES;
}

// How a variable's name byte is drawn in its label.
std::uint8_t label_glyph(char name_byte) {
    const auto byte = static_cast<std::uint8_t>(name_byte);
    // 'B' (66) becomes 'b' (98); the digit '3' becomes SMALL_DIGIT_0 + 3.
    if (byte >= 'A' && byte <= 'Z') return static_cast<std::uint8_t>(byte + 32);
    if (byte >= '0' && byte <= '9') return static_cast<std::uint8_t>(byte - '0' + SMALL_DIGIT_0);
    return byte;  // a Greek glyph
}

// Reads the label back from the grid: the letter in the top left corner, the index digit in the
// bottom right one. A name without a digit needs a blank there, so "A" is not taken for a label
// that shows "A1".
bool shows_label(const Screen& screen, const WindowRecord& label, const VariableEntry& variable) {
    const std::string_view name = variable.name_text();
    if (name.empty()) return false;
    const std::uint8_t second = name.size() > 1 ? label_glyph(name[1]) : BLANK;
    return screen.grid_cell(label.top, label.left) == label_glyph(name[0]) &&
           screen.grid_cell(label.bottom, label.right) == second;
}

void draw_label(EngineContext& workbench, int label_win, const VariableEntry& variable) {
    Screen& screen = workbench.screen;
    const WindowRecord label = screen.window(label_win);
    screen.put_glyph_coloured('=', label.top, label.left + 2, GridRecord::Keep);
    clear_window(workbench, label_win);
    screen.colour_word = make_colour_word(colour_word_character(screen.colour_word),
                                          window_foreground(label), window_background(label));
    const std::string_view name = variable.name_text();
    if (!name.empty()) screen.put_glyph(label_glyph(name[0]), label.top, label.left);
    if (name.size() > 1) screen.put_glyph(label_glyph(name[1]), label.bottom, label.right);
}

// The cells row by row, clipped to the grid. The shape is lost, since 2 x 3 and 3 x 2 windows both
// give six cells, so slot_shows_window compares the window as well.
std::vector<std::uint8_t> window_cells(const Screen& screen, const WindowRecord& window) {
    std::vector<std::uint8_t> cells;
    for (int row = window.top; row <= window.bottom && row < GRID_ROWS; ++row)
        for (int col = window.left; col <= window.right && col < GRID_COLUMNS; ++col)
            cells.push_back(screen.grid_cell(row, col));
    return cells;
}

// Compares what the compiler produced. The prepared form is left out, as it is made from the same
// entries, and entries past code_count are ignored because they are not part of the code.
bool same_code(const FormulaRecord& a, const FormulaRecord& b) {
    if (a.compiled != b.compiled || a.variable_count != b.variable_count ||
        a.variables != b.variables || a.code_count != b.code_count || !(a.result == b.result))
        return false;
    for (int i = 0; i < a.code_count && i < MAX_CODE_ENTRIES; ++i) {
        const CodeEntry& x = a.code[i];
        const CodeEntry& y = b.code[i];
        if (x.primitive != y.primitive || !(x.destination == y.destination) ||
            !(x.operand1 == y.operand1) || !(x.operand2 == y.operand2))
            return false;
    }
    return true;
}

// The slot holds what input_formula compiled from this window as it stands.
bool slot_shows_window(const EngineContext& workbench, int slot, const WindowRecord& window) {
    // Both halves are needed: the record shows whether something else was compiled into the slot,
    // the cells whether the window's text is another one. The cells come last because they must be
    // gathered from the grid first.
    const SlotSource& source = workbench.input_driver.sources[slot];
    return source.known && source.window == window &&
           same_code(source.record, workbench.engine.slot(slot)) &&
           source.cells == window_cells(workbench.screen, window);
}

// To be called only after a good compilation of this window. The record is copied whole, so that a
// later compilation into the slot shows up as a difference.
void remember_source(EngineContext& workbench, int slot, const WindowRecord& window) {
    SlotSource& source = workbench.input_driver.sources[slot];
    source.known = true;
    source.window = window;
    source.cells = window_cells(workbench.screen, window);
    source.record = workbench.engine.slot(slot);
}

}  // namespace

FormulaInput input_formula(EngineContext& workbench, int win, InputMode mode, FieldExit border_stop,
                           MenuWindow menu_window, int slot, InputResult result, std::string_view message) {
    FormulaEngineState& engine = workbench.engine;
    // The message of the last failure, which greets the next edit.
    std::string_view failure;
    const auto failed = [&](std::string_view why) { message = failure = why; };
    for (;;) {
        workbench.editor.editor_cursor_row = CURSOR_NOT_PLACED;
        for (;;) {
            const WindowRecord window = workbench.screen.window(win);
            const KeyCode key = edit_formula(workbench, window, mode, border_stop, menu_window, message);
            // The user left at a failure: the result says which.
            if (key == KEY_ESC) return {KEY_ESC, engine.engine_status, failure, {}};
            message = {};
            // The scratch slot serves every number field: a number is always taken afresh.
            if (slot == SCRATCH_SLOT) workbench.editor.formula_changed = 1;
            // Nothing edited since the last good compilation: the code in the
            // slot is used, unless the slot was compiled from something else since.
            if (workbench.editor.formula_changed != 1 && slot_shows_window(workbench, slot, window))
                return {key, EngineStatus::Ok, {}, {}};
            // A reading error is shown with the cursor where reading stopped.
            FormulaReading reading = translate_formula(workbench, window);
            if (reading.status != TRANSLATED) {
                failed(reading.message);
                continue;
            }
            const EngineStatus status = compile_formula(workbench, reading.linear_text, slot);
            const auto read = [&](KeyCode ended_by) {
                return FormulaInput{ended_by, status, {}, std::move(reading.linear_text)};
            };
            // A variable field must hold one variable's name: the tool writes
            // into the cell it gets, which must not be a constant, an
            // intermediate result or the infinity sign.
            if (mode == InputMode::Variable && !names_one_variable(engine, slot)) {
                failed(NOT_A_NAME);
                break;
            }
            if (status == EngineStatus::Infinity) return read(key);  // the caller treats it as infinity
            if (status != EngineStatus::Ok) {
                failed(engine_status_message(status));
                break;
            }
            workbench.editor.formula_changed = 0;
            remember_source(workbench, slot, window);
            switch (mode) {
            case InputMode::Variable:
                if (result.cell) *result.cell = engine.slot(slot).result;
                return read(key);
            case InputMode::Integer:
            case InputMode::Decimal:
            case InputMode::ConstantExpression: {
                const std::optional<double> value = evaluate_formula(workbench, slot);
                // A number that cannot be worked out leaves the failure's
                // mark in the tool's variable until the user mends it.
                if (result.value) *result.value = value.value_or(NO_VALUE);
                if (!value) {
                    failed(CANNOT_EVALUATE);
                    break;
                }
                return read(key);
            }
            default:
                return read(key);
            }
            break;  // an evaluation failure: edit again from the window's middle row
        }
    }
}

ParametersInput enter_parameters(EngineContext& workbench, int slot, std::optional<Cell> own_value,
                                 std::string_view message) {
    const FormulaRecord& record = workbench.engine.slot(slot);
    const ParameterFields& fields = workbench.input_driver.parameter_fields;
    const int variable_count = std::min<int>(record.variable_count, MAX_FORMULA_VARIABLES);
    auto is_own = [&](int k) {
        return own_value && variable_cell(record.variables[k]) == *own_value;
    };
    int needed = variable_count;
    for (int k = 0; k < variable_count; ++k)
        if (is_own(k)) --needed;
    if (needed > fields.count) return {ParametersEntered::Cancelled, TOO_MANY_PARAMETERS};
    int k = 0;
    for (int field = 0; field < fields.count && field < static_cast<int>(fields.windows.size()); ++field) {
        while (k < variable_count && is_own(k)) ++k;
        const int value_win = fields.windows[field];
        const int label_win = (value_win + fields.label_offset) & 0xFF;
        if (k >= variable_count) {
            clear_parameter_field(workbench, field);
            continue;
        }
        const int index = record.variables[k];
        const VariableEntry& variable = workbench.engine.variables.entries[index];
        // The same variable as last time keeps the value written then.
        if (!shows_label(workbench.screen, workbench.screen.window(label_win), variable)) {
            draw_label(workbench, label_win, variable);
            clear_window(workbench, value_win);
        }
        double& value = variable_value(workbench.engine, index);
        const FormulaInput input = input_formula(workbench, value_win, InputMode::ConstantExpression,
                                                 FieldExit::BorderStops, MenuWindow::None, SCRATCH_SLOT,
                                                 {&value, nullptr}, message);
        message = {};
        if (input.key == KEY_ESC) return {ParametersEntered::Cancelled, {}};
        ++k;
    }
    return {ParametersEntered::Done, message};
}

void clear_parameter_sign(EngineContext& workbench, int label_win) {
    const WindowRecord& label = workbench.screen.window(label_win);
    workbench.screen.put_glyph_coloured(BLANK, label.top, label.left + 2, GridRecord::Keep);
}

void clear_parameter_field(EngineContext& workbench, int field) {
    const ParameterFields& fields = workbench.input_driver.parameter_fields;
    if (field < 0 || field >= static_cast<int>(fields.windows.size())) return;
    const int value_win = fields.windows[field];
    const int label_win = (value_win + fields.label_offset) & 0xFF;
    clear_window(workbench, label_win);
    clear_window(workbench, value_win);
    clear_parameter_sign(workbench, label_win);
}

double& variable_value_address(EngineContext& workbench, char letter) {
    const auto byte = static_cast<std::uint8_t>(letter);
    const char name = byte >= 'a' && byte <= 'z' ? static_cast<char>(byte - 32) : letter;
    FormulaEngineState& engine = workbench.engine;
    // Found or added in the engine's table, as the compiler finds a name.
    std::optional<int> index = find_variable(engine, std::string_view(&name, 1));
    if (!index) {
        const int added = add_variable(engine, std::string_view(&name, 1));
        if (added >= 0) index = added;
    }
    if (index) return variable_value(engine, *index);
    // A name the table cannot hold gets a cell no formula reads, so the
    // tool's writes go nowhere harmful.
    return workbench.input_driver.unnamed_value;
}

}  // namespace workbench
