/*
 * Draws glyphs, fills and scrolls on the framebuffer and keeps two records of what was drawn: the
 * overlapping character grid and the 25-row text layer. Drawing a grid glyph relies on the grid
 * record to know which old ink to paint over, so the record has to follow the pixels. Fills and
 * scrolls update the text layer only and leave the grid record alone. Grid glyphs take their
 * colours from the shared colour_word, which put_glyph_coloured sets from the window table before
 * it calls put_glyph.
 */
#include "shell/screen.h"

#include <algorithm>

#include "shell/fonts.h"

namespace workbench {

static bool in_grid(int row, int col) {
    return row >= 0 && row < GRID_ROWS && col >= 0 && col < GRID_COLUMNS;
}

static bool in_text_layer(int row, int col) {
    return row >= 0 && row < TEXT_ROWS && col >= 0 && col < TEXT_COLUMNS;
}

// For each glyph of a font, bit i set when its line i has ink.
using InkLines = std::array<std::uint16_t, 256>;

static InkLines ink_lines_of(const FontTable& font) {
    InkLines ink{};
    for (std::size_t code = 0; code < font.size(); ++code)
        for (int line = 0; line < GLYPH_LINES; ++line)
            if (font[code][static_cast<std::size_t>(line)] != 0)
                ink[code] = static_cast<std::uint16_t>(ink[code] | 1u << line);
    return ink;
}

// The table is built on the first call and reused, so it matches the formula font as it was then.
static const InkLines& formula_ink_lines() {
    static const InkLines ink = ink_lines_of(formula_font());
    return ink;
}

constexpr std::uint32_t ALL_GLYPH_LINES = (1u << GLYPH_LINES) - 1;

// Only a reference to the display is held, so the display must outlive the screen. Both layers
// start as spaces, not zeros, because BLANK is what the readers return for an empty cell.
Screen::Screen(Framebuffer& display) : display_(display) {
    grid_.fill(BLANK);
    text_.fill(BLANK);
}

std::uint8_t Screen::grid_cell(int row, int col) const {
    return in_grid(row, col) ? grid_[row * GRID_COLUMNS + col] : BLANK;
}

// A write outside the grid is dropped silently.
void Screen::set_grid_cell(int row, int col, std::uint8_t code) {
    if (in_grid(row, col)) grid_[row * GRID_COLUMNS + col] = code;
}

void Screen::clear_grid() { grid_.fill(BLANK); }

std::uint8_t Screen::text_cell(int row, int col) const {
    return in_text_layer(row, col) ? text_[row * TEXT_COLUMNS + col] : BLANK;
}

TextRow Screen::text_row(int row) const {
    TextRow cells;
    for (int col = 0; col < TEXT_COLUMNS; ++col) cells[col] = text_cell(row, col);
    return cells;
}

// Puts back the record alone; no pixels are drawn here.
void Screen::restore_text_row(int row, const TextRow& cells) {
    if (row < 0 || row >= TEXT_ROWS) return;
    std::copy(cells.begin(), cells.end(), text_.begin() + row * TEXT_COLUMNS);
}

// Only the lines where the old or the new glyph has ink are painted, so the
// halves of the neighbouring rows that share this cell's lines stay intact.
std::uint8_t Screen::put_glyph(std::uint8_t code, int row, int col) {
    if (!in_grid(row, col)) return code;
    const InkLines& ink = formula_ink_lines();
    std::uint8_t& cell = grid_[row * GRID_COLUMNS + col];
    display_.write_glyph_lines(col, GRID_ROW_PIXELS * row, formula_font()[code].data(), GLYPH_LINES,
                               ink[cell] | ink[code], colour_word_foreground(colour_word),
                               colour_word_background(colour_word));
    cell = code;
    return code;
}

void Screen::put_glyph_coloured(std::uint8_t code, int row, int col, GridRecord record) {
    // Outside every grid window the glyph is colour 15 on whatever colour the screen shows at the
    // cell's left edge; for row 10, column 5 that is pixel (40, 73).
    std::uint8_t foreground = 15;
    std::uint8_t background = display_.pixel(8 * col, GRID_ROW_PIXELS * row + 3);
    // Searched from the last window down, so where windows overlap the later entry gives the
    // colours. Text windows are passed over.
    for (int index = window_count - 1; index >= 0; --index) {
        const WindowRecord& window = window_table[index];
        if (window.kind == GRID_WINDOW && window.top <= row && row <= window.bottom &&
            window.left <= col && col <= window.right) {
            foreground = window_foreground(window);
            background = window_background(window);
            break;
        }
    }
    // The character bits are kept, but the new colours stay in colour_word after the call and
    // affect later put_glyph calls.
    colour_word = make_colour_word(colour_word_character(colour_word), foreground, background);
    put_glyph(code, row, col);
    // The cell ends blank whatever it held before, though the glyph stays visible.
    if (record == GridRecord::Forget) set_grid_cell(row, col, BLANK);
}

void Screen::put_text_glyph(std::uint16_t colour, int col, int row) {
    if (!in_text_layer(row, col)) return;
    const std::uint8_t code = colour_word_character(colour);
    // Text rows do not overlap, so all 14 lines are painted and nothing of the old glyph needs to
    // be known.
    display_.write_glyph_lines(col, GLYPH_LINES * row, text_font()[code].data(), GLYPH_LINES,
                               ALL_GLYPH_LINES, colour_word_foreground(colour),
                               colour_word_background(colour));
    text_[row * TEXT_COLUMNS + col] = code == 0 ? BLANK : code;
}

void Screen::blank_text_cells(int top, int left, int bottom, int right, std::uint8_t background) {
    top = std::max(top, 0);
    left = std::max(left, 0);
    bottom = std::min(bottom, TEXT_ROWS - 1);
    right = std::min(right, TEXT_COLUMNS - 1);
    if (top > bottom || left > right) return;
    // Cells become inclusive pixel bounds: rows 2 to 3 and columns 10 to 19 give x 80 to 159 and y
    // 28 to 55.
    display_.fill_screen_rectangle(8 * left, GLYPH_LINES * top, 8 * right + 7,
                                   GLYPH_LINES * bottom + GLYPH_LINES - 1, background);
    for (int row = top; row <= bottom; ++row)
        std::fill_n(text_.begin() + row * TEXT_COLUMNS + left, right - left + 1, BLANK);
}

void Screen::watch_text_cells(int area, int top, int left, int bottom, int right) {
    display_.watch_area(area, 8 * left, GLYPH_LINES * top, 8 * right + 7,
                        GLYPH_LINES * bottom + GLYPH_LINES - 1);
}

void Screen::fill_window(const WindowRecord& window) {
    const std::uint8_t previous = display_.colour();
    display_.set_colour(window_background(window));
    int x1 = 8 * window.left, x2 = 8 * window.right + 7, y1, y2;
    if (window.kind == TEXT_WINDOW) {
        y1 = GLYPH_LINES * window.top;
        y2 = GLYPH_LINES * window.bottom + 13;
    } else {
        y1 = GRID_ROW_PIXELS * window.top;
        y2 = GRID_ROW_PIXELS * window.bottom + 14;
    }
    display_.fill_rectangle(x1, y1, x2, y2);
    // The text cells are counted from the screen's corner, so the drawing origin is added before
    // looking for covered cells.
    forget_text_under(x1 + display_.origin_x(), y1 + display_.origin_y(),
                      x2 + display_.origin_x(), y2 + display_.origin_y());
    display_.set_colour(previous);
}

void Screen::scroll_text_rows(int top, int left, int bottom, int right, int direction,
                              std::uint8_t fill_colour) {
    display_.scroll_text_rows(top, left, bottom, right, direction, fill_colour);
    top = std::max(top, 0);
    left = std::max(left, 0);
    bottom = std::min(bottom, TEXT_ROWS - 1);
    right = std::min(right, TEXT_COLUMNS - 1);
    if (top > bottom || left > right) return;
    auto row_cells = [&](int row) { return text_.begin() + row * TEXT_COLUMNS; };
    // Rows are copied in the direction that reads each one before it is overwritten. Moving rows 3
    // to 6 up copies 4 to 3, 5 to 4 and 6 to 5, then blanks 6; moving down starts from the bottom.
    // A single row is just blanked.
    if (direction > 0) {
        for (int row = top; row < bottom; ++row)
            std::copy(row_cells(row + 1) + left, row_cells(row + 1) + right + 1, row_cells(row) + left);
        std::fill(row_cells(bottom) + left, row_cells(bottom) + right + 1, BLANK);
    } else {
        for (int row = bottom; row > top; --row)
            std::copy(row_cells(row - 1) + left, row_cells(row - 1) + right + 1, row_cells(row) + left);
        std::fill(row_cells(top) + left, row_cells(top) + right + 1, BLANK);
    }
}

void Screen::clear_display(std::uint8_t colour) {
    display_.clear(colour);
    text_.fill(BLANK);
}

void Screen::forget_text_under(int x1, int y1, int x2, int y2) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    // The cells wholly inside: rows from the first whose top line is at or
    // below y1 to the last whose bottom line is at or above y2; columns alike.
    const auto first_at_or_after = [](int pixel, int size) {
        // Rounds up to the first whole cell: with 14-line rows, pixel 14 gives row 1 and pixel 15
        // gives row 2.
        return pixel <= 0 ? 0 : (pixel + size - 1) / size;
    };
    const auto last_ending_by = [](int pixel, int size) {
        // Rounds down to the last whole cell: pixel 41 gives row 2, pixel 40 only row 1. Below the
        // first cell's end it gives -1, which leaves the loops nothing to do.
        return pixel + 1 < size ? -1 : (pixel + 1) / size - 1;
    };
    const int top = first_at_or_after(y1, GLYPH_LINES);
    const int bottom = std::min(last_ending_by(y2, GLYPH_LINES), TEXT_ROWS - 1);
    const int left = first_at_or_after(x1, 8);
    const int right = std::min(last_ending_by(x2, 8), TEXT_COLUMNS - 1);
    for (int row = top; row <= bottom; ++row)
        for (int col = left; col <= right; ++col) text_[row * TEXT_COLUMNS + col] = BLANK;
}

}  // namespace workbench
