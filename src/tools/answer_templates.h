// Answer templates that more than one tool pastes: window blocks with the
// glyphs of an answer a pupil would write and windows for its numbers.
#pragma once

#include <cstdint>

#include "shell/screen_description.h"

namespace workbench::answer_templates {

inline constexpr std::uint8_t GRID_COLOUR = 0x1F;

// The first window of a template is its box, which paste_formula puts at
// the given place; the others are addressed from window_count.
constexpr WindowRecord cell(int row, int left, int right) {
    return grid_window(row, row, left, right, GRID_COLOUR);
}
constexpr WindowRecord box(int rows, int columns) {
    return grid_window(0, rows - 1, 0, columns - 1, GRID_COLOUR);
}

// x = ±n: a root of the quadratic trinomial that is a whole number, and a
// point of the zeros tool written as a decimal.
inline constexpr auto INTEGER_ROOT = describe_window_block(
    {
        box(4, 37),
        cell(2, 4, 4),   // 1: sign
        cell(2, 5, 10),  // 2: the whole number
        cell(3, 1, 1),   // 3: index of the root
    },
    {
        RowText(2, 0, "x ="),
    });
inline constexpr int INTEGER_ROOT_NUMBER = 2;
inline constexpr int INTEGER_ROOT_INDEX = 3;

}  // namespace workbench::answer_templates
