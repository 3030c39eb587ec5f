// "Квадратный трехчлен": the user types the coefficients of a·x² + b·x + c
// into a one-line template and sees the two roots as a pupil would write
// them (a whole number, a reduced fraction, or the root formula with its
// radical, each beside its decimal value) and the completed square.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "formula/compiler.h"
#include "formula/evaluator.h"
#include "formula/formula_editor.h"
#include "formula/formula_engine.h"
#include "formula/translator.h"
#include "shell/cp866.h"
#include "shell/entry_result.h"
#include "shell/glyph_codes.h"
#include "shell/key_codes.h"
#include "shell/number_text.h"
#include "shell/screen_description.h"
#include "shell/text_output.h"
#include "tools/answer_templates.h"
#include "tools/tool_context.h"
#include "tools/numeric/reduce_fraction.h"
#include "tools/tool_handlers.h"
#include "tools/tool_layout.h"
#include "tools/tool_screen_parts.h"

namespace workbench {

namespace {

using namespace tool_screen;

constexpr int KEY_HELP_WINDOW = 2;
constexpr int TRINOMIAL_WINDOW = 4;
constexpr std::uint8_t MESSAGE_WINDOW = 8;
constexpr int FIRST_ROOT_WINDOW = 7;
constexpr int SECOND_ROOT_WINDOW = 9;
constexpr int SQUARE_WINDOW = 10;
constexpr int COEFFICIENTS_AFTER_THE_FIRST = 2;  // a, then b and c

constexpr std::uint8_t GRID_COLOUR = 0x1F;

// Only the trinomial survives leaving the tool; the next visit draws it
// afresh anyway.
constexpr std::uint8_t WINDOW_CLEAR_LIST[] = {1, 1, TRINOMIAL_WINDOW};

constexpr auto QUADRATIC_TRINOMIAL_SCREEN = describe_screen(
    1,
    {
        BORDER,
        TITLE_BOX,
        KEY_HELP_FRAMES,
        outline_frame(7, 103, 48, 224, 71),   // the trinomial
        outline_frame(7, 146, 94, 197, 113),
        filled_frame(1, 147, 95, 196, 112),   // behind "КОРНИ"
        outline_frame(7, 23, 118, 320, 155),  // the first root
        outline_frame(7, 23, 167, 320, 204),  // the second root
        outline_frame(7, 115, 219, 236, 240),
        filled_frame(1, 116, 220, 235, 239),  // behind "ПОЛНЫЙ КВАДРАТ"
        outline_frame(7, 71, 258, 273, 295),  // the completed square
        MESSAGE_LINE_FRAMES,
    },
    {
        TITLE_WINDOW,
        KEY_HELP_TITLE_WINDOW,
        numbered(KEY_HELP_WINDOW, KEY_HELP_WINDOWS),
        numbered(TRINOMIAL_WINDOW, grid_window(7, 8, 13, 27, GRID_COLOUR)),
        text_window(7, 7, 19, 23, 0x1E),      // caption of the roots
        text_window(16, 16, 15, 28, 0x1E),    // caption of the completed square
        numbered(FIRST_ROOT_WINDOW, grid_window(17, 20, 3, 39, GRID_COLOUR)),  // or no roots
        numbered(MESSAGE_WINDOW, MESSAGE_LINE_WINDOW),
        numbered(SECOND_ROOT_WINDOW, grid_window(24, 27, 3, 39, GRID_COLOUR)),
        numbered(SQUARE_WINDOW, grid_window(37, 40, 9, 33, GRID_COLOUR)),
    },
    {
        RowText(1, 11, "КВАДРАТНЫЙ ТРЕХЧЛЕН"_cp866),
        KEY_HELP_TITLE,
        RowText(7, 19, "КОРНИ"_cp866),
        RowText(16, 15, "ПОЛНЫЙ КВАДРАТ"_cp866),
    },
    {});

constexpr WindowName WINDOW_NAMES[] = {
    {0, 1, "title"},
    {KEY_HELP_WINDOW, 2, "key help"},
    {TRINOMIAL_WINDOW, 1, "trinomial"},
    {FIRST_ROOT_WINDOW, 1, "root", 0},
    {MESSAGE_WINDOW, 1, "message"},
    {SECOND_ROOT_WINDOW, 1, "root", 1},
    {SQUARE_WINDOW, 1, "completed square"},
};

// Every visit starts from an empty screen: the saved grid is not brought back.
constexpr ToolLayout LAYOUT = ToolLayout{QUADRATIC_TRINOMIAL_SCREEN, WINDOW_CLEAR_LIST, MESSAGE_WINDOW,
                                         KEY_HELP_WINDOW, {}, SavedGrid::Discard}
                                  .named(WINDOW_NAMES);

// ---- Templates: the first window is the box, which paste_formula puts at
// the given place; the others are addressed from window_count. ----

using answer_templates::box;
using answer_templates::cell;
using answer_templates::INTEGER_ROOT;  // x = ±n, which the zeros tool writes too

// + 1 x² + 0 x + 0: a sign window in front of each coefficient.
constexpr auto COEFFICIENT_TEMPLATE = describe_window_block(
    {
        box(2, 15),
        cell(1, 0, 0),    // 1: sign of a
        cell(1, 1, 3),    // 2: a
        cell(1, 6, 6),    // 3: sign of b
        cell(1, 7, 9),    // 4: b
        cell(1, 11, 11),  // 5: sign of c
        cell(1, 12, 14),  // 6: c
    },
    {
        RowText(0, 5, "\x03"),  // the small 2 of x²
        RowText(1, 4, "x     x"),
    });

// x = (P ± √D) / Q = decimal
constexpr auto RADICAL_OVER_DENOMINATOR_ROOT = describe_window_block(
    {
        box(4, 37),
        cell(1, 4, 7),    // 1: first term P
        cell(1, 8, 8),    // 2: sign of the radical
        cell(1, 12, 18),  // 3: radicand D
        cell(2, 22, 29),  // 4: decimal value
        cell(3, 1, 1),    // 5: index of the root
        cell(3, 9, 12),   // 6: denominator Q
    },
    {
        RowText(0, 11, "\x0D_______"),
        RowText(1, 10, "\x0B\x0C"),
        RowText(2, 0, "x = _______________ ="),
    });

// x = P ± √D = decimal, the radical as tall as the line
constexpr auto RADICAL_ROOT = describe_window_block(
    {
        box(4, 37),
        cell(2, 4, 7),    // 1: first term
        cell(2, 8, 8),    // 2: sign of the radical
        cell(2, 12, 18),  // 3: radicand
        cell(2, 22, 29),  // 4: decimal value
        cell(3, 1, 1),    // 5: index of the root
    },
    {
        RowText(0, 11, "\x0D_______"),
        RowText(1, 11, "\x16"),
        RowText(2, 0, "x =       \x0B\x0C        ="),
    });

// x = ±n/d = decimal
constexpr auto FRACTION_ROOT = describe_window_block(
    {
        box(4, 37),
        cell(1, 6, 8),    // 1: numerator
        cell(2, 4, 4),    // 2: sign
        cell(2, 12, 16),  // 3: decimal value
        cell(3, 1, 1),    // 4: index of the root
        cell(3, 6, 8),    // 5: denominator
    },
    {
        RowText(2, 0, "x =   ___ ="),
    });

// a·(x ± n/d)² ± n/d
constexpr auto FRACTION_SQUARE = describe_window_block(
    {
        box(4, 25),
        cell(1, 8, 10),   // 1: numerator of the shift
        cell(1, 15, 17),  // 2: numerator of the constant term
        cell(2, 0, 3),    // 3: leading coefficient
        cell(2, 6, 6),    // 4: sign of the shift
        cell(2, 13, 13),  // 5: sign of the constant term
        cell(3, 8, 10),   // 6: denominator of the shift
        cell(3, 15, 17),  // 7: denominator of the constant term
    },
    {
        RowText(0, 12, "\x03"),
        RowText(1, 4, "\x12      \x15"),
        RowText(2, 4, "\x0Fx  ___\x14   ___"),
        RowText(3, 4, "\x0E      \x13"),
    });

// a·(x ± n)² ± n
constexpr auto INTEGER_SQUARE = describe_window_block(
    {
        box(4, 25),
        cell(2, 0, 3),    // 1: leading coefficient
        cell(2, 6, 6),    // 2: sign of the shift
        cell(2, 7, 9),    // 3: the shift
        cell(2, 13, 13),  // 4: sign of the constant term
        cell(2, 15, 17),  // 5: the constant term
    },
    {
        RowText(1, 11, "\x03"),
        RowText(2, 4, "(x    )"),
    });

// Where the constant term of the completed square starts, and how wide a
// whole number or fraction part may be in either template.
constexpr int CONSTANT_TERM_COLUMN = 15;
constexpr int TEMPLATE_NUMBER_COLUMNS = 3;
constexpr int INTEGER_ROOT_COLUMNS = 6;

constexpr std::string_view FIRST_COEFFICIENT_NOT_ZERO = "Первый коэффициент отличен от нуля!"_cp866;
constexpr std::string_view NO_REAL_ROOTS = "Действительных корней нет"_cp866;
// As the other number fields say it (the input driver's words).
constexpr std::string_view CANNOT_EVALUATE = "Вычисление невозможно"_cp866;

struct Coefficients {
    double values[COEFFICIENTS_AFTER_THE_FIRST + 1] = {1, 0, 0};
    double& a() { return values[0]; }
    double& b() { return values[1]; }
    double& c() { return values[2]; }
};

// ---- Small output helpers ----

const WindowRecord& window_record(ToolContext& workbench, int win) {
    return workbench.screen.window(win);
}

void paste(ToolContext& workbench, ScreenBytes block, int row, int col) {
    paste_formula(workbench.screen, block, row, col, PasteMode::WindowsAndGlyphs);
}

// The reduced parts are unsigned 16-bit: shown by their own decimal text,
// which never turns a large one negative.
void show_whole(ToolContext& workbench, int k, std::uint16_t value) {
    show_text(workbench, k, std::to_string(value));
}

// A whole number that its window can show without cutting digits off.
bool fits(std::uint16_t value, int columns) {
    return static_cast<int>(std::to_string(value).size()) <= columns;
}

bool fraction_fits(std::uint16_t numerator, std::uint16_t denominator) {
    return fits(numerator, TEMPLATE_NUMBER_COLUMNS) && fits(denominator, TEMPLATE_NUMBER_COLUMNS);
}

// The columns show_real_at takes for the value at the workbench's precision,
// before it would have to round more coarsely to fit a narrower window.
int decimal_columns(const ToolContext& workbench, double value) {
    double step = workbench.shared.precision;
    if (!(std::abs(step) > 0)) step = 1e-300;
    double v = value;
    if (std::isfinite(v)) round_to_multiple(step, v);
    const std::string text = real_to_text(v);
    const std::size_t e = text.find('e');
    const int length = static_cast<int>(text.size());
    if (e == std::string::npos) return length;
    if (!(std::abs(v) < 1) || e + 2 >= text.size() || text[e + 1] != '-')
        return length + 2;  // the room show_real_at keeps for a raised exponent
    // Written out: a sign, "0.", exponent - 1 zeros, the mantissa's digits.
    const int exponent = std::atoi(text.c_str() + e + 2);
    int digits = 0;
    for (std::size_t i = 0; i < e; ++i) digits += text[i] >= '0' && text[i] <= '9';
    return (v < 0 ? 1 : 0) + 2 + std::max(exponent - 1, 0) + digits;
}

char opposite(char sign) { return sign == '+' ? '-' : '+'; }

// ---- The coefficient entry ----

// A window block's first window record: the template's box.
WindowRecord first_window(ScreenBytes block) {
    if (block.size() < 7 || block[0] == 0) return {};
    return {block[1], block[2], block[3], block[4], block[5], block[6]};
}

// What reading a coefficient gives: its value, or nothing with the message
// of the translator's or the compiler's refusal, or of a value that cannot
// be worked out, for the editor to show.
struct CoefficientReading {
    std::optional<double> value;
    std::string_view message;
};

// The coefficient in window `win`, read together with the sign window in
// front of it.
CoefficientReading read_coefficient(ToolContext& workbench, int win) {
    WindowRecord with_sign = window_record(workbench, win);
    with_sign.left = static_cast<std::uint8_t>(with_sign.left - 1);
    const FormulaReading reading = translate_formula(workbench, with_sign);
    if (reading.status != TRANSLATED) return {std::nullopt, reading.message};
    if (const EngineStatus status = compile_formula(workbench, reading.linear_text, SCRATCH_SLOT);
        status != EngineStatus::Ok)
        return {std::nullopt, engine_status_message(status)};
    const std::optional<double> value = evaluate_formula(workbench, SCRATCH_SLOT);
    if (!value) return {std::nullopt, CANNOT_EVALUATE};
    return {value, {}};
}

// The coefficients are typed into the template in window `window`: count + 1
// of them, each behind its sign window. Confirmed on Enter, Cancelled on Esc.
EntryResult enter_coefficients(ToolContext& workbench, int window, int count, bool kept,
                               ScreenBytes coefficient_template, std::span<double> coefficients) {
    Screen& screen = workbench.screen;
    const WindowRecord place = window_record(workbench, window);
    const WindowRecord template_box = first_window(coefficient_template);
    const int box_columns = template_box.right - template_box.left + 1;
    const int left = place.left + ((place.right - place.left) - (box_columns - 1)) / 2;
    // Kept coefficients stay as typed: only the windows are laid out again.
    paste_formula(screen, coefficient_template, place.top, left,
                  kept ? PasteMode::WindowsOnly : PasteMode::WindowsAndGlyphs);
    if (!kept) {
        for (int i = 0; i <= count; ++i) {
            show_char(workbench, 2 * i + 1, '+');
            coefficients[i] = i == 0 ? 1 : 0;
            show_real(workbench, 2 * i + 2, coefficients[i]);
        }
    }

    const int last = 2 * count + 2;
    int current = 2;
    std::string_view message;
    for (;;) {
        workbench.editor.editor_cursor_row = CURSOR_NOT_PLACED;
        const int win = screen.window_count + current;
        const bool is_coefficient = current % 2 == 0;
        const KeyCode key = edit_formula(workbench, window_record(workbench, win),
                                         is_coefficient ? InputMode::Decimal : InputMode::Sign, FieldExit::DialogField,
                                         MenuWindow::None, std::exchange(message, {}));
        if (key == KEY_ESC) return EntryResult::Cancelled;
        if (key != KEY_ENTER && key != KEY_LEFT && key != KEY_RIGHT) continue;
        if (is_coefficient) {
            // A number that cannot be read or evaluated keeps the old value;
            // the user sees why and writes it again, as in every other
            // number field.
            const CoefficientReading coefficient = read_coefficient(workbench, win);
            if (!coefficient.value) {
                message = coefficient.message;
                continue;
            }
            coefficients[current / 2 - 1] = *coefficient.value;
            if (current == 2 && *coefficient.value == 0) {
                message = FIRST_COEFFICIENT_NOT_ZERO;
                continue;
            }
        }
        if (key == KEY_ENTER) return EntryResult::Confirmed;
        if (key == KEY_LEFT && current > 1) --current;
        if (key == KEY_RIGHT && current < last) ++current;
    }
}

// ---- The roots ----

// The school formula x = (P ± √D) / Q, with the halved one for an even
// middle coefficient.
struct RootFormula {
    double first_term = 0;  // P
    double denominator = 0;  // Q
    double discriminant = 0;  // D
};

RootFormula root_formula(double a, double b, double c) {
    if (std::fmod(std::trunc(std::abs(b)), 2) == 1)
        return {-b, 2 * a, b * b - 4 * a * c};
    const double half = b / 2;
    return {-half, a, half * half - a * c};
}

// Root k (1 or 2), x_k = P ± √D, is shown as x_k / Q in window `win`.
void show_root(ToolContext& workbench, int win, int k, double x, const RootFormula& formula) {
    const WindowRecord place = window_record(workbench, win);
    const char index = static_cast<char>(SMALL_DIGIT_0 + k);
    const double value = x / formula.denominator;
    std::uint16_t numerator = 0;
    std::uint16_t denominator = 0;
    char sign = '+';
    const std::uint8_t form =
        numeric::reduce_fraction(x, formula.denominator, numerator, denominator, sign);

    if (form == numeric::WHOLE_NUMBER && fits(numerator, INTEGER_ROOT_COLUMNS)) {
        paste(workbench, INTEGER_ROOT, place.top, place.left + 10);
        show_char(workbench, 1, sign);
        show_whole(workbench, 2, numerator);
        show_char(workbench, 3, index);
        return;
    }
    if (form == numeric::PROPER_FRACTION && fraction_fits(numerator, denominator)) {
        paste(workbench, FRACTION_ROOT, place.top, place.left + 5);
        show_char(workbench, 2, sign);
        show_whole(workbench, 1, numerator);
        show_whole(workbench, 5, denominator);
        show_real(workbench, 3, value);
        show_char(workbench, 4, index);
        return;
    }
    // No exact ratio (or one too long for the template): the formula itself.
    double first_term = formula.first_term;
    char radical_sign = k == 1 ? '+' : '-';
    if (std::abs(formula.denominator) == 1) {
        // Q·P ± Q·√D, which is x_k / Q without a fraction bar.
        paste(workbench, RADICAL_ROOT, place.top, place.left + 5);
        first_term = formula.denominator * formula.first_term;
        if (formula.denominator < 0) radical_sign = opposite(radical_sign);
    } else {
        paste(workbench, RADICAL_OVER_DENOMINATOR_ROOT, place.top, place.left + 5);
        show_real(workbench, 6, formula.denominator);
    }
    // A first term such as -1,25 takes the blank column in front of its
    // window rather than be rounded into a formula that no longer holds.
    WindowRecord& first_term_window = workbench.screen.window(workbench.screen.window_count + 1);
    const int first_term_columns = first_term_window.right - first_term_window.left + 1;
    if (decimal_columns(workbench, first_term) > first_term_columns)
        first_term_window.left = static_cast<std::uint8_t>(first_term_window.left - 1);
    show_real(workbench, 1, first_term);
    show_char(workbench, 2, radical_sign);
    show_real(workbench, 3, formula.discriminant);
    show_real(workbench, 4, value);
    show_char(workbench, 5, index);
}

// ---- The completed square ----

void show_leading_coefficient(ToolContext& workbench, int k, double a) {
    if (a == 1) return;
    if (a == -1) {
        show_char(workbench, k, '-');
        return;
    }
    show_real(workbench, k, a);
}

// The constant term where its template has no exact form for it: its sign
// in the sign window, its magnitude as a decimal from the template's column
// 15 on, centred in three columns like a whole number when it is as short,
// otherwise as wide as it needs within `columns`.
void show_decimal_constant(ToolContext& workbench, int row, int col, int columns, int sign_window, double value) {
    show_char(workbench, sign_window, value < 0 ? '-' : '+');
    const double magnitude = std::abs(value);
    const int width = std::clamp(decimal_columns(workbench, magnitude), TEMPLATE_NUMBER_COLUMNS, columns);
    const auto place = describe_window_block<64>(
        {box(4, 25), cell(2, CONSTANT_TERM_COLUMN, CONSTANT_TERM_COLUMN + width - 1)}, {});
    paste_formula(workbench.screen, place, row, col, PasteMode::WindowsOnly);
    clear_window(workbench, workbench.screen.window_count + 1);  // a fraction bar may stand there
    show_real(workbench, 1, magnitude);
}

void show_completed_square(ToolContext& workbench, double a, double b, double c) {
    const WindowRecord place = window_record(workbench, SQUARE_WINDOW);
    std::uint16_t shift_numerator = 0;
    std::uint16_t shift_denominator = 0;
    char shift_sign = '+';
    const std::uint8_t shift_form =
        numeric::reduce_fraction(b, 2 * a, shift_numerator, shift_denominator, shift_sign);

    const double constant_numerator = 4 * a * c - b * b;
    const double constant_denominator = 4 * a;
    std::uint16_t numerator = 0;
    std::uint16_t denominator = 0;
    char sign = '+';
    const std::uint8_t constant_form =
        numeric::reduce_fraction(constant_numerator, constant_denominator, numerator, denominator, sign);
    const double constant = constant_numerator / constant_denominator;

    if (shift_form == numeric::PROPER_FRACTION && fraction_fits(shift_numerator, shift_denominator)) {
        const int row = place.top;
        const int col = place.left;
        paste(workbench, FRACTION_SQUARE, row, col);
        show_char(workbench, 4, shift_sign);
        show_whole(workbench, 1, shift_numerator);
        show_whole(workbench, 6, shift_denominator);
        show_leading_coefficient(workbench, 3, a);
        if (constant_form != numeric::NOT_A_RATIO && fraction_fits(numerator, denominator)) {
            show_char(workbench, 5, sign);
            show_whole(workbench, 2, numerator);
            show_whole(workbench, 7, denominator);
        } else {
            show_decimal_constant(workbench, row, col, std::min(10, place.right - (col + CONSTANT_TERM_COLUMN) + 1),
                                  5, constant);
        }
        return;
    }
    if (shift_form == numeric::WHOLE_NUMBER && fits(shift_numerator, TEMPLATE_NUMBER_COLUMNS)) {
        const int row = place.top;
        const int col = place.left + 5;
        paste(workbench, INTEGER_SQUARE, row, col);
        show_char(workbench, 2, shift_sign);
        show_whole(workbench, 3, shift_numerator);
        show_leading_coefficient(workbench, 1, a);
        if (constant_form == numeric::WHOLE_NUMBER && fits(numerator, TEMPLATE_NUMBER_COLUMNS)) {
            show_char(workbench, 4, sign);
            show_whole(workbench, 5, numerator);
        } else {
            show_decimal_constant(workbench, row, col, place.right - (col + CONSTANT_TERM_COLUMN) + 1, 4,
                                  constant);
        }
    }
    // A shift that is no ratio of whole numbers: no completed square.
}

}  // namespace

void quadratic_trinomial_tool(ToolContext& workbench) {
    enter_tool(workbench, LAYOUT);

    Coefficients coefficients;
    bool kept = false;  // the coefficients typed in this visit stay in the template
    for (;;) {
        if (enter_coefficients(workbench, TRINOMIAL_WINDOW, COEFFICIENTS_AFTER_THE_FIRST, kept,
                               COEFFICIENT_TEMPLATE, coefficients.values) == EntryResult::Cancelled)
            return;
        clear_window(workbench, FIRST_ROOT_WINDOW);
        clear_window(workbench, SECOND_ROOT_WINDOW);
        clear_window(workbench, SQUARE_WINDOW);

        const double a = coefficients.a();
        const double b = coefficients.b();
        const double c = coefficients.c();
        const RootFormula formula = root_formula(a, b, c);
        if (formula.discriminant < 0) {
            show_centred(workbench, FIRST_ROOT_WINDOW, NO_REAL_ROOTS);
        } else {
            const double radical = std::sqrt(formula.discriminant);
            show_root(workbench, FIRST_ROOT_WINDOW, 1, formula.first_term + radical, formula);
            show_root(workbench, SECOND_ROOT_WINDOW, 2, formula.first_term - radical, formula);
        }
        show_completed_square(workbench, a, b, c);
        kept = true;
    }
}

constexpr ToolDefinition QUADRATIC_TRINOMIAL_TOOL = define_tool(quadratic_trinomial_tool, LAYOUT);

}  // namespace workbench
