// Formulas in tests as small pictures of a window's cells: one character
// per cell, one line per window row, read with the grid dump's characters:
//   ⁰..⁹ small digits       √ root tick       ╵ root stroke bottom
//   ╎ root stroke middle    ┌ root corner      _ bar
//   ⎛ ⎜ ⎝  ⎞ ⎟ ⎠ tall parentheses (top, middle, bottom)
//   | modulus bar   ∞ infinity   π pi   × times cross
// A failing comparison then shows the expected and the actual drawing.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "shell/screen.h"

namespace workbench::testing {

// The formula-font code a picture character stands for; throws for a
// character no code shows.
std::uint8_t picture_code(char32_t character);

// Draws the picture into the window from its top-left cell with put_glyph,
// in the window's colours, so that it is both shown and recorded. Every
// character is drawn, blanks included; cells beyond a line stay as they were.
void draw_picture(Screen& screen, const WindowRecord& window, std::string_view picture);

// The window's cells, one line per row (each ended by a newline), trailing
// blanks trimmed.
std::string window_picture(const Screen& screen, const WindowRecord& window);

// Lines in the form window_picture gives them, for the expected side.
std::string picture(std::initializer_list<std::string_view> lines);

}  // namespace workbench::testing
