// The frames, windows and captions that the tool screens share, as
// fragments their descriptions concatenate (the border, the key help, the
// message line, the two kinds of parameter area), and the two screens that
// several tools differ on only in a few windows of their own.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "formula/input_driver_state.h"
#include "shell/cp866.h"
#include "shell/screen_description.h"
#include "tools/tool_layout.h"

namespace workbench::tool_screen {

// The outer border, and black inside it.
inline constexpr std::array BORDER{
    outline_frame(7, 0, 0, 639, 349),
    filled_frame(0, 1, 1, 638, 348),
};

// The wide box behind a title in text row 1, columns 7..35.
inline constexpr std::array TITLE_BOX{
    outline_frame(7, 51, 10, 292, 29),
    filled_frame(1, 52, 11, 291, 28),
};
inline constexpr WindowRecord TITLE_WINDOW = text_window(1, 1, 7, 35, 0x1B);

// The editor's key help on the right: its title box and the list.
inline constexpr std::array KEY_HELP_FRAMES{
    outline_frame(7, 418, 13, 565, 28),
    filled_frame(1, 419, 14, 564, 27),
    outline_frame(11, 380, 39, 633, 323),
    filled_frame(1, 381, 40, 632, 322),
};
inline constexpr WindowRecord KEY_HELP_TITLE_WINDOW = text_window(1, 1, 53, 69, 0x1A);
inline constexpr RowText KEY_HELP_TITLE{1, 53, "НАЗНАЧЕНИЕ КЛАВИШ"_cp866};
// The key names, then their actions: show_editor_keys fills the pair.
inline constexpr std::array KEY_HELP_WINDOWS{
    text_window(3, 22, 48, 55, 0x1A),
    text_window(3, 22, 56, 78, 0x17),
};

// The message line along the bottom of the left half.
inline constexpr std::array MESSAGE_LINE_FRAMES{
    outline_frame(7, 5, 320, 346, 339),
    filled_frame(1, 6, 321, 345, 338),
};
inline constexpr WindowRecord MESSAGE_LINE_WINDOW = text_window(23, 23, 1, 42, 0x1D);

// The formula-number sign over an F1/F2 menu column.
inline constexpr std::string_view NUMERO_SIGN = "\x4E\x25";  // formula-font glyphs

// One formula in a box under the title, with its F1/F2 formula-number
// column, and the answer line under the parameters.
inline constexpr std::array FORMULA_BOX{
    outline_frame(7, 6, 33, 345, 156),    // twice outlined
    outline_frame(7, 7, 34, 344, 155),
    outline_frame(7, 357, 38, 370, 155),  // the formula-number column
    filled_frame(1, 358, 40, 369, 154),
};
inline constexpr WindowRecord FORMULA_NUMBER_COLUMN = text_window(3, 10, 45, 45, 0x1E);
inline constexpr std::array ANSWER_BOX{
    outline_frame(7, 111, 286, 280, 309),
    outline_frame(7, 59, 292, 111, 309),
    filled_frame(1, 60, 293, 110, 308),   // behind "Ответ:"
};
inline constexpr WindowRecord ANSWER_CAPTION_WINDOW = text_window(21, 21, 8, 13, 0x1E);
inline constexpr RowText ANSWER_CAPTION{21, 8, "Ответ:"_cp866};
inline constexpr WindowRecord ANSWER_LINE = grid_window(41, 42, 14, 34, 0x1F);

// Two formulas one above the other, each in its box with its caption and
// F1/F2 column (the sides of an identity, a function and its derivative),
// and the verdict's box under them. The upper caption's box and the upper
// formula-number column's serve the zeros tool's screen too.
inline constexpr std::array UPPER_CAPTION_BOX{
    outline_frame(7, 130, 11, 229, 29),
    filled_frame(1, 131, 12, 228, 28),   // behind the upper caption
};
inline constexpr FrameRecord UPPER_FORMULA_OUTLINE = outline_frame(7, 14, 34, 344, 120);
inline constexpr std::array UPPER_NUMBER_COLUMN_BOX{
    outline_frame(7, 355, 37, 371, 116),
    filled_frame(1, 356, 38, 370, 115),  // the upper formula-number column
};
inline constexpr std::array LOWER_FORMULA_FRAMES{
    outline_frame(7, 122, 124, 227, 141),
    filled_frame(1, 123, 125, 226, 140),  // behind the lower caption
    outline_frame(7, 13, 145, 346, 233),
    filled_frame(1, 14, 146, 345, 232),   // the lower formula
    outline_frame(7, 355, 150, 371, 226),
    filled_frame(1, 356, 151, 370, 225),  // its formula-number column
    outline_frame(7, 26, 249, 284, 268),  // the verdict; its fill is the tool's
};
inline constexpr WindowRecord UPPER_CAPTION_WINDOW = text_window(1, 1, 17, 27, 0x1B);
inline constexpr WindowRecord UPPER_NUMBER_COLUMN = text_window(3, 7, 45, 45, 0x1E);
inline constexpr WindowRecord LOWER_CAPTION_WINDOW = text_window(9, 9, 16, 27, 0x1B);
inline constexpr WindowRecord LOWER_NUMBER_COLUMN = text_window(11, 15, 45, 45, 0x1E);
inline constexpr WindowRecord LOWER_FORMULA = grid_window(21, 31, 2, 42, 0x1F);
inline constexpr RowText VERDICT_CAPTION{18, 4, "Ответ:"_cp866};
inline constexpr std::array TWO_NUMBER_SIGNS{
    RowText(3, 45, NUMERO_SIGN),  // over the two formula-number columns
    RowText(19, 45, NUMERO_SIGN),
};

// Four parameters in two rows of two under "ЗНАЧЕНИЯ ПАРАМЕТРОВ": the value
// windows first, each name two windows further on.
inline constexpr std::array PARAMETER_GRID_FRAMES{
    outline_frame(7, 90, 165, 253, 183),
    filled_frame(1, 91, 166, 252, 182),  // behind "ЗНАЧЕНИЯ ПАРАМЕТРОВ"
    outline_frame(7, 11, 188, 160, 232),
    outline_frame(7, 172, 188, 328, 232),
    outline_frame(7, 11, 237, 160, 281),
    outline_frame(7, 172, 237, 328, 281),
};
inline constexpr WindowRecord PARAMETER_GRID_CAPTION_WINDOW = text_window(12, 12, 12, 30, 0x1B);
inline constexpr RowText PARAMETER_GRID_CAPTION{12, 12, "ЗНАЧЕНИЯ ПАРАМЕТРОВ"_cp866};
inline constexpr std::array PARAMETER_GRID_WINDOWS{
    grid_window(27, 31, 5, 19, 0x1F),   // value of parameter 1
    grid_window(27, 31, 25, 40, 0x1F),  // value of parameter 2
    grid_window(29, 30, 2, 3, 0x0F),    // name of parameter 1
    grid_window(29, 30, 22, 23, 0x0F),  // name of parameter 2
    grid_window(34, 38, 5, 19, 0x1F),   // value of parameter 3
    grid_window(34, 38, 25, 40, 0x1F),  // value of parameter 4
    grid_window(36, 37, 2, 3, 0x0F),    // name of parameter 3
    grid_window(36, 37, 22, 23, 0x0F),  // name of parameter 4
};
// The fields for a grid whose first value window is `first`.
constexpr ParameterFields parameter_grid_fields(int first) {
    const auto w = [first](int offset) { return static_cast<std::uint8_t>(first + offset); };
    return {4, 2, {w(0), w(1), w(4), w(5)}};
}

// Four parameters side by side in one row: the value windows, then the names.
inline constexpr std::array PARAMETER_ROW_FRAMES{
    outline_frame(7, 15, 279, 88, 309),
    outline_frame(7, 95, 279, 168, 309),
    outline_frame(7, 175, 279, 248, 309),
    outline_frame(7, 255, 279, 328, 309),
};
inline constexpr std::array PARAMETER_ROW_WINDOWS{
    grid_window(40, 42, 5, 10, 0x1F),   // values of parameters 1..4
    grid_window(40, 42, 15, 20, 0x1F),
    grid_window(40, 42, 25, 30, 0x1F),
    grid_window(40, 42, 35, 40, 0x1F),
    grid_window(41, 42, 2, 3, 0x0F),    // their names
    grid_window(41, 42, 12, 13, 0x0F),
    grid_window(41, 42, 22, 23, 0x0F),
    grid_window(41, 42, 32, 33, 0x0F),
};
constexpr ParameterFields parameter_row_fields(int first) {
    const auto w = [first](int offset) { return static_cast<std::uint8_t>(first + offset); };
    return {4, 4, {w(0), w(1), w(2), w(3)}};
}

// ---- One formula, its parameters and its answer (expression value, limit) ----
// The tool gives its title, where its formula stands, and windows and grid
// rows of its own; its windows are numbered from 7 on, and the shared ones
// after them.
struct FormulaScreenNumbers {
    static constexpr int NUMBER_COLUMN = 2;  // the F1/F2 formula numbers
    static constexpr int KEY_HELP = 3;
    static constexpr int FORMULA = 5;
    static constexpr int FIRST_OWN = 7;
    int message = 0;
    int first_parameter = 0;
    int answer = 0;
};

constexpr FormulaScreenNumbers formula_screen_numbers(std::span<const WindowRun> own_windows) {
    const int caption = FormulaScreenNumbers::FIRST_OWN +
                        static_cast<int>(detail::record_count(own_windows));  // "Ответ:"
    return {caption + 1, caption + 2, caption + 10};
}

constexpr auto formula_screen(const RowText& title, const WindowRecord& formula,
                              std::span<const WindowRun> own_windows,
                              std::span<const RowRun> own_grid_rows) {
    using N = FormulaScreenNumbers;
    const FormulaScreenNumbers n = formula_screen_numbers(own_windows);
    const RunList<FrameRun> frames{BORDER, TITLE_BOX, KEY_HELP_FRAMES, FORMULA_BOX,
                                   PARAMETER_GRID_FRAMES, ANSWER_BOX, MESSAGE_LINE_FRAMES};
    RunList<WindowRun> windows{
        TITLE_WINDOW,
        KEY_HELP_TITLE_WINDOW,
        numbered(N::NUMBER_COLUMN, FORMULA_NUMBER_COLUMN),
        numbered(N::KEY_HELP, KEY_HELP_WINDOWS),
        numbered(N::FORMULA, formula),
        PARAMETER_GRID_CAPTION_WINDOW,
    };
    windows.add(own_windows).add({
        ANSWER_CAPTION_WINDOW,
        numbered(n.message, MESSAGE_LINE_WINDOW),
        numbered(n.first_parameter, PARAMETER_GRID_WINDOWS),
        numbered(n.answer, ANSWER_LINE),
    });
    const RunList<RowRun> text_rows{title, KEY_HELP_TITLE, PARAMETER_GRID_CAPTION, ANSWER_CAPTION};
    RunList<RowRun> grid_rows{RowText(3, 45, NUMERO_SIGN)};  // over the formula numbers
    grid_rows.add(own_grid_rows);
    return describe_screen_from(1, frames, windows, text_rows, grid_rows);
}

constexpr std::array<WindowName, 10> formula_screen_names(const FormulaScreenNumbers& n) {
    using N = FormulaScreenNumbers;
    return {{{0, 1, "title"}, {N::NUMBER_COLUMN, 1, "formula numbers"}, {N::KEY_HELP, 2, "key help"},
             {N::FORMULA, 1, "formula"}, {n.message, 1, "message"},
             {n.first_parameter, 2, "parameter", 0}, {n.first_parameter + 4, 2, "parameter", 2},
             {n.first_parameter + 2, 2, "parameter name", 0}, {n.first_parameter + 6, 2, "parameter name", 2},
             {n.answer, 1, "answer"}}};
}

constexpr ToolLayout formula_screen_layout(ScreenBytes screen, WindowClearList clear_list,
                                           const FormulaScreenNumbers& n) {
    return {screen, clear_list, static_cast<std::uint8_t>(n.message), FormulaScreenNumbers::KEY_HELP,
            parameter_grid_fields(n.first_parameter)};
}

// ---- Two formulas compared (identity check, derivative check) ----
// The tool gives both captions, where the upper formula stands, the colours
// of its verdict, and windows and grid rows of its own, numbered from 7 on.
struct TwoFormulaScreenNumbers {
    static constexpr int UPPER_NUMBER_COLUMN = 2;
    static constexpr int KEY_HELP = 3;
    static constexpr int UPPER_FORMULA = 5;
    static constexpr int FIRST_OWN = 7;
    int lower_number_column = 0;
    int verdict = 0;
    int lower_formula = 0;
    int message = 0;
    int first_parameter = 0;
};

constexpr TwoFormulaScreenNumbers two_formula_screen_numbers(std::span<const WindowRun> own_windows) {
    const int column = TwoFormulaScreenNumbers::FIRST_OWN +
                       static_cast<int>(detail::record_count(own_windows));
    return {column, column + 2, column + 3, column + 4, column + 5};
}

struct VerdictColours {
    std::uint8_t fill = 1;           // behind the verdict's line
    std::uint8_t caption = 0x1A;     // "Ответ:"
    std::uint8_t verdict = 0x1E;
};

constexpr auto two_formula_screen(const RowText& upper_caption, const RowText& lower_caption,
                                  const WindowRecord& upper_formula, VerdictColours colours,
                                  std::span<const WindowRun> own_windows,
                                  std::span<const RowRun> own_grid_rows) {
    using N = TwoFormulaScreenNumbers;
    const TwoFormulaScreenNumbers n = two_formula_screen_numbers(own_windows);
    const RunList<FrameRun> frames{BORDER, KEY_HELP_FRAMES, UPPER_CAPTION_BOX, UPPER_FORMULA_OUTLINE,
                                   UPPER_NUMBER_COLUMN_BOX, LOWER_FORMULA_FRAMES,
                                   filled_frame(colours.fill, 27, 250, 283, 267),  // the verdict
                                   PARAMETER_ROW_FRAMES, MESSAGE_LINE_FRAMES};
    RunList<WindowRun> windows{
        UPPER_CAPTION_WINDOW,
        KEY_HELP_TITLE_WINDOW,
        numbered(N::UPPER_NUMBER_COLUMN, UPPER_NUMBER_COLUMN),
        numbered(N::KEY_HELP, KEY_HELP_WINDOWS),
        numbered(N::UPPER_FORMULA, upper_formula),
        LOWER_CAPTION_WINDOW,
    };
    windows.add(own_windows).add({
        numbered(n.lower_number_column, LOWER_NUMBER_COLUMN),
        text_window(18, 18, 4, 9, colours.caption),
        numbered(n.verdict, text_window(18, 18, 10, 34, colours.verdict)),
        numbered(n.lower_formula, LOWER_FORMULA),
        numbered(n.message, MESSAGE_LINE_WINDOW),
        numbered(n.first_parameter, PARAMETER_ROW_WINDOWS),
    });
    const RunList<RowRun> text_rows{upper_caption, KEY_HELP_TITLE, lower_caption, VERDICT_CAPTION};
    RunList<RowRun> grid_rows{TWO_NUMBER_SIGNS};
    grid_rows.add(own_grid_rows);
    return describe_screen_from(1, frames, windows, text_rows, grid_rows);
}

constexpr std::array<WindowName, 10> two_formula_screen_names(const TwoFormulaScreenNumbers& n) {
    using N = TwoFormulaScreenNumbers;
    return {{{0, 1, "upper caption"}, {N::UPPER_NUMBER_COLUMN, 1, "upper formula numbers"},
             {N::KEY_HELP, 2, "key help"}, {N::UPPER_FORMULA, 1, "upper formula"},
             {n.lower_number_column, 1, "lower formula numbers"}, {n.verdict, 1, "verdict"},
             {n.lower_formula, 1, "lower formula"}, {n.message, 1, "message"},
             {n.first_parameter, 4, "parameter"}, {n.first_parameter + 4, 4, "parameter name"}}};
}

constexpr ToolLayout two_formula_screen_layout(ScreenBytes screen, WindowClearList clear_list,
                                               const TwoFormulaScreenNumbers& n) {
    return {screen, clear_list, static_cast<std::uint8_t>(n.message),
            TwoFormulaScreenNumbers::KEY_HELP, parameter_row_fields(n.first_parameter)};
}

}  // namespace workbench::tool_screen
