// "Решение системы лин. уравнений": the user gives the number of unknowns
// (2 to 6), types the coefficients and right-hand sides into a matrix of
// cells drawn as the system itself, and sees the determinant and every
// unknown as a decimal, and as a reduced fraction where the numbers allow.
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "formula/evaluator.h"
#include "formula/formula_editor.h"
#include "formula/input_driver.h"
#include "shell/cp866.h"
#include "shell/glyph_codes.h"
#include "shell/main_menu.h"
#include "shell/text_output.h"
#include "tools/number_table.h"
#include "tools/numeric/linear_system.h"
#include "tools/numeric/reduce_fraction.h"
#include "tools/tool_context.h"
#include "tools/table_count.h"
#include "tools/table_tool.h"
#include "tools/tool_handlers.h"
#include "tools/tool_layout.h"
#include "tools/tool_screen_parts.h"

namespace workbench {

namespace {

using namespace tool_screen;

constexpr int COUNT_WINDOW = 1;
constexpr std::uint8_t MESSAGE_WINDOW = 45;
constexpr int DETERMINANT_WINDOW = 46;
constexpr int FIRST_RESULT_WINDOW = 47;

constexpr int MIN_UNKNOWNS = 2;
constexpr int MAX_UNKNOWNS = numeric::MAX_UNKNOWNS;

// Each equation's row of the grid, and the first window of its cells.
constexpr std::array<int, MAX_UNKNOWNS> EQUATION_ROWS{6, 9, 12, 15, 18, 21};
constexpr std::array<int, MAX_UNKNOWNS> FIRST_CELL_WINDOWS{2, 9, 16, 24, 31, 38};
// The columns of the coefficient cells and, last, the right-hand side's.
constexpr std::array<int, MAX_UNKNOWNS + 1> CELL_LEFT{3, 12, 21, 30, 39, 48, 59};
constexpr int CELL_WIDTH = 5;
constexpr int RIGHT_HAND_SIDE_OFFSET = 6;  // its window, from the row's first

constexpr std::array<WindowRecord, MAX_UNKNOWNS + 1> equation_cells(int row) {
    std::array<WindowRecord, MAX_UNKNOWNS + 1> cells{};
    for (int j = 0; j <= MAX_UNKNOWNS; ++j)
        cells[j] = grid_window(row, row, CELL_LEFT[j], CELL_LEFT[j] + CELL_WIDTH - 1, 0x1F);
    return cells;
}

constexpr auto LINEAR_SYSTEM_SCREEN = [] {
    const RunList<FrameRun> frames{
        BORDER,
        outline_frame(7, 154, 10, 364, 30),
        filled_frame(1, 155, 11, 363, 29),     // behind the count question
        outline_frame(8, 204, 173, 441, 198),
        filled_frame(1, 205, 174, 440, 197),   // the determinant
        std::array{outline_frame(11, 22, 216, 200, 246),  // the six results
                   outline_frame(11, 223, 216, 400, 246),
                   outline_frame(11, 423, 216, 592, 246),
                   outline_frame(11, 23, 265, 200, 295),
                   outline_frame(11, 223, 265, 400, 295),
                   outline_frame(11, 423, 265, 592, 295)},
        outline_frame(7, 150, 320, 472, 336),  // the message line
    };
    RunList<WindowRun> windows{
        text_window(1, 1, 20, 42, 0x1B),  // "Количество неизвестных:"
        numbered(COUNT_WINDOW, grid_window(2, 2, 44, 44, 0x1F)),
    };
    for (int i = 0; i < MAX_UNKNOWNS; ++i) {
        if (i == 3) windows.add({text_window(13, 13, 26, 38, 0x1E)});  // "Определитель:"
        windows.add({numbered(FIRST_CELL_WINDOWS[i], equation_cells(EQUATION_ROWS[i]))});
    }
    windows.add({
        numbered(MESSAGE_WINDOW, text_window(23, 23, 19, 58, 0x1D)),
        numbered(DETERMINANT_WINDOW, grid_window(25, 26, 40, 54, 0x1F)),
        numbered(FIRST_RESULT_WINDOW, std::array{grid_window(31, 33, 3, 24, 0x1F),
                                                 grid_window(31, 33, 28, 49, 0x1F),
                                                 grid_window(31, 33, 53, 73, 0x1F),
                                                 grid_window(38, 40, 3, 24, 0x1F),
                                                 grid_window(38, 40, 28, 49, 0x1F),
                                                 grid_window(38, 40, 53, 73, 0x1F)}),
    });
    const RunList<RowRun> text_rows{RowText(1, 20, "Количество неизвестных:"_cp866),
                                    RowText(13, 26, "Определитель:"_cp866)};
    // Each coefficient cell is followed by "*x" with its small index below,
    // the right-hand side by "="; a brace joins the equations on the left.
    RunList<RowRun, 32> grid_rows{};
    for (int row : EQUATION_ROWS) {
        for (int j = 0; j < MAX_UNKNOWNS; ++j) {
            grid_rows.add_record(RowText(row, CELL_LEFT[j] + CELL_WIDTH, "*x"));
            const char index = static_cast<char>(SMALL_DIGIT_0 + j + 1);
            grid_rows.add_record(RowText(row + 1, CELL_LEFT[j] + CELL_WIDTH + 2, std::string_view(&index, 1)));
        }
        grid_rows.add_record(RowText(row, 57, "="));
    }
    constexpr char TOP[] = {static_cast<char>(BRACE_TOP), 0};
    constexpr char MIDDLE[] = {static_cast<char>(BRACE_MIDDLE), 0};
    constexpr char BOTTOM[] = {static_cast<char>(BRACE_BOTTOM), 0};
    constexpr char BAR[] = {static_cast<char>(ROOT_STROKE_MIDDLE), 0};
    grid_rows.add_record(RowText(5, 1, TOP));
    grid_rows.add_record(RowText(14, 1, MIDDLE));
    grid_rows.add_record(RowText(22, 1, BOTTOM));
    for (int row = 6; row <= 21; ++row)
        if (row != 14) grid_rows.add_record(RowText(row, 1, BAR));
    return describe_screen_from(1, frames, windows, text_rows, grid_rows);
}();

// Results are not kept between visits; the typed coefficients are.
constexpr std::uint8_t WINDOW_CLEAR_LIST[] = {7, 0, 46, 47, 48, 49, 50, 51, 52};

// The cells are numbered equation by equation, its coefficients and then
// its right-hand side.
constexpr auto WINDOW_NAMES = [] {
    std::array<WindowName, 4 + MAX_UNKNOWNS> names{{
        {COUNT_WINDOW, 1, "count"}, {MESSAGE_WINDOW, 1, "message"},
        {DETERMINANT_WINDOW, 1, "determinant"}, {FIRST_RESULT_WINDOW, MAX_UNKNOWNS, "result"},
    }};
    for (int i = 0; i < MAX_UNKNOWNS; ++i)
        names[4 + i] = {FIRST_CELL_WINDOWS[i], MAX_UNKNOWNS + 1, "cell", (MAX_UNKNOWNS + 1) * i};
    return names;
}();

constexpr ToolLayout LAYOUT =
    ToolLayout{LINEAR_SYSTEM_SCREEN, WINDOW_CLEAR_LIST, MESSAGE_WINDOW, NO_KEY_HELP}.named(WINDOW_NAMES);

// The result forms, pasted with their origin at (T - 1, L + 1) of the result
// window at (T, L).
constexpr int FRACTION_NUMERATOR = 1;
constexpr int FRACTION_SIGN = 2;
constexpr int FRACTION_VALUE = 3;
constexpr int FRACTION_INDEX = 4;
constexpr int FRACTION_DENOMINATOR = 5;
constexpr auto FRACTION_RESULT = describe_window_block(
    {
        grid_window(17, 20, 3, 39, 0x1F),
        grid_window(18, 18, 9, 11, 0x1F),
        grid_window(19, 19, 7, 7, 0x1F),
        grid_window(19, 19, 15, 19, 0x1F),
        grid_window(20, 20, 4, 4, 0x1F),
        grid_window(20, 20, 9, 11, 0x1F),
    },
    {RowText(19, 3, "x"), RowText(19, 5, "="), RowText(19, 9, "___"), RowText(19, 13, "=")});

constexpr int DECIMAL_VALUE = 2;
constexpr int DECIMAL_INDEX = 3;
constexpr auto DECIMAL_RESULT = describe_window_block(
    {
        grid_window(17, 20, 3, 39, 0x1F),
        grid_window(19, 19, 7, 7, 0x1F),
        grid_window(19, 19, 8, 13, 0x1F),
        grid_window(20, 20, 4, 4, 0x1F),
    },
    {RowText(19, 3, "x"), RowText(19, 5, "=")});

constexpr std::string_view SINGULAR = "Система вырождена"_cp866;

constexpr TableCount UNKNOWNS{COUNT_WINDOW, MIN_UNKNOWNS, MAX_UNKNOWNS};

TableShape table_shape(int n) { return {n, n + 1, 4 * n}; }

// The cells of equation i: its n coefficients, then its right-hand side.
void lay_out_equation_cells(ToolContext& workbench, int n) {
    for (int i = 0; i < n && i < MAX_UNKNOWNS; ++i) {
        set_table_row_windows(workbench, FIRST_CELL_WINDOWS[i], n, i);
        workbench.cell_windows[i][n] =
            static_cast<std::uint8_t>(FIRST_CELL_WINDOWS[i] + RIGHT_HAND_SIDE_OFFSET);
    }
}

void clear_cells(ToolContext& workbench, int n) {
    for (int i = 0; i < n; ++i)
        for (int j = 0; j <= n; ++j) clear_window(workbench, workbench.cell_windows[i][j]);
}

void show_index(ToolContext& workbench, int window, int unknown) {
    show_char(workbench, window, static_cast<char>(SMALL_DIGIT_0 + unknown + 1));
}

// Unknown i as x = p/q = decimal where the exact fraction fits its windows,
// else as x = decimal.
void show_unknown(ToolContext& workbench, int i, double x, double determinant) {
    const WindowRecord& place = workbench.screen.window(FIRST_RESULT_WINDOW + i);
    clear_window(workbench, FIRST_RESULT_WINDOW + i);
    double numerator = x * determinant;  // Cramer's numerator
    round_to_precision(workbench, numerator);
    std::uint16_t p = 0, q = 0;
    char sign = '+';
    // A fraction only where both its parts fit their three columns; 0 is
    // shown as it is, not as 0/q.
    const bool fraction = numeric::reduce_fraction(numerator, determinant, p, q, sign) == numeric::PROPER_FRACTION &&
                          p != 0 && p < 1000 && q < 1000;
    if (fraction) {
        paste_formula(workbench.screen, FRACTION_RESULT, place.top - 1, place.left + 1,
                      PasteMode::WindowsAndGlyphs);
        show_char(workbench, FRACTION_SIGN, sign);
        show_text(workbench, FRACTION_NUMERATOR, std::to_string(p));
        show_text(workbench, FRACTION_DENOMINATOR, std::to_string(q));
        show_real(workbench, FRACTION_VALUE, x);
        show_index(workbench, FRACTION_INDEX, i);
        return;
    }
    paste_formula(workbench.screen, DECIMAL_RESULT, place.top - 1, place.left + 1,
                  PasteMode::WindowsAndGlyphs);
    show_real(workbench, DECIMAL_VALUE, x);
    show_index(workbench, DECIMAL_INDEX, i);
}

std::string_view solve_and_show(ToolContext& workbench, int n) {
    clear_window(workbench, DETERMINANT_WINDOW);
    for (int i = 0; i < MAX_UNKNOWNS; ++i) clear_window(workbench, FIRST_RESULT_WINDOW + i);
    numeric::SystemMatrix matrix{};
    for (int i = 0; i < n; ++i)
        for (int j = 0; j <= n; ++j) matrix[i][j] = workbench.number_table.cell(n, i, j);
    const numeric::SystemMatrix typed = matrix;
    double determinant = 0;
    if (numeric::solve_linear_system(n, matrix, determinant, workbench.shared.precision) ==
        numeric::SystemSolution::Singular)
        return SINGULAR;
    determinant = numeric::whole_determinant(n, typed, determinant);
    // A system with a unique solution has a determinant other than 0, and
    // shows it so however small it is.
    show_real_at(workbench, DETERMINANT_WINDOW, determinant, BelowStep::KeepsItsDigits);
    for (int i = 0; i < n; ++i) show_unknown(workbench, i, matrix[i][n], determinant);
    return {};
}

}  // namespace

// The cells are laid out for each number of unknowns; a new number clears
// the cells of the old layout.
constexpr TableTool SYSTEM_TABLE{.count = UNKNOWNS,
                                 .shape = table_shape,
                                 .compute = solve_and_show,
                                 .lay_out = lay_out_equation_cells,
                                 .forget = clear_cells};

void linear_system_tool(ToolContext& workbench) {
    enter_tool(workbench, LAYOUT);
    run_table_tool(workbench, SYSTEM_TABLE);
}

constexpr ToolDefinition LINEAR_SYSTEM_TOOL = define_tool(linear_system_tool, LAYOUT);

}  // namespace workbench
