// "Нахождение определенного интеграла": the integral of a formula in x
// between two limits to a chosen accuracy, or of a table of equally spaced
// values, both by Simpson's rule.
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "formula/evaluator.h"
#include "formula/formula_editor.h"
#include "formula/input_driver.h"
#include "shell/cp866.h"
#include "shell/glyph_codes.h"
#include "shell/main_menu.h"
#include "shell/menus.h"
#include "shell/text_output.h"
#include "tools/function_kind.h"
#include "tools/number_table.h"
#include "tools/numeric/simpson.h"
#include "tools/slot_function.h"
#include "tools/tool_context.h"
#include "tools/table_count.h"
#include "tools/table_tool.h"
#include "tools/tool_handlers.h"
#include "tools/tool_layout.h"
#include "tools/tool_screen_parts.h"
#include "maths/elementary.h"

namespace workbench {

namespace {

using namespace tool_screen;

constexpr int WAY_MENU = 2;
constexpr int COUNT_WINDOW = 3;
constexpr int INTEGRAND_MENU = 4;
constexpr int INTEGRAND_WINDOW = 5;
constexpr int UPPER_LIMIT = 12;
constexpr int LOWER_LIMIT = 32;
constexpr std::uint8_t MESSAGE_WINDOW = 41;
constexpr int FIRST_PARAMETER = 54;
constexpr int ACCURACY_WINDOW = 86;
constexpr int ANSWER_WINDOW = 87;

constexpr int INTEGRAND_SLOT = 0;

// The table: 13 rows of six cells (x, y, x, y, x, y), every third grid row.
constexpr int TABLE_ROWS = 13;
constexpr int TABLE_COLUMNS = 6;
constexpr std::array<int, TABLE_ROWS> FIRST_CELL_WINDOWS{6, 14, 20, 26, 35, 42, 48, 58, 64, 74, 80, 88, 94};
constexpr std::array<int, TABLE_COLUMNS> CELL_LEFT{43, 49, 55, 61, 67, 73};
constexpr int CELL_WIDTH = 5;

// One row of cells; the x cells the editor fills by itself are grey, those
// typed (x0, x1 and every y) white on blue.
constexpr std::array<WindowRecord, TABLE_COLUMNS> table_row(int row) {
    std::array<WindowRecord, TABLE_COLUMNS> cells{};
    for (int column = 0; column < TABLE_COLUMNS; ++column) {
        const bool typed = column % 2 == 1 || (column == 0 && row < 2);
        const int grid_row = 9 + 3 * row;
        cells[column] = grid_window(grid_row, grid_row, CELL_LEFT[column],
                                    CELL_LEFT[column] + CELL_WIDTH - 1, typed ? 0x1F : 0x8F);
    }
    return cells;
}

constexpr auto DEFINITE_INTEGRAL_SCREEN = [] {
    const RunList<FrameRun, 24> frames{
        BORDER,
        outline_frame(7, 51, 10, 292, 29),
        filled_frame(1, 52, 11, 291, 28),     // behind the question of the way
        outline_frame(7, 418, 13, 584, 29),
        filled_frame(1, 419, 14, 564, 27),    // behind the number of intervals
        outline_frame(10, 118, 29, 224, 56),  // around the menu
        outline_frame(11, 340, 34, 633, 343), // the table, its column rules and head
        outline_frame(7, 435, 34, 435, 342),
        outline_frame(7, 531, 34, 531, 342),
        outline_frame(7, 340, 58, 632, 58),
        outline_frame(7, 17, 62, 309, 156),   // the integral
        outline_frame(7, 318, 82, 329, 140),
        outline_frame(7, 90, 165, 253, 183),
        filled_frame(1, 91, 166, 252, 182),   // behind "ЗНАЧЕНИЯ ПАРАМЕТРОВ"
        std::array{outline_frame(7, 11, 195, 160, 225), outline_frame(7, 172, 195, 329, 225),
                   outline_frame(7, 10, 243, 160, 274), outline_frame(7, 171, 243, 328, 274)},
        outline_frame(7, 19, 287, 155, 309),  // the accuracy and the answer
        outline_frame(11, 178, 287, 324, 310),
        filled_frame(1, 20, 288, 154, 308),
        filled_frame(1, 179, 288, 323, 309),
        outline_frame(7, 7, 320, 328, 336),   // the message line
    };
    RunList<WindowRun, 40> windows{
        text_window(1, 1, 7, 35, 0x1B),       // "СПОСОБ ЗАДАНИЯ ФУНКЦИИ:"
        text_window(1, 1, 53, 69, 0x1A),      // "Число интервалов:"
        numbered(WAY_MENU, text_window(2, 3, 15, 27, 0x8E)),
        numbered(COUNT_WINDOW, grid_window(2, 2, 71, 72, 0x1F)),
        numbered(INTEGRAND_MENU, text_window(6, 9, 40, 40, 0x1E)),
        numbered(INTEGRAND_WINDOW, grid_window(9, 20, 9, 34, 0x1F)),
    };
    // The table's rows stand between the other windows in the order of
    // their grid rows.
    const auto cells = [&](int row) { windows.add({numbered(FIRST_CELL_WINDOWS[row], table_row(row))}); };
    cells(0);
    windows.add({numbered(UPPER_LIMIT, grid_window(10, 10, 3, 7, 0x1F)),
                 text_window(12, 12, 12, 30, 0x1B)});  // "ЗНАЧЕНИЯ ПАРАМЕТРОВ"
    cells(1);
    cells(2);
    cells(3);
    windows.add({numbered(LOWER_LIMIT, grid_window(19, 19, 3, 7, 0x1F)),
                 text_window(21, 21, 3, 11, 0x1A),     // "Точность:"
                 text_window(21, 21, 23, 28, 0x1A)});  // "Ответ:"
    cells(4);
    windows.add({numbered(MESSAGE_WINDOW, text_window(23, 23, 1, 40, 0x1E))});
    cells(5);
    cells(6);
    windows.add({numbered(FIRST_PARAMETER, std::array{grid_window(28, 30, 5, 19, 0x1F),
                                                      grid_window(28, 30, 25, 40, 0x1F),
                                                      grid_window(29, 30, 2, 3, 0x0F),
                                                      grid_window(29, 30, 22, 23, 0x0F)})});
    cells(7);
    cells(8);
    windows.add({numbered(FIRST_PARAMETER + 16, std::array{grid_window(35, 37, 5, 19, 0x1F),
                                                           grid_window(35, 37, 25, 40, 0x1F),
                                                           grid_window(36, 37, 2, 3, 0x0F),
                                                           grid_window(36, 37, 22, 23, 0x0F)})});
    cells(9);
    cells(10);
    windows.add({numbered(ACCURACY_WINDOW, grid_window(42, 42, 12, 18, 0x1F)),
                 numbered(ANSWER_WINDOW, grid_window(42, 42, 29, 39, 0x1F))});
    cells(11);
    cells(12);

    const RunList<RowRun> text_rows{
        RowText(1, 10, "СПОСОБ ЗАДАНИЯ ФУНКЦИИ:"_cp866), RowText(1, 53, "Число интервалов:"_cp866),
        RowText(12, 12, "ЗНАЧЕНИЯ ПАРАМЕТРОВ"_cp866), RowText(21, 3, "Точность:"_cp866),
        RowText(21, 23, "Ответ:"_cp866)};
    RunList<RowRun> grid_rows{};
    for (int column = 0; column < TABLE_COLUMNS; ++column) {
        grid_rows.add_record(RowText(5, 44 + 6 * column, column % 2 == 0 ? "x" : "y"));
        grid_rows.add_record(RowText(6, 45 + 6 * column, "i"));
    }
    constexpr char NUMERO[] = {'N', static_cast<char>(NUMBER_SIGN_O), 0};
    constexpr char TOP[] = {static_cast<char>(0xF4), 0};
    constexpr char STEM[] = {static_cast<char>(0xB3), 0};
    constexpr char BOTTOM[] = {static_cast<char>(0xF5), 0};
    grid_rows.add_record(RowText(9, 40, NUMERO));   // over the formula numbers
    grid_rows.add_record(RowText(13, 5, TOP));      // the integral sign
    grid_rows.add_record(RowText(15, 5, STEM));
    grid_rows.add_record(RowText(17, 5, BOTTOM));
    grid_rows.add_record(RowText(15, 36, "dx"));
    return describe_screen_from(1, frames, windows, text_rows, grid_rows);
}();

// Only the answer is blanked on leaving.
constexpr std::uint8_t WINDOW_CLEAR_LIST[] = {1, 0, ANSWER_WINDOW};

constexpr ParameterFields PARAMETER_FIELDS{
    4, 2, {FIRST_PARAMETER, FIRST_PARAMETER + 1, FIRST_PARAMETER + 16, FIRST_PARAMETER + 17}};

// The table's cells are numbered row by row, x0 y0 x1 y1 x2 y2 in each.
constexpr auto WINDOW_NAMES = [] {
    std::array<WindowName, 9 + TABLE_ROWS> names{{
        {WAY_MENU, 1, "way"}, {COUNT_WINDOW, 1, "count"}, {INTEGRAND_MENU, 1, "formula numbers"},
        {INTEGRAND_WINDOW, 1, "integrand"}, {UPPER_LIMIT, 1, "upper limit"},
        {LOWER_LIMIT, 1, "lower limit"}, {MESSAGE_WINDOW, 1, "message"},
        {ACCURACY_WINDOW, 1, "accuracy"}, {ANSWER_WINDOW, 1, "answer"},
    }};
    for (int row = 0; row < TABLE_ROWS; ++row)
        names[9 + row] = {FIRST_CELL_WINDOWS[row], TABLE_COLUMNS, "cell", TABLE_COLUMNS * row};
    return names;
}();

constexpr ToolLayout LAYOUT = ToolLayout{DEFINITE_INTEGRAL_SCREEN, WINDOW_CLEAR_LIST, MESSAGE_WINDOW,
                                         NO_KEY_HELP, PARAMETER_FIELDS}
                                  .named(WINDOW_NAMES);

enum class Way : std::uint8_t { Tabular = 0, Analytic = 1 };
constexpr std::array<std::string_view, 2> WAY_TITLES{"Табличный"_cp866, "Аналитический"_cp866};

constexpr int MIN_INTERVALS = 2;
constexpr int MAX_INTERVALS = 12;
constexpr double MAX_ANALYTIC_INTERVALS = 1000;

constexpr std::string_view DEFAULT_ACCURACY = "0,01"_cp866;
constexpr std::string_view CANNOT_INTEGRATE = "Вычисление невозможно!"_cp866;
constexpr std::string_view ODD_COUNT = "Число интервалов должно быть четным!"_cp866;

// The counts of intervals the table holds: Simpson's rule needs an even
// one, and 13 (the table's last row) is refused as odd, not silently.
std::optional<std::string_view> odd_count(int count) {
    if (count % 2 == 0) return std::nullopt;
    return ODD_COUNT;
}
constexpr TableCount INTERVALS{COUNT_WINDOW, MIN_INTERVALS, MAX_INTERVALS + 1, odd_count};

TableShape table_shape(int n) { return {TABLE_ROWS, TABLE_COLUMNS, n + 1, ArgumentSpacing::Equal}; }

bool window_is_blank(const ToolContext& workbench, int win) {
    const WindowRecord& w = workbench.screen.window(win);
    for (int row = w.top; row <= w.bottom; ++row)
        for (int col = w.left; col <= w.right; ++col)
            if (workbench.screen.grid_cell(row, col) != BLANK) return false;
    return true;
}

// Asks the value of one field until it is usable, greeting the user with
// `message`; false on Esc.
bool input_number(ToolContext& workbench, int win, double& value, std::string_view message = {}) {
    return input_formula(workbench, win, InputMode::ConstantExpression, FieldExit::BorderStops,
                         MenuWindow::None, SCRATCH_SLOT, {&value, nullptr}, message).key != KEY_ESC;
}

enum class Next : std::uint8_t { EndTool, ChooseWay };

Next analytic_integral(ToolContext& workbench, Cell x) {
    std::string_view message;
    for (;;) {
        // The accuracy the user gave stays; an empty field gets the usual one.
        if (window_is_blank(workbench, ACCURACY_WINDOW)) show_centred(workbench, ACCURACY_WINDOW, DEFAULT_ACCURACY);
        double a = 0, b = 0;
        do {
            if (!input_number(workbench, LOWER_LIMIT, a, std::exchange(message, {}))) return Next::ChooseWay;
            if (!input_number(workbench, UPPER_LIMIT, b)) return Next::ChooseWay;
        } while (a >= b);
        if (input_formula(workbench, INTEGRAND_WINDOW, InputMode::Formula, FieldExit::BorderStops,
                          menu_in_window(INTEGRAND_MENU), INTEGRAND_SLOT).key == KEY_ESC)
            return Next::ChooseWay;
        if (enter_parameters(workbench, INTEGRAND_SLOT, x).cancelled()) return Next::EndTool;
        double m = 0;
        for (;;) {
            double accuracy = 0;
            if (!input_number(workbench, ACCURACY_WINDOW, accuracy)) return Next::ChooseWay;
            if (!(accuracy > 0)) continue;
            m = (b - a) / maths::pow(accuracy, 0.2);
            if (m <= MAX_ANALYTIC_INTERVALS) break;
        }
        const std::optional<double> result = numeric::simpson_integral(
            slot_many_function(workbench, INTEGRAND_SLOT, workbench.engine.value(x)), a, b,
            static_cast<int>(m));
        if (!result) {
            message = CANNOT_INTEGRATE;
            continue;
        }
        clear_window(workbench, ANSWER_WINDOW);
        show_real_at(workbench, ANSWER_WINDOW, *result);
    }
}


std::string_view integrate_table(ToolContext& workbench, int n) {
    const NumberTable& table = workbench.number_table;
    std::vector<double> y;
    for (int i = 0; i <= n; ++i) y.push_back(table.entries[i].y);
    const double result = numeric::simpson_of_table(y, table.entries[1].x - table.entries[0].x);
    clear_window(workbench, ANSWER_WINDOW);
    show_real_at(workbench, ANSWER_WINDOW, result);
    return {};
}

void clear_accuracy(ToolContext& workbench) { clear_window(workbench, ACCURACY_WINDOW); }

// The tabular way: Esc in the table goes back to the choice of way, and the
// accuracy of an analytic answer goes with each new count.
constexpr TableTool INTERVALS_TABLE{.count = INTERVALS,
                                    .shape = table_shape,
                                    .compute = integrate_table,
                                    .before_count = clear_accuracy,
                                    .table_esc = TableEsc::EndRounds};

Cell variable_x(ToolContext& workbench) {
    variable_value_address(workbench, 'x');  // makes the variable when no formula has named it
    const std::optional<int> index = find_variable(workbench.engine.variables, "X");
    return variable_cell(index.value_or(0));
}

}  // namespace

void definite_integral_tool(ToolContext& workbench) {
    enter_tool(workbench, LAYOUT);
    for (int row = 0; row < TABLE_ROWS; ++row)
        set_table_row_windows(workbench, FIRST_CELL_WINDOWS[row], TABLE_COLUMNS, row);
    const Cell x = variable_x(workbench);
    // Only an even count the table holds is a kept table: one interval
    // would pass no even test.
    int n = restore_kept_table(workbench, INTERVALS_TABLE);
    Way way = Way::Tabular;

    for (;;) {
        prompt_function_kind(workbench);
        const MenuChoice chosen = menu_select(workbench, WAY_MENU, WAY_TITLES, static_cast<int>(WAY_TITLES.size()),
                                              static_cast<int>(way), MenuRedraw::Redraw);
        if (!chosen) return;
        way = static_cast<Way>(*chosen);
        if (way == Way::Analytic) {
            if (analytic_integral(workbench, x) == Next::EndTool) return;
        } else {
            table_tool_rounds(workbench, INTERVALS_TABLE, n);
        }
    }
}

constexpr ToolDefinition DEFINITE_INTEGRAL_TOOL = define_tool(definite_integral_tool, LAYOUT);

}  // namespace workbench
