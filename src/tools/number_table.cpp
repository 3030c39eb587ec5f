#include "tools/number_table.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "formula/compiler.h"
#include "formula/evaluator.h"
#include "formula/input_driver.h"
#include "formula/translator.h"
#include "shell/cp866.h"
#include "shell/text_output.h"
#include "tools/tool_context.h"

namespace workbench {

namespace {

constexpr std::string_view TABLE_HINT = "Отредактируйте таблицу и нажмите Enter"_cp866;
constexpr std::string_view NOT_MONOTONIC = "Значения аргумента не монотонны!"_cp866;

// A caller's sizes cut to what the cell windows and the table can hold, so
// that no size reads or writes past them: at most 14 rows, 10 columns and
// 70 entries, and nothing below 0.
TableShape clamped(TableShape shape) {
    shape.rows = std::clamp(shape.rows, 0, TABLE_CELL_ROWS);
    shape.columns = std::clamp(shape.columns, 0, TABLE_CELL_COLUMNS);
    shape.limit = std::clamp(shape.limit, 0, NUMBER_TABLE_ENTRIES);
    return shape;
}

struct CellPosition {
    int row = 0;
    int column = 0;
};

class TableEditor {
public:
    TableEditor(ToolContext& workbench, const TableShape& shape)
        : workbench_(workbench), table_(workbench.number_table), shape_(shape) {}

    void start_afresh(TableMode mode);
    EntryResult edit(std::string_view message);

private:
    int entry(CellPosition at) const { return NumberTable::entry_of(shape_.rows, at.row, at.column); }
    double& real(CellPosition at) { return table_.cell(shape_.rows, at.row, at.column); }
    int window(CellPosition at) const {
        return workbench_.cell_windows[static_cast<std::size_t>(at.row)][static_cast<std::size_t>(at.column)];
    }
    double& x(int i) { return table_.entries[static_cast<std::size_t>(i)].x; }
    double step() { return x(1) - x(0); }

    // A cell of the grid whose entry is in use: the only cells the cursor goes to.
    bool in_use(CellPosition at) const {
        return at.row >= 0 && at.row < shape_.rows && at.column >= 0 && at.column < shape_.columns &&
               entry(at) < shape_.limit;
    }
    bool skips_first_y() const { return shape_.first_y == FirstY::Skipped; }
    bool equal_steps() const { return shape_.spacing == ArgumentSpacing::Equal; }
    bool skipped(CellPosition at) const { return skips_first_y() && at.row == 0 && at.column == 1; }

    std::optional<double> reread(int win);
    CellPosition moved(CellPosition at, KeyCode key) const;
    void fill_arguments(bool show);

