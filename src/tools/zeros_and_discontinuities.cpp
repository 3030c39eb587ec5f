// "Нули и разрывы функции": the user writes a function of one variable and
// a half-open interval (a; b]; the tool scans the interval and lists up to
// eight points where the function is zero ("-нуль") or breaks ("-разрыв"),
// each as a decimal or, for a trigonometric function, as a rational
// multiple of π. Esc stops a scan between two grid steps.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "formula/formula_editor.h"
#include "formula/input_driver.h"
#include "shell/cp866.h"
#include "shell/glyph_codes.h"
#include "shell/key_codes.h"
#include "shell/keyboard.h"
#include "shell/main_menu.h"
#include "shell/screen_description.h"
#include "shell/text_output.h"
#include "tools/answer_templates.h"
#include "tools/numeric/zeros.h"
#include "tools/slot_function.h"
#include "tools/tool_context.h"
#include "tools/tool_handlers.h"
#include "tools/tool_layout.h"
#include "tools/tool_screen_parts.h"

namespace workbench {

namespace {

using namespace tool_screen;
using answer_templates::box;
using answer_templates::cell;

constexpr int NUMBER_COLUMN_WINDOW = 2;  // the F1/F2 formula numbers
constexpr int KEY_HELP_WINDOW = 3;
constexpr int FUNCTION_WINDOW = 5;
constexpr int VARIABLE_WINDOW = 7;     // the x of F(x)
constexpr int LETTER_WINDOW = 9;       // the same letter in x ∈ (a; b]
constexpr int LOWER_END_WINDOW = 10;
constexpr int UPPER_END_WINDOW = 11;
constexpr std::uint8_t MESSAGE_WINDOW = 12;
constexpr int FIRST_RESULT_WINDOW = 13;
// A result's label stands this many windows after the result.
constexpr int LABEL_OFFSET = 2;
constexpr int FUNCTION_SLOT = 0;

constexpr std::uint8_t GRID_COLOUR = 0x1F;

// Results two by two in four rows of boxes: each row's two result windows,
// then their two labels.
constexpr std::array<WindowRecord, 4> result_row(int row) {
    const int top = 25 + 5 * row;
    return {
        grid_window(top, top + 2, 1, 22, GRID_COLOUR),
        grid_window(top, top + 2, 24, 45, GRID_COLOUR),
        grid_window(top + 1, top + 1, 16, 22, GRID_COLOUR),
        grid_window(top + 1, top + 1, 39, 45, GRID_COLOUR),
    };
}
constexpr int WINDOWS_PER_RESULT_ROW = 4;

// The result window of point k (0 .. 7): 13, 14, 17, 18, 21, 22, 25, 26.
constexpr int result_window(int k) { return FIRST_RESULT_WINDOW + WINDOWS_PER_RESULT_ROW * (k / 2) + k % 2; }
static_assert(result_window(numeric::MAX_FOUND_POINTS - 1) == 26);

constexpr std::array RESULT_OUTLINES{
    outline_frame(7, 7, 174, 184, 204),   outline_frame(7, 191, 174, 368, 204),
    outline_frame(7, 7, 209, 184, 239),   outline_frame(7, 191, 209, 368, 239),
    outline_frame(7, 7, 244, 184, 274),   outline_frame(7, 191, 244, 368, 274),
    outline_frame(7, 7, 279, 184, 309),   outline_frame(7, 191, 279, 368, 309),
};

constexpr auto ZEROS_SCREEN = describe_screen(
    1,
    {
        BORDER,
        UPPER_CAPTION_BOX,                    // behind "ФУНКЦИЯ"
        KEY_HELP_FRAMES,
        outline_frame(7, 11, 33, 344, 113),  // the function
        UPPER_NUMBER_COLUMN_BOX,
        outline_frame(7, 59, 124, 283, 141),
        filled_frame(1, 60, 125, 282, 140),  // the interval's line
        outline_frame(7, 114, 152, 237, 168),
        filled_frame(1, 115, 153, 236, 167),  // behind "НУЛИ И РАЗРЫВЫ"
        RESULT_OUTLINES,
        MESSAGE_LINE_FRAMES,
    },
    {
        UPPER_CAPTION_WINDOW,
        KEY_HELP_TITLE_WINDOW,
        numbered(NUMBER_COLUMN_WINDOW, UPPER_NUMBER_COLUMN),
        numbered(KEY_HELP_WINDOW, KEY_HELP_WINDOWS),
        numbered(FUNCTION_WINDOW, grid_window(5, 14, 7, 42, GRID_COLOUR)),
        text_window(9, 9, 8, 18, 0x1A),  // "Промежуток:"
        numbered(VARIABLE_WINDOW, grid_window(10, 10, 4, 4, 0x0F)),
        text_window(11, 11, 15, 28, 0x1B),  // "НУЛИ И РАЗРЫВЫ"
        numbered(LETTER_WINDOW, grid_window(18, 18, 20, 20, GRID_COLOUR)),
        numbered(LOWER_END_WINDOW, grid_window(18, 18, 25, 28, GRID_COLOUR)),
        numbered(UPPER_END_WINDOW, grid_window(18, 18, 30, 33, GRID_COLOUR)),
        numbered(MESSAGE_WINDOW, MESSAGE_LINE_WINDOW),
        numbered(FIRST_RESULT_WINDOW, result_row(0)),
        numbered(FIRST_RESULT_WINDOW + WINDOWS_PER_RESULT_ROW, result_row(1)),
        numbered(FIRST_RESULT_WINDOW + 2 * WINDOWS_PER_RESULT_ROW, result_row(2)),
        numbered(FIRST_RESULT_WINDOW + 3 * WINDOWS_PER_RESULT_ROW, result_row(3)),
    },
    {
        RowText(1, 19, "ФУНКЦИЯ"_cp866),
        KEY_HELP_TITLE,
        RowText(9, 8, "Промежуток:"_cp866),
        RowText(11, 15, "НУЛИ И РАЗРЫВЫ"_cp866),
    },
    {
        RowText(3, 45, NUMERO_SIGN),  // over the formula numbers
        RowText(10, 2, "F(x)="),      // its x stands in the variable's window
        RowText(18, 20, "x \x17 (    ;    ]"),  // x ∈ (a; b]
    });
static_assert(described_window(ZEROS_SCREEN, result_window(numeric::MAX_FOUND_POINTS - 1) + LABEL_OFFSET).kind ==
              GRID_WINDOW);  // the last label

// The function and the interval stay for the next visit; the results, the
// variable and its copy are blanked (the screen's own x comes back).
constexpr std::uint8_t WINDOW_CLEAR_LIST[] = {3, 1, FUNCTION_WINDOW, LOWER_END_WINDOW, UPPER_END_WINDOW};

// The results are numbered as the points are found, two to a row, each
// with its label.
constexpr auto WINDOW_NAMES = [] {
    constexpr int ROWS = numeric::MAX_FOUND_POINTS / 2;
    std::array<WindowName, 8 + 2 * ROWS> names{{
        {0, 1, "caption"}, {NUMBER_COLUMN_WINDOW, 1, "formula numbers"}, {KEY_HELP_WINDOW, 2, "key help"},
        {FUNCTION_WINDOW, 1, "function"}, {VARIABLE_WINDOW, 1, "variable"},
        {LOWER_END_WINDOW, 1, "lower end"}, {UPPER_END_WINDOW, 1, "upper end"},
        {MESSAGE_WINDOW, 1, "message"},
    }};
    for (int row = 0; row < ROWS; ++row) {
        names[8 + 2 * row] = {result_window(2 * row), 2, "result", 2 * row};
        names[9 + 2 * row] = {result_window(2 * row) + LABEL_OFFSET, 2, "result label", 2 * row};
    }
    return names;
}();

constexpr ToolLayout LAYOUT =
    ToolLayout{ZEROS_SCREEN, WINDOW_CLEAR_LIST, MESSAGE_WINDOW, KEY_HELP_WINDOW}.named(WINDOW_NAMES);

// ---- The π forms; the decimal form is the quadratic trinomial's
// whole-number root. ----

// x = ±n·π = decimal
constexpr auto MULTIPLE_OF_PI = describe_window_block(
    {
        box(3, 15),
        cell(1, 3, 3),   // 1: sign
        cell(1, 4, 5),   // 2: the whole multiple
        cell(1, 8, 14),  // 3: decimal value
        cell(2, 1, 1),   // 4: index
    },
    {
        RowText(1, 0, "x =   p="),
    });
constexpr int MULTIPLE_SIGN = 1;
constexpr int MULTIPLE_NUMBER = 2;
constexpr int MULTIPLE_VALUE = 3;
constexpr int MULTIPLE_INDEX = 4;

// x = ±(n/d)·π = decimal
constexpr auto FRACTION_OF_PI = describe_window_block(
    {
        box(3, 15),
        cell(0, 4, 5),   // 1: numerator
        cell(1, 3, 3),   // 2: sign
        cell(1, 8, 14),  // 3: decimal value
        cell(2, 1, 1),   // 4: index
        cell(2, 4, 5),   // 5: denominator
    },
    {
        RowText(1, 0, "x = __p="),
    });
constexpr int FRACTION_NUMERATOR = 1;
constexpr int FRACTION_SIGN = 2;
constexpr int FRACTION_VALUE = 3;
constexpr int FRACTION_INDEX = 4;
constexpr int FRACTION_DENOMINATOR = 5;

constexpr std::string_view NO_VARIABLE = "Нет переменной!"_cp866;
constexpr std::string_view OTHER_VARIABLES = "Лишние переменные!"_cp866;
constexpr std::string_view STOP_HINT = "Прервать поиск - ESC"_cp866;
constexpr std::string_view TOO_MANY_POINTS = "Слишком много корней!"_cp866;
constexpr std::string_view NO_POINTS = "Искомых точек нет"_cp866;
constexpr std::string_view ZERO_LABEL = "-нуль"_cp866;
constexpr std::string_view DISCONTINUITY_LABEL = "-разрыв"_cp866;

const WindowRecord& window_record(ToolContext& workbench, int win) {
    return workbench.screen.window(win);
}

void paste(ToolContext& workbench, ScreenBytes block, int row, int col) {
    paste_formula(workbench.screen, block, row, col, PasteMode::WindowsAndGlyphs);
}

// The letter the user wrote in the variable's window, also shown in x ∈ (a; b].
void copy_variable_letter(ToolContext& workbench) {
    const WindowRecord& variable = window_record(workbench, VARIABLE_WINDOW);
    const char letter = static_cast<char>(workbench.screen.grid_cell(variable.top, variable.left));
    show_centred(workbench, LETTER_WINDOW, std::string_view(&letter, 1));
}

void clear_results(ToolContext& workbench) {
    for (int k = 0; k < numeric::MAX_FOUND_POINTS; ++k) clear_window(workbench, result_window(k));
}

// The message that keeps the user from a search, or none when the function's
// only variable is the chosen one.
std::string_view variables_refused(ToolContext& workbench, Cell variable) {
    const FormulaRecord& function = workbench.engine.slot(FUNCTION_SLOT);
    if (function.variable_count == 0) return NO_VARIABLE;
    const int count = std::min<int>(function.variable_count, MAX_FORMULA_VARIABLES);
    for (int k = 0; k < count; ++k)
        if (variable_cell(function.variables[k]) != variable) return OTHER_VARIABLES;
    return {};
}

// a and b until a < b; false on Esc in either.
bool input_interval(ToolContext& workbench, double& a, double& b) {
    do {
        if (input_formula(workbench, LOWER_END_WINDOW, InputMode::ConstantExpression, FieldExit::DialogField,
                          MenuWindow::None, SCRATCH_SLOT, {&a, nullptr}).key == KEY_ESC)
            return false;
        if (input_formula(workbench, UPPER_END_WINDOW, InputMode::ConstantExpression, FieldExit::DialogField,
                          MenuWindow::None, SCRATCH_SLOT, {&b, nullptr}).key == KEY_ESC)
            return false;
    } while (!(a < b));
    return true;
}

// Point k (0 .. 7) in its result window, in its form's template, with its
// index, its value and its label.
void show_point(ToolContext& workbench, int k, const numeric::FoundPoint& point) {
    const int win = result_window(k);
    clear_window(workbench, win);
    const WindowRecord place = window_record(workbench, win);
    const char index = static_cast<char>(SMALL_DIGIT_0 + k + 1);
    switch (point.form) {
    case numeric::PointForm::MultipleOfPi:
        paste(workbench, MULTIPLE_OF_PI, place.top, place.left);
        if (point.numerator == 1) {
            // The sign stands right before π.
            show_char(workbench, MULTIPLE_NUMBER, point.sign);
        } else {
            show_integer(workbench, MULTIPLE_NUMBER, static_cast<std::int16_t>(point.numerator));
            show_char(workbench, MULTIPLE_SIGN, point.sign);
        }
        show_char(workbench, MULTIPLE_INDEX, index);
        show_real(workbench, MULTIPLE_VALUE, point.x);
        break;
    case numeric::PointForm::FractionOfPi:
        paste(workbench, FRACTION_OF_PI, place.top, place.left);
        show_char(workbench, FRACTION_SIGN, point.sign);
        show_integer(workbench, FRACTION_NUMERATOR, static_cast<std::int16_t>(point.numerator));
        show_integer(workbench, FRACTION_DENOMINATOR, static_cast<std::int16_t>(point.denominator));
        show_char(workbench, FRACTION_INDEX, index);
        show_real(workbench, FRACTION_VALUE, point.x);
        break;
    case numeric::PointForm::Decimal:
        // The template's line is one row below its box: its x = comes on
        // the result window's middle row like the π forms'.
        paste(workbench, answer_templates::INTEGER_ROOT, place.top - 1, place.left);
        show_char(workbench, answer_templates::INTEGER_ROOT_INDEX, index);
        show_real(workbench, answer_templates::INTEGER_ROOT_NUMBER, point.x);
        break;
    }
    show_centred(workbench, win + LABEL_OFFSET,
                 point.kind == numeric::PointKind::Zero ? ZERO_LABEL : DISCONTINUITY_LABEL);
}

}  // namespace

void zeros_and_discontinuities_tool(ToolContext& workbench) {
    enter_tool(workbench, LAYOUT);
    if (current_tool_byte(workbench) == 0) {
        // The first visit offers (-10; 10].
        clear_window(workbench, LOWER_END_WINDOW);
        show_centred(workbench, LOWER_END_WINDOW, "-10");
        show_centred(workbench, UPPER_END_WINDOW, "10");
    }

    std::string_view message;
    for (;;) {
        Cell variable;
        if (input_formula(workbench, VARIABLE_WINDOW, InputMode::Variable, FieldExit::DialogField, MenuWindow::None,
                          SCRATCH_SLOT, {nullptr, &variable}, std::exchange(message, {})).key == KEY_ESC)
            return;
        copy_variable_letter(workbench);
        clear_results(workbench);
        if (input_formula(workbench, FUNCTION_WINDOW, InputMode::Formula, FieldExit::BorderStops,
                          menu_in_window(NUMBER_COLUMN_WINDOW), FUNCTION_SLOT).key == KEY_ESC)
            return;
        if (const std::string_view refused = variables_refused(workbench, variable); !refused.empty()) {
            message = refused;
            continue;
        }
        double a = 0;
        double b = 0;
        if (!input_interval(workbench, a, b)) continue;

        print_at(workbench, MESSAGE_WINDOW, STOP_HINT, 0, CENTRE, Bell::Silent);
        const numeric::LimitSettings limit = limit_settings(workbench, FUNCTION_SLOT);
        const numeric::ZeroScanSettings settings{
            .trigonometric = limit.trigonometric,
            .precision = limit.precision,
            .pi = variable_value(workbench.engine, VARIABLE_PI),
        };
        double& argument = workbench.engine.value(variable);
        const numeric::ZeroScan scan = numeric::find_zeros_and_discontinuities(
            slot_function(workbench, FUNCTION_SLOT, argument),
            slot_many_function(workbench, FUNCTION_SLOT, argument), a, b, settings,
            [&workbench] { return key_waiting(workbench) != 0 && read_key(workbench) == KEY_ESC; });

        for (std::size_t k = 0; k < scan.points.size(); ++k) show_point(workbench, static_cast<int>(k), scan.points[k]);
        if (scan.end == numeric::ScanEnd::TooManyPoints) {
            // The eight points stay; the message greets the user at the variable's window.
            message = TOO_MANY_POINTS;
            continue;
        }
        if (scan.end == numeric::ScanEnd::Complete && scan.points.empty())
            show_centred(workbench, FIRST_RESULT_WINDOW, NO_POINTS);
    }
}

constexpr ToolDefinition ZEROS_AND_DISCONTINUITIES_TOOL = define_tool(zeros_and_discontinuities_tool, LAYOUT);

}  // namespace workbench
