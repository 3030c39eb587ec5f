// "Интерполяция": the user types 3 to 19 equally spaced points of a function
// (the first two arguments and every value); the tool lists the coefficients
// of Newton's interpolation polynomial, and for an argument the user gives,
// every term of the series and the sum of as many leading terms as asked.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "formula/input_driver.h"
#include "shell/cp866.h"
#include "shell/glyph_codes.h"
#include "shell/key_codes.h"
#include "shell/main_menu.h"
#include "shell/screen_description.h"
#include "shell/text_output.h"
#include "tools/number_table.h"
#include "tools/numeric/newton_interpolation.h"
#include "tools/table_count.h"
#include "tools/table_tool.h"
#include "tools/tool_context.h"
#include "tools/tool_handlers.h"
#include "tools/tool_layout.h"
#include "tools/tool_screen_parts.h"

namespace workbench {

namespace {

using namespace tool_screen;

constexpr int COUNT_WINDOW = 3;
constexpr int INDEX_COLUMN = 4;  // the coefficient table: index, δ, term
constexpr int COEFFICIENT_COLUMN = 5;
constexpr int TERM_COLUMN = 6;
constexpr int ARGUMENT_CAPTION = 19;
constexpr int TERMS_CAPTION = 21;
constexpr int VALUE_CAPTION = 27;
constexpr std::uint8_t MESSAGE_WINDOW = 34;
constexpr int ARGUMENT_WINDOW = 53;
constexpr int TERMS_WINDOW = 54;
constexpr int VALUE_WINDOW = 55;

constexpr int MIN_POINTS = 3;
constexpr int MAX_POINTS = 19;

// The points: seven rows of six cells (x, y, x, y, x, y), every third grid
// row. Each row's cells are consecutive windows but for the third row's
// first cell: window 21 is the caption of the question of terms, which
// stands between it and the rest of its row.
constexpr int TABLE_ROWS = 7;
constexpr int TABLE_COLUMNS = 6;
constexpr std::array<int, TABLE_ROWS> FIRST_CELL_WINDOWS{7, 13, 21, 28, 35, 41, 47};
constexpr int THIRD_ROW = 2;
constexpr int THIRD_ROW_FIRST_CELL = 20;
constexpr std::array<int, TABLE_COLUMNS> CELL_LEFT{2, 9, 16, 23, 30, 37};
constexpr int CELL_WIDTH = 6;
constexpr int FIRST_CELL_ROW = 13;

constexpr std::uint8_t GRID_COLOUR = 0x1F;
constexpr std::uint8_t FILLED_ARGUMENT_COLOUR = 0x8F;
constexpr std::uint8_t CAPTION_COLOUR = 0x0B;

// Formula-font codes of the formula over the tool.
constexpr char APPROXIMATELY = static_cast<char>(247);
constexpr char DELTA = static_cast<char>(216);
constexpr char SUM = static_cast<char>(SUMMATION_SIGN);
constexpr char PRODUCT = static_cast<char>(PRODUCT_SIGN);
constexpr char SMALL_0 = static_cast<char>(SMALL_DIGIT_0);
constexpr char SMALL_1 = static_cast<char>(SMALL_DIGIT_0 + 1);
constexpr char UP_TO_I_MINUS_1[] = {'i', '-', SMALL_1, 0};
constexpr char FROM_I_0[] = {'i', '=', SMALL_0, 0};
constexpr char FROM_K_0[] = {'k', '=', SMALL_0, 0};
constexpr char VALUE_HEAD[] = {'F', '(', 'x', ')', APPROXIMATELY, 0};

// One row of cells: the x cells the editor fills by itself are grey, the
// typed ones (x0, x1 and every y) white on blue.
constexpr std::array<WindowRecord, TABLE_COLUMNS> table_row(int row) {
    std::array<WindowRecord, TABLE_COLUMNS> cells{};
    for (int column = 0; column < TABLE_COLUMNS; ++column) {
        const bool typed = column % 2 == 1 || (column == 0 && row < 2);
        const int grid_row = FIRST_CELL_ROW + 3 * row;
        cells[column] = grid_window(grid_row, grid_row, CELL_LEFT[column], CELL_LEFT[column] + CELL_WIDTH - 1,
                                    typed ? GRID_COLOUR : FILLED_ARGUMENT_COLOUR);
    }
    return cells;
}

// The third row without its first cell.
constexpr std::array<WindowRecord, TABLE_COLUMNS - 1> third_row_rest() {
    const auto cells = table_row(THIRD_ROW);
    std::array<WindowRecord, TABLE_COLUMNS - 1> rest{};
    for (int column = 1; column < TABLE_COLUMNS; ++column) rest[column - 1] = cells[column];
    return rest;
}

constexpr std::string_view single(const char& code) { return {&code, 1}; }

constexpr auto INTERPOLATION_SCREEN = [] {
    const RunList<FrameRun> frames{
        BORDER,
        outline_frame(7, 41, 2, 327, 36),      // around the formula
        outline_frame(7, 423, 13, 592, 28),    // around "Таблица коэффициентов"
        outline_frame(7, 394, 32, 621, 345),   // the coefficient table, its column rules
        outline_frame(7, 444, 33, 444, 344),
        outline_frame(7, 531, 33, 531, 344),
        outline_frame(7, 85, 41, 248, 57),     // around the number of points
        outline_frame(7, 395, 56, 620, 56),    // under the coefficient table's heads
        outline_frame(11, 11, 60, 349, 233),   // the points, their rules and heads
        outline_frame(7, 123, 61, 123, 232),
        outline_frame(7, 236, 61, 236, 232),
        outline_frame(7, 12, 87, 348, 87),
        outline_frame(7, 62, 237, 288, 253),   // the argument
        outline_frame(7, 37, 264, 274, 281),   // the number of terms
        outline_frame(7, 45, 293, 329, 309),   // the value
        outline_frame(7, 31, 321, 352, 336),   // the message line
    };
    RunList<WindowRun, 24> windows{
        text_window(1, 1, 6, 18, 0x0A),   // "Интерполяция:"
        text_window(1, 1, 53, 73, 0x1B),  // "Таблица коэффициентов"
        text_window(3, 3, 11, 27, CAPTION_COLOUR),  // "Количество точек:"
        numbered(COUNT_WINDOW, grid_window(6, 6, 29, 30, GRID_COLOUR)),
        numbered(INDEX_COLUMN, std::array{grid_window(9, 47, 50, 54, GRID_COLOUR),
                                          grid_window(9, 47, 56, 65, GRID_COLOUR),
                                          grid_window(9, 47, 67, 76, GRID_COLOUR)}),
        numbered(FIRST_CELL_WINDOWS[0], table_row(0)),
        numbered(FIRST_CELL_WINDOWS[1], table_row(1)),
        numbered(ARGUMENT_CAPTION, text_window(17, 17, 8, 26, CAPTION_COLOUR)),
        numbered(THIRD_ROW_FIRST_CELL, table_row(THIRD_ROW)[0]),
        numbered(TERMS_CAPTION, text_window(19, 19, 5, 30, CAPTION_COLOUR)),
        numbered(TERMS_CAPTION + 1, third_row_rest()),
        numbered(VALUE_CAPTION, text_window(21, 21, 6, 27, CAPTION_COLOUR)),
        numbered(FIRST_CELL_WINDOWS[3], table_row(3)),
        numbered(MESSAGE_WINDOW, text_window(23, 23, 4, 43, 0x1D)),
        numbered(FIRST_CELL_WINDOWS[4], table_row(4)),
        numbered(FIRST_CELL_WINDOWS[5], table_row(5)),
        numbered(FIRST_CELL_WINDOWS[6], table_row(6)),
        numbered(ARGUMENT_WINDOW, std::array{grid_window(34, 34, 30, 35, GRID_COLOUR),
                                             grid_window(38, 38, 32, 33, GRID_COLOUR),
                                             grid_window(42, 42, 34, 40, GRID_COLOUR)}),
    };
    const RunList<RowRun> text_rows{
        RowText(1, 6, "Интерполяция:"_cp866),       RowText(1, 53, "Таблица коэффициентов"_cp866),
        RowText(3, 11, "Количество точек:"_cp866),  RowText(17, 8, "Значение аргумента:"_cp866),
        RowText(19, 5, "Сколько членов ряда взять?"_cp866), RowText(21, 6, "Приближенное значение:"_cp866),
    };
    // F(x) ≈ Σ δ * Π (x-x ), the sum from i=0 to n, the product from k=0 to
    // i-1, the indices half a line below.
    RunList<RowRun> grid_rows{
        std::array{RowText(2, 20, "F(x)"), RowText(2, 24, single(APPROXIMATELY)), RowText(2, 26, single(SUM)),
                   RowText(2, 28, single(DELTA))},
        std::array{RowText(2, 30, "*"), RowText(2, 32, single(PRODUCT)), RowText(2, 34, "(x-x"),
                   RowText(2, 39, ")")},
        std::array{RowText(0, 26, "n"), RowText(0, 31, UP_TO_I_MINUS_1),
                   RowText(3, 25, FROM_I_0), RowText(3, 29, "i")},
        std::array{RowText(3, 31, FROM_K_0), RowText(3, 38, "k")},
    };
    // The heads of the coefficient table.
    grid_rows.add({std::array{RowText(5, 52, "i"), RowText(5, 60, single(DELTA)), RowText(6, 61, "i"),
                              RowText(5, 68, "Слагаемые"_cp866)}});
    // The heads of the points: x, y, x, y, x, y, each with its index i below.
    for (int column = 0; column < TABLE_COLUMNS; ++column) {
        grid_rows.add_record(RowText(9, 4 + 7 * column, column % 2 == 0 ? "x" : "y"));
        grid_rows.add_record(RowText(10, 5 + 7 * column, "i"));
    }
    grid_rows.add_record(RowText(34, 28, "x="));
    grid_rows.add_record(RowText(42, 29, VALUE_HEAD));
    return describe_screen_from(1, frames, windows, text_rows, grid_rows);
}();

// The argument, the number of terms and the value are blanked on leaving;
// the points and the coefficients come back on the next visit.
constexpr std::uint8_t WINDOW_CLEAR_LIST[] = {3, 0, ARGUMENT_WINDOW, TERMS_WINDOW, VALUE_WINDOW};

// The points' cells are numbered row by row, x0 y0 x1 y1 x2 y2 in each;
// the third row's first cell stands apart from the rest of its row.
constexpr auto WINDOW_NAMES = [] {
    std::array<WindowName, 9 + TABLE_ROWS + 1> names{{
        {COUNT_WINDOW, 1, "count"}, {INDEX_COLUMN, 1, "index"}, {COEFFICIENT_COLUMN, 1, "coefficient"},
        {TERM_COLUMN, 1, "term"}, {MESSAGE_WINDOW, 1, "message"}, {ARGUMENT_WINDOW, 1, "argument"},
        {TERMS_WINDOW, 1, "term count"}, {VALUE_WINDOW, 1, "value"},
        {THIRD_ROW_FIRST_CELL, 1, "cell", TABLE_COLUMNS * THIRD_ROW},
    }};
    for (int row = 0; row < TABLE_ROWS; ++row)
        names[9 + row] = row == THIRD_ROW
                             ? WindowName{TERMS_CAPTION + 1, TABLE_COLUMNS - 1, "cell", TABLE_COLUMNS * row + 1}
                             : WindowName{FIRST_CELL_WINDOWS[row], TABLE_COLUMNS, "cell", TABLE_COLUMNS * row};
    names[9 + TABLE_ROWS] = {0, 1, "title"};
    return names;
}();

constexpr ToolLayout LAYOUT =
    ToolLayout{INTERPOLATION_SCREEN, WINDOW_CLEAR_LIST, MESSAGE_WINDOW, NO_KEY_HELP}.named(WINDOW_NAMES);

// One line of the coefficient table, pasted under the last: its index, δ and
// term, and a rule under them. The first window only places the line.
constexpr int LINE_INDEX = 1;
constexpr int LINE_COEFFICIENT = 2;
constexpr int LINE_TERM = 3;
constexpr int LINE_HEIGHT = 2;
constexpr std::string_view RULE_GLYPHS = "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4";  // code 196
// The rule leaves the gaps between the columns alone, where the table's
// column rules run.
constexpr std::string_view rule(std::size_t width) { return RULE_GLYPHS.substr(0, width); }
constexpr auto COEFFICIENT_LINE = describe_window_block(
    {
        grid_window(9, 10, 50, 76, GRID_COLOUR),
        grid_window(9, 9, 50, 54, GRID_COLOUR),
        grid_window(9, 9, 56, 65, GRID_COLOUR),
        grid_window(9, 9, 67, 76, GRID_COLOUR),
    },
    {std::array{RowText(10, 50, rule(5)), RowText(10, 56, rule(10)), RowText(10, 67, rule(10))}});

constexpr std::string_view INVALID_DATA = "Недопустимые данные"_cp866;

constexpr TableCount POINTS{COUNT_WINDOW, MIN_POINTS, MAX_POINTS};

TableShape table_shape(int points) { return {TABLE_ROWS, TABLE_COLUMNS, points, ArgumentSpacing::Equal}; }

void lay_out_cells(ToolContext& workbench) {
    for (int row = 0; row < TABLE_ROWS; ++row)
        set_table_row_windows(workbench, FIRST_CELL_WINDOWS[row], TABLE_COLUMNS, row);
    workbench.cell_windows[THIRD_ROW][0] = THIRD_ROW_FIRST_CELL;
}

// The place of line i of the coefficient table.
void paste_line(ToolContext& workbench, int i, PasteMode mode) {
    const WindowRecord& column = workbench.screen.window(INDEX_COLUMN);
    paste_formula(workbench.screen, COEFFICIENT_LINE, column.top + LINE_HEIGHT * (i % MAX_POINTS), column.left,
                  mode);
}

// The coefficients of the typed points, then the terms at the user's
// argument and the sum of as many as asked. Esc at a question, or data the
// arithmetic cannot take, ends it: the number of points is asked again,
// with the message the data gave.
std::string_view interpolate(ToolContext& workbench, int points) {
    std::vector<double> x(points), y(points);
    for (int k = 0; k < points; ++k) {
        x[k] = workbench.number_table.entries[k].x;
        y[k] = workbench.number_table.entries[k].y;
    }
    const std::optional<std::vector<double>> coefficients = numeric::newton_coefficients(x, y);
    if (!coefficients) {
        return INVALID_DATA;
    }
    for (int win : {INDEX_COLUMN, COEFFICIENT_COLUMN, TERM_COLUMN, VALUE_WINDOW}) clear_window(workbench, win);
    for (int i = 0; i < points; ++i) {
        paste_line(workbench, i, PasteMode::WindowsAndGlyphs);
        show_integer(workbench, LINE_INDEX, static_cast<std::int16_t>(i));
        show_real(workbench, LINE_COEFFICIENT, (*coefficients)[i]);
    }

    double t = 0;
    if (input_formula(workbench, ARGUMENT_WINDOW, InputMode::ConstantExpression, FieldExit::DialogField,
                      MenuWindow::None, SCRATCH_SLOT, {&t, nullptr}).key == KEY_ESC)
        return {};
    const std::optional<std::vector<double>> terms = numeric::newton_terms(*coefficients, x, t);
    if (!terms) {
        return INVALID_DATA;
    }
    for (int i = 0; i < points; ++i) {
        paste_line(workbench, i, PasteMode::WindowsOnly);
        show_real(workbench, LINE_TERM, (*terms)[i]);
    }

    const std::optional<int> m = ask_whole_number(workbench, TERMS_WINDOW, 1, points);
    if (!m) return {};
    const std::optional<double> value = numeric::newton_partial_sum(*terms, *m);
    if (!value) {
        return INVALID_DATA;
    }
    show_real_at(workbench, VALUE_WINDOW, *value);
    return {};
}

constexpr TableTool POINTS_TABLE{.count = POINTS, .shape = table_shape, .compute = interpolate};

}  // namespace

void interpolation_tool(ToolContext& workbench) {
    enter_tool(workbench, LAYOUT);
    lay_out_cells(workbench);
    run_table_tool(workbench, POINTS_TABLE);
}

constexpr ToolDefinition INTERPOLATION_TOOL = define_tool(interpolation_tool, LAYOUT);

}  // namespace workbench
