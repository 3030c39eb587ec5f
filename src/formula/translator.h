// The formula translator: reads a formula drawn in school notation in a grid
// window back into the linear text that the compiler parses. It finds the
// base line, exponents half a line up, indices half a line down, fractions,
// roots, tall parentheses, modulus bars and function names, and writes the
// multiplication signs that school notation leaves out. It never changes the
// grid.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "shell/glyph_codes.h"
#include "shell/screen.h"

namespace workbench {

class EngineContext;

inline constexpr int TRANSLATED = 0;
inline constexpr int TRANSLATION_FAILED = 1;

// The linear text holds at most this many characters (one length byte).
inline constexpr std::size_t LINEAR_TEXT_LIMIT = 255;
// Reading boxes nest at most this deep: the whole formula and 18 inside it.
inline constexpr int READING_LEVELS = 19;
// A power after a function's argument, a log base: at most 15 characters.
inline constexpr std::size_t SUFFIX_LIMIT = 15;

// Characters of the linear text beyond ASCII: the three Greek letters of the
// formula font, passed through from the grid.
inline constexpr char LINEAR_GAMMA = static_cast<char>(GREEK_GAMMA);  // only as "GAM("
inline constexpr char LINEAR_LAMBDA = static_cast<char>(GREEK_LAMBDA);
inline constexpr char LINEAR_SIGMA = static_cast<char>(GREEK_SIGMA);

using GridCells = std::span<const std::uint8_t, GRID_ROWS * GRID_COLUMNS>;

struct FormulaReading {
    int status = TRANSLATED;
    // Complete when status is TRANSLATED; what was written so far otherwise.
    std::string linear_text;
    // On TRANSLATION_FAILED: the message and the cell where reading stopped
    // (row CURSOR_NOT_PLACED when that cell lies outside the formula's rows).
    std::string_view message;
    std::uint8_t cursor_row = 0;
    std::uint8_t cursor_col = 0;
};

// Reads the formula in `window` of `grid` from row `first_row` down. The
// window is clamped to the grid; nothing outside it is read.
FormulaReading read_formula(GridCells grid, const WindowRecord& window, std::uint8_t first_row);

// Reads the window from editor_cursor_row down. On TRANSLATION_FAILED the
// editor's cursor is put on the cell where reading stopped, so that the
// user edits again from there; the reading's message is for the caller to
// show.
FormulaReading translate_formula(EngineContext& workbench, const WindowRecord& window);

}  // namespace workbench
