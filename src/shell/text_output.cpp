/*
 * Draws text, integers and reals into a Screen's numbered windows, keeping the text cursor and the
 * last converted number in TextOutputState. Strings and integers end up in print_text, which picks
 * the colours and passes each code to draw_in_window; show_real_at places its own glyphs. Grid
 * windows record their codes, so redraw_window can paint them again, while text windows are only
 * filled. The screen's colour_word is shared state that these calls leave changed. Each
 * open_message_bar needs a close_message_bar to bring back what lay under the bar.
 */
#include "shell/text_output.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "shell/glyph_codes.h"
#include "shell/number_text.h"
#include "shell/shell_context.h"

namespace workbench {

namespace {

constexpr std::uint8_t MESSAGE_BAR_COLOUR = 0x4F;  // white on red
constexpr int MESSAGE_BAR_LAST_LINE = 13;           // saved; line 13 is not filled

// Any 8-bit number names a window of the table.
WindowRecord& window_record(ShellContext& workbench, int win) {
    return workbench.screen.window(win);
}

bool is_grid_window(const WindowRecord& window) { return window.kind != TEXT_WINDOW; }

int layer_rows(const WindowRecord& window) { return is_grid_window(window) ? GRID_ROWS : TEXT_ROWS; }

// Bits 8-15 of colour_word from the window; the character bits stay.
void load_window_colours(Screen& screen, const WindowRecord& window) {
    screen.colour_word = make_colour_word(colour_word_character(screen.colour_word),
                                          window_foreground(window), window_background(window));
}

// Draws one character of a window: grid windows record it, text windows
// only show it.
void draw_in_window(Screen& screen, const WindowRecord& window, std::uint8_t code, int row,
                    int col) {
    if (is_grid_window(window)) {
        screen.put_glyph(code, row, col);
    } else {
        // The text layer takes colours and character in one word: 0x4F20 with code 0x41 becomes
        // 0x4F41. Note that put_text_glyph takes the column before the row, unlike put_glyph.
        screen.colour_word = static_cast<std::uint16_t>((screen.colour_word & 0xFF00) | code);
        screen.put_text_glyph(screen.colour_word, col, row);
    }
}

}  // namespace

// Edges are inclusive, so top 2 and bottom 4 give 3 rows. It also moves the shared text cursor to
// the window's top left corner, and the returned reference follows later changes to that cursor.
const TextCursor& window_size(ShellContext& workbench, int win, int& rows, int& columns) {
    const WindowRecord& window = window_record(workbench, win);
    rows = window.bottom - window.top + 1;
    columns = window.right - window.left + 1;
    workbench.text_output.text_cursor = {window.top, window.left};
    return workbench.text_output.text_cursor;
}

void clear_window_rows(ShellContext& workbench, int win, int row) {
    Screen& screen = workbench.screen;
    const WindowRecord& window = window_record(workbench, win);
    // Blanks must erase to the window's own background; the foreground is kept from the last
    // drawing.
    screen.colour_word = make_colour_word(BLANK, colour_word_foreground(screen.colour_word),
                                          window_background(window));
    // The row is relative to the window: top 5 and row 2 clear screen row 7. ALL_ROWS replaces
    // both ends below.
    int first = window.top + row, last = first;
    if (row == ALL_ROWS) {
        first = window.top;
        last = window.bottom;
    }
    // The loops stay within the layer; the accessors would clip anyway.
    first = std::max(first, 0);
    last = std::min(last, layer_rows(window) - 1);
    if (!is_grid_window(window)) {
        // A blank text cell is all background: the rows are one rectangle.
        screen.blank_text_cells(first, window.left, last, window.right, window_background(window));
        return;
    }
    // Grid rows overlap: a blank erases only the lines its cell's glyph inked.
    const int right = std::min<int>(window.right, GRID_COLUMNS - 1);
    for (int r = first; r <= last; ++r)
        for (int c = window.left; c <= right; ++c)
            if (screen.grid_cell(r, c) != BLANK) screen.put_glyph(BLANK, r, c);
}

// Text wraps from the right edge to the left edge of the next row and stops once the bottom row is
// full. The returned cursor is in screen coordinates, not relative to the window.
const TextCursor& print_text(ShellContext& workbench, int win, std::string_view text, int length,
                             int row, int col, Highlight highlight, int from) {
    Screen& screen = workbench.screen;
    const WindowRecord window = window_record(workbench, win);
    int rows = 0, columns = 0;
    window_size(workbench, win, rows, columns);
    // clear_window_rows adds window.top itself, so it needs the row as the caller gave it.
    const int relative_row = row;
    row = window.top + row;

    // Without a NUL, find gives npos, the largest size, and min falls back to the text's size.
    const int available = static_cast<int>(std::min(text.find('\0'), text.size()));
    if (length <= 0) length = available;
    length = std::min(length, static_cast<int>(text.size()));

    if (col == CENTRE) {
        // Centred text is cut to one row, so it cannot wrap. With 10 columns and 4 characters it
        // starts at column 3.
        length = std::clamp(length, 0, std::max(columns, 0));
        clear_window_rows(workbench, win, relative_row);
        col = (columns - length) / 2;
    }
    col = window.left + col;

    const bool dark_background = window_background(window) == 0 ||
                                  window_background(window) == 1 ||
                                  window_background(window) == 8;
    for (int i = 0; i < length; ++i) {
        const auto code = static_cast<std::uint8_t>(text[static_cast<std::size_t>(i)]);
        // The index counts characters of the text, not columns, so highlighting carries on across
        // a wrap. With from = 3, characters 0 to 2 keep the window's colours.
        if (highlight == Highlight::On && i >= from) {
            const std::uint8_t character = colour_word_character(screen.colour_word);
            screen.colour_word = dark_background ? make_colour_word(character, 12, 15)
                                                  : make_colour_word(character, 14, 0);
        } else {
            load_window_colours(screen, window);
        }
        draw_in_window(screen, window, code, row, col);
        if (col == window.right) {
            col = window.left;
            // The row is advanced even when printing stops, so after filling a window whose bottom
            // is 5 the cursor reports row 6.
            const bool was_last_row = row == window.bottom;
            ++row;
            if (was_last_row) break;
        } else {
            ++col;
        }
    }
    workbench.text_output.text_cursor = {static_cast<std::uint8_t>(row),
                                         static_cast<std::uint8_t>(col)};
    return workbench.text_output.text_cursor;
}

// The cells must be blanked before redraw_window runs, since it paints every code still recorded
// in the window's grid cells.
void clear_window(ShellContext& workbench, int win) {
    const WindowRecord& window = window_record(workbench, win);
    // A text window's cells are text cells; the grid has nothing of it.
    if (is_grid_window(window)) {
        const int bottom = std::min<int>(window.bottom, GRID_ROWS - 1);
        const int right = std::min<int>(window.right, GRID_COLUMNS - 1);
        for (int r = window.top; r <= bottom; ++r)
            for (int c = window.left; c <= right; ++c) workbench.screen.set_grid_cell(r, c, BLANK);
    }
    redraw_window(workbench, win);
}

// Recorded codes come back in the window's plain colours, so highlighting is not restored. A text
// window ends up empty, because its characters are not replayed.
void redraw_window(ShellContext& workbench, int win) {
    Screen& screen = workbench.screen;
    const WindowRecord window = window_record(workbench, win);
    screen.fill_window(window);
    if (!is_grid_window(window)) return;
    load_window_colours(screen, window);
    const int bottom = std::min<int>(window.bottom, GRID_ROWS - 1);
    const int right = std::min<int>(window.right, GRID_COLUMNS - 1);
    for (int r = window.top; r <= bottom; ++r)
        for (int c = window.left; c <= right; ++c) {
            const std::uint8_t code = screen.grid_cell(r, c);
            if (code != BLANK) screen.put_glyph(code, r, c);
        }
}

// With 3 rows the text lands on row 1; with 4 it takes row 2, the lower of the middle two.
const TextCursor& show_centred(ShellContext& workbench, int win, std::string_view text) {
    int rows = 0, columns = 0;
    window_size(workbench, win, rows, columns);
    return print_text(workbench, win, text, 0, rows / 2, CENTRE, Highlight::Off, 0);
}

// k is an offset from window_count: with a count of 6, k = -1 names window 5.
void show_text(ShellContext& workbench, int k, std::string_view text) {
    show_centred(workbench, workbench.screen.window_count + k, text);
}

// A NUL character counts as empty text, so it only clears the middle row.
void show_char(ShellContext& workbench, int k, char character) {
    show_text(workbench, k, std::string_view(&character, 1));
}

void show_integer(ShellContext& workbench, int k, std::int16_t value) {
    workbench.text_output.static_text = int_to_text(value);
    show_text(workbench, k, workbench.text_output.static_text);
}

// The number is centred on the window's bottom row, with any exponent raised one row above it. For
// the text 1.5e-07 the glyphs are 1,5×10 and a raised -7.
void show_real_at(ShellContext& workbench, int win, const double& value, BelowStep below_step) {
    Screen& screen = workbench.screen;
    const WindowRecord window = window_record(workbench, win);
    const int width = window.right - window.left + 1;
    // A window without columns shows nothing and leaves static_text as it was.
    if (width < 1) return;
    WindowNumber shown = window_number_text(value, workbench.shared.precision, width, below_step);
    workbench.text_output.static_text = std::move(shown.text);
    const std::string& text = workbench.text_output.static_text;
    const int shown_width = shown.columns;

    load_window_colours(screen, window);
    const int row = window.bottom;
    // The text's length would not do for centring, since an exponent changes the width: 1.5e-07
    // has 7 characters but draws 8 glyphs.
    int col = window.left + (width - shown_width) / 2;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A point with no digits before the exponent is dropped, so 2.e+10 starts as 2×10, not
        // 2,×10.
        if (c == '.' && i + 1 < text.size() && text[i + 1] == 'e') continue;
        if (c != 'e') {
            screen.put_glyph(c == '.' ? ',' : static_cast<std::uint8_t>(c), row, col++);
            continue;
        }
        screen.put_glyph(TIMES_CROSS, row, col++);
        screen.put_glyph('1', row, col++);
        screen.put_glyph('0', row, col++);
        std::size_t k = i + 1;
        // A plus sign is skipped without taking a column; only a minus is drawn.
        if (k < text.size() && (text[k] == '-' || text[k] == '+')) {
            if (text[k] == '-') screen.put_glyph('-', row - 1, col++);
            ++k;
        }
        while (k + 1 < text.size() && text[k] == '0') ++k;  // no leading zeros
        // Relies on the small digits having consecutive codes from SMALL_DIGIT_0.
        for (; k < text.size(); ++k)
            screen.put_glyph(static_cast<std::uint8_t>(SMALL_DIGIT_0 + (text[k] - '0')), row - 1,
                             col++);
        break;
    }
}