    ToolContext& workbench_;
    NumberTable& table_;
    TableShape shape_;
};

// A cell whose evaluation fails while it is edited holds what the evaluator
// leaves, the same number as one that cannot be read back.
static_assert(UNREADABLE_CELL == NO_VALUE);

// The value of the formula standing in a window, as input_formula would
// have made it; nothing is reported. A formula that cannot be read gives
// nothing like one that cannot be compiled or evaluated: the text read up
// to the fault may well compile (the 5 in front of an unreadable column).
std::optional<double> TableEditor::reread(int win) {
    const WindowRecord cell_window = workbench_.screen.window(win);
    workbench_.editor.editor_cursor_row = cell_window.top;
    const FormulaReading reading = translate_formula(workbench_, cell_window);
    if (reading.status != TRANSLATED) return std::nullopt;
    if (compile_formula(workbench_, reading.linear_text, SCRATCH_SLOT) != EngineStatus::Ok) return std::nullopt;
    return evaluate_slot(workbench_, SCRATCH_SLOT).result();
}

// A new table is cleared, and a rebuilt one read back from its windows,
// cell by cell; the whole table starts from zeros either way.
void TableEditor::start_afresh(TableMode mode) {
    table_.entries.fill({});
    for (int row = 0; row < shape_.rows; ++row)
        for (int column = 0; column < shape_.columns; ++column) {
            const CellPosition at{row, column};
            // The statistics table's first frequency has no class: it stays 0.
            if (skipped(at)) continue;
            if (mode == TableMode::Rebuild)
                real(at) = reread(window(at)).value_or(UNREADABLE_CELL);
            else
                clear_window(workbench_, window(at));
        }
}

// Where an arrow leaves the cursor: within the grid and the entries in use,
// else where it was. The points run down a column pair and on at the top of
// the next, so Down and Up go over from one pair to the next.
CellPosition TableEditor::moved(CellPosition at, KeyCode key) const {
    const int rows = shape_.rows;
    switch (key) {
    case KEY_RIGHT:
        if (at.column + 1 < shape_.columns && in_use({at.row, at.column + 1})) ++at.column;
        return at;
    case KEY_LEFT:
        // The arguments the editor fills itself are passed over.
        if (at.column > 1 && equal_steps())
            at.column -= 2;
        else if (at.column > 0)
            --at.column;
        return at;
    case KEY_DOWN:
        if (entry(at) + 1 >= shape_.limit) return at;
        if (at.row + 1 < rows) {
            ++at.row;
        } else if (at.column + 2 < shape_.columns) {
            at.row = 0;
            at.column += 2;
        }
        return at;
    case KEY_UP:
        if (at.row > 0) {
            --at.row;
        } else if (at.column > 1) {
            at.row = rows - 1;
            at.column -= 2;
        }
        return at;
    default:
        return at;
    }
}

// x[2 ..] from x[0] and the step; shown in their cells when `show`. Entries
// beyond the grid (a limit larger than its cells) have no window to show in.
void TableEditor::fill_arguments(bool show) {
    const double step_now = step();
    for (int i = 2; i < shape_.limit; ++i) {
        x(i) = x(i - 1) + step_now;
        if (!show || shape_.rows == 0) continue;
        const CellPosition at{i % shape_.rows, 2 * (i / shape_.rows)};
        if (at.column >= shape_.columns) continue;
        clear_window(workbench_, window(at));
        show_real_at(workbench_, window(at), x(i));
    }
}

EntryResult TableEditor::edit(std::string_view message) {
    // A grid without a cell in use has nothing to edit.
    if (!in_use({0, 0})) return EntryResult::Cancelled;

    CellPosition cursor{0, 0};
    double last_step = step();
    // The filled arguments came back from the screen as they were shown,
    // rounded to the precision or to the width of their windows: worked out
    // again from x[0] and x[1], they are exactly as equally spaced as the
    // ones the editor filled in.
    if (equal_steps()) fill_arguments(false);

    for (;;) {
        const KeyCode key = input_formula(workbench_, window(cursor), InputMode::ConstantExpression,
                                          FieldExit::DialogField, MenuWindow::None, SCRATCH_SLOT,
                                          {&real(cursor), nullptr}, std::exchange(message, {}))
                                .key;
        if (key == KEY_ESC) return EntryResult::Cancelled;
        if (key != KEY_ENTER && key != KEY_RIGHT && key != KEY_LEFT && key != KEY_DOWN && key != KEY_UP)
            continue;

        const CellPosition before = cursor;
        cursor = moved(cursor, key);
        if (skipped(cursor)) cursor.row = 1;
        const double step_now = step();
        if (equal_steps()) {
            if (step_now != last_step) {
                last_step = step_now;
                fill_arguments(true);
            }
            // Only x[0] and x[1] are typed: from another argument go on to its y.
            if (cursor.column % 2 == 0 && entry(cursor) >= 2 && cursor.column + 1 < shape_.columns)
                ++cursor.column;
        }
        // A grid too small for the skip stays where it was.
        if (!in_use(cursor)) cursor = before;

        if (key != KEY_ENTER) continue;
        if (equal_steps() && step_now == 0) continue;  // no spacing yet: refused without a word
        if (shape_.monotonic == MonotonicCheck::On && !arguments_monotonic(workbench_, shape_.limit)) {
            message = NOT_MONOTONIC;
            continue;
        }
        return EntryResult::Confirmed;
    }
}

}  // namespace

void set_table_row_windows(ToolContext& workbench, int first_window, int count, int row) {
    if (row < 0 || row >= TABLE_CELL_ROWS) return;
    auto& windows = workbench.cell_windows[static_cast<std::size_t>(row)];
    // The second cell is named even for a row of one (a statistics-style
    // row then still has its y). Window numbers are bytes.
    const int cells = std::clamp(count, 2, TABLE_CELL_COLUMNS);
    for (int i = 0; i < cells; ++i)
        windows[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(first_window + i);
}

EntryResult enter_number_table(ToolContext& workbench, const TableShape& shape, TableMode mode,
                               std::string_view message) {
    SharedValues& shared = workbench.shared;
    const std::string_view hint = shared.editor_hint;
    shared.editor_hint = TABLE_HINT;
    workbench.editor.empty_formula_allowed = 1;

    TableEditor editor(workbench, clamped(shape));
    if (mode != TableMode::Edit) editor.start_afresh(mode);
    const EntryResult result = mode == TableMode::Rebuild ? EntryResult::Confirmed : editor.edit(message);

    shared.editor_hint = hint;
    workbench.editor.empty_formula_allowed = 0;
    return result;
}

bool arguments_monotonic(const ToolContext& workbench, int count) {
    const NumberTable& table = workbench.number_table;
    const int last = std::min(count, NUMBER_TABLE_ENTRIES);
    const double first = table.entries[1].x - table.entries[0].x;
    for (int i = 2; i < last; ++i) {
        const double difference = table.entries[static_cast<std::size_t>(i)].x -
                                  table.entries[static_cast<std::size_t>(i - 1)].x;
        // Signs, not a product, which tiny or huge differences would turn
        // into 0 or infinity.
        const bool same_sign = (difference > 0 && first > 0) || (difference < 0 && first < 0);
        if (!same_sign) return false;
    }
    return true;
}

}  // namespace workbench
