// How the translator's fuzzer turns bytes into a drawn formula, and what any
// reading of it must satisfy. The seed corpus test runs the same code.
//
// Input: five header bytes, then cell codes.
//   0: top row      (% 52, so some windows start below the grid)
//   1: height - 1   (% 26)
//   2: left column  (% 84)
//   3: width - 1    (% 82, so some windows run past the grid's right edge)
//   4: first row to read: below 128 it is top + (byte % 4), otherwise the
//      byte itself (199: not placed)
// The cell codes fill the window row by row, skipping its cells outside the
// grid; cells left over stay blank.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "formula/translator.h"
#include "shell/cp866.h"

namespace workbench::fuzzing {

struct DrawnFormula {
    std::array<std::uint8_t, GRID_ROWS * GRID_COLUMNS> grid{};
    WindowRecord window{};
    std::uint8_t first_row = 0;
};

inline constexpr std::size_t FUZZ_HEADER_SIZE = 5;

// Cells outside the window hold `outside`, which the reading must never see.
inline DrawnFormula decode_drawn_formula(std::span<const std::uint8_t> bytes, std::uint8_t outside) {
    DrawnFormula formula;
    formula.grid.fill(outside);
    std::array<std::uint8_t, FUZZ_HEADER_SIZE> header{};
    std::copy_n(bytes.begin(), std::min(bytes.size(), header.size()), header.begin());
    const int top = header[0] % 52;
    const int bottom = top + header[1] % 26;
    const int left = header[2] % 84;
    const int right = left + header[3] % 82;
    formula.window = {GRID_WINDOW, static_cast<std::uint8_t>(top), static_cast<std::uint8_t>(left),
                      static_cast<std::uint8_t>(bottom), static_cast<std::uint8_t>(right), 0x1F};
    formula.first_row = header[4] < 128 ? static_cast<std::uint8_t>(top + header[4] % 4) : header[4];

    std::size_t next = FUZZ_HEADER_SIZE;
    for (int row = top; row <= bottom && row < GRID_ROWS; ++row)
        for (int col = left; col <= right && col < GRID_COLUMNS; ++col) {
            const std::uint8_t code = next < bytes.size() ? bytes[next++] : BLANK;
            formula.grid[static_cast<std::size_t>(row * GRID_COLUMNS + col)] = code;
        }
    return formula;
}

inline FormulaReading read_drawn_formula(const DrawnFormula& formula) {
    return read_formula(formula.grid, formula.window, formula.first_row);
}

inline bool linear_character(char ch) {
    const auto code = static_cast<unsigned char>(ch);
    return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') ||
           std::string_view(".+-*/^&$()~").find(ch) != std::string_view::npos ||
           code == GREEK_LAMBDA || code == GREEK_SIGMA;  // gamma is read as "GAM("
}

// What is wrong with a reading of `formula`, or an empty text.
inline std::string unsound_reading(const DrawnFormula& formula, const FormulaReading& reading) {
    if (reading.linear_text.size() > LINEAR_TEXT_LIMIT) return "linear text longer than 255";
    if (reading.status == TRANSLATED) {
        if (reading.linear_text.empty()) return "empty linear text";
        for (char ch : reading.linear_text)
            if (!linear_character(ch)) return "character outside the linear alphabet";
        return {};
    }
    if (reading.status != TRANSLATION_FAILED) return "status neither 0 nor 1";
    constexpr std::array<std::string_view, 5> messages = {
        "Формула слишком длинна"_cp866, "Формула записана неверно"_cp866,
        "Много символов в столбце"_cp866, "Неверно изображен корень"_cp866,
        "Несоответствие скобок"_cp866};
    if (std::find(messages.begin(), messages.end(), reading.message) == messages.end())
        return "unknown message";
    const WindowRecord& w = formula.window;
    const int top = std::max<int>(w.top, formula.first_row);
    const int bottom = std::min<int>(w.bottom, GRID_ROWS - 1);
    const int right = std::min<int>(w.right, GRID_COLUMNS - 1);
    if (reading.cursor_row != 199 && (reading.cursor_row < top || reading.cursor_row > bottom))
        return "cursor row outside the formula";
    if (reading.cursor_col < w.left || reading.cursor_col > right) return "cursor column outside the window";
    return {};
}

}  // namespace workbench::fuzzing
