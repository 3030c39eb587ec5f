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

Screen::Screen(Framebuffer& display) : display_(display) {
    grid_.fill(BLANK);
    text_.fill(BLANK);
}

std::uint8_t Screen::grid_cell(int row, int col) const {
    return in_grid(row, col) ? grid_[row * GRID_COLUMNS + col] : BLANK;
}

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

void Screen::restore_text_row(int row, const TextRow& cells) {
    if (row < 0 || row >= TEXT_ROWS) return;
    std::copy(cells.begin(), cells.end(), text_.begin() + row * TEXT_COLUMNS);
}

// Only the lines where the old or the new glyph has ink are painted, so the
// halves of the neighbouring rows that share this cell's lines stay intact.
std::uint8_t Screen::put_glyph(std::uint8_t code, int row, int col) {
    if (!in_grid(row, col)) return code;
    const FontTable& font = formula_font();
    const GlyphBitmap& old_glyph = font[grid_cell(row, col)];
    const GlyphBitmap& new_glyph = font[code];
    const std::uint8_t foreground = colour_word_foreground(colour_word);
    const std::uint8_t background = colour_word_background(colour_word);
    for (int line = 0; line < GLYPH_LINES; ++line) {
        if (old_glyph[line] == 0 && new_glyph[line] == 0) continue;
        display_.write_glyph_byte(col, GRID_ROW_PIXELS * row + line, new_glyph[line], foreground,
                                  background);
    }
    set_grid_cell(row, col, code);
    return code;
}

void Screen::put_glyph_coloured(std::uint8_t code, int row, int col, GridRecord record) {
    std::uint8_t foreground = 15;
    std::uint8_t background = display_.pixel(8 * col, GRID_ROW_PIXELS * row + 3);
    for (int index = window_count - 1; index >= 0; --index) {
        const WindowRecord& window = window_table[index];
        if (window.kind == GRID_WINDOW && window.top <= row && row <= window.bottom &&
            window.left <= col && col <= window.right) {
            foreground = window_foreground(window);
            background = window_background(window);
            break;
        }
    }
    colour_word = make_colour_word(colour_word_character(colour_word), foreground, background);
    put_glyph(code, row, col);
    if (record == GridRecord::Forget) set_grid_cell(row, col, BLANK);
}

void Screen::put_text_glyph(std::uint16_t colour, int col, int row) {
    if (!in_text_layer(row, col)) return;
    const std::uint8_t code = colour_word_character(colour);
    const GlyphBitmap& glyph = text_font()[code];
    for (int line = 0; line < GLYPH_LINES; ++line)
        display_.write_glyph_byte(col, GLYPH_LINES * row + line, glyph[line],
                                  colour_word_foreground(colour), colour_word_background(colour));
    text_[row * TEXT_COLUMNS + col] = code == 0 ? BLANK : code;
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
    for (int row = 0; row < TEXT_ROWS; ++row) {
        if (GLYPH_LINES * row < y1 || GLYPH_LINES * row + 13 > y2) continue;
        for (int col = 0; col < TEXT_COLUMNS; ++col)
            if (8 * col >= x1 && 8 * col + 7 <= x2) text_[row * TEXT_COLUMNS + col] = BLANK;
    }
}

}  // namespace workbench