void show_real(ShellContext& workbench, int k, const double& value) {
    show_real_at(workbench, workbench.screen.window_count + k, value);
}

const TextCursor& print_at(ShellContext& workbench, int win, std::string_view text, int row, int col,
                           Bell bell) {
    if (bell == Bell::Ring) workbench.platform.bell();
    return print_text(workbench, win, text, 0, row, col, Highlight::Off, 0);
}

const TextCursor& print_message_line(ShellContext& workbench, int win, std::string_view text,
                                     Bell bell) {
    Screen& screen = workbench.screen;
    Framebuffer& display = workbench.display;
    TextOutputState& output = workbench.text_output;
    DrawnMessageLine& drawn = output.message_line;
    const WindowRecord window = window_record(workbench, win);
    // Comparing the whole window record catches a window that was moved or recoloured under the
    // same number; the write count catches other drawing in the area.
    if (drawn.shown && drawn.win == static_cast<std::uint8_t>(win) && drawn.window == window &&
        drawn.text == text && display.writes_in(MESSAGE_LINE_AREA) == drawn.writes) {
        if (bell == Bell::Ring) workbench.platform.bell();
        // Skipping the drawing must leave the same colour_word and cursor as drawing would,
        // because later output starts from them.
        screen.colour_word = drawn.colour_word;
        output.text_cursor = drawn.text_cursor;
        return output.text_cursor;
    }
    // The old record is dropped first, so a line that is not kept cannot match on the next call.
    drawn.shown = false;
    // Only a line that draws at least one character leaves colour_word as
    // the line alone decides; grid windows record cells as well as pixels.
    const bool kept = !is_grid_window(window) && window.top < TEXT_ROWS && window.left <= window.right &&
                      !text.empty() && text.front() != '\0';
    // Watching the top row is enough, because centred text never leaves it. The watch starts
    // before the drawing and the count is read after it, so the line's own writes are already
    // included.
    if (kept) screen.watch_text_cells(MESSAGE_LINE_AREA, window.top, window.left, window.top, window.right);
    print_at(workbench, win, text, 0, CENTRE, bell);
    // The text is copied because the caller's view may not last until the next call.
    if (kept)
        drawn = {true, static_cast<std::uint8_t>(win), window, std::string(text), screen.colour_word,
                 output.text_cursor, display.writes_in(MESSAGE_LINE_AREA)};
    return output.text_cursor;
}

// Returns the previous drawing colour, which the caller hands back to close_message_bar. There is
// room for one saved bar, so close it before opening another.
std::uint8_t open_message_bar(ShellContext& workbench) {
    Framebuffer& display = workbench.display;
    TextOutputState& state = workbench.text_output;
    state.message_bar_image =
        display.save_image(0, 0, SCREEN_WIDTH - 1, MESSAGE_BAR_LAST_LINE);
    const std::uint8_t previous = display.colour();
    display.set_colour(0);
    display.fill_rectangle(0, 0, SCREEN_WIDTH - 1, MESSAGE_BAR_LAST_LINE - 1);
    state.saved_window_0 = workbench.screen.window(0);
    state.saved_text_row_0 = workbench.screen.text_row(0);
    // Window 0 becomes a single text row across the screen, so the bar's text is printed through
    // window 0.
    workbench.screen.window(0) = {TEXT_WINDOW, 0, 0, 0, TEXT_COLUMNS - 1, MESSAGE_BAR_COLOUR};
    return previous;
}

void close_message_bar(ShellContext& workbench, std::uint8_t colour) {
    Framebuffer& display = workbench.display;
    TextOutputState& state = workbench.text_output;
    workbench.screen.window(0) = state.saved_window_0;
    display.set_colour(colour);
    display.put_image(0, 0, state.message_bar_image);
    // The image brings back only pixels; the record of the text cells is restored separately, so
    // that it matches them again.
    workbench.screen.restore_text_row(0, state.saved_text_row_0);
    state.message_bar_image = SavedImage{};
}

}  // namespace workbench
