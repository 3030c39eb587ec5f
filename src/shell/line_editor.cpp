/*
 * Edits one line of text inside a window and draws the cursor of the text layer. edit_line works
 * on a blank-padded copy of the caller's counted string, prints the whole copy before each key,
 * and writes back on Enter alone. The cursor goes up just before a key is read and comes down
 * right after, so the field is not printed over it. show_text_cursor keeps the covered pixels in
 * workbench.text_cursor_image; whoever draws on that cell must hide the cursor first, or the old
 * pixels return over the new ones.
 */
#include "shell/line_editor.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "shell/grid_cursor.h"
#include "shell/key_codes.h"
#include "shell/keyboard.h"
#include "shell/text_output.h"
#include "shell/shell_context.h"

namespace workbench {

namespace {

constexpr std::uint8_t TEXT_CURSOR_COLOUR = 14;
constexpr int TEXT_CELL_WIDTH = 8;
constexpr int INSERT_CURSOR_FIRST_LINE = 11;

enum class TypingMode { Insert, Overwrite };

// The cursor of the field, in a text window or a grid window.
void show_field_cursor(ShellContext& workbench, const WindowRecord& window, int row, int col,
                       TypingMode typing) {
    // draw_grid_cursor takes no shape, so in a grid window the typing mode does not show.
    if (window.kind == TEXT_WINDOW)
        show_text_cursor(workbench, row, col, typing == TypingMode::Insert ? TextCursorShape::Insert : TextCursorShape::Overwrite);
    else
        draw_grid_cursor(workbench, row, col);
}

// For a text window the row and column have no effect: the hidden shape restores the cell
// remembered when the cursor was shown.
void remove_field_cursor(ShellContext& workbench, const WindowRecord& window, int row, int col) {
    if (window.kind == TEXT_WINDOW)
        show_text_cursor(workbench, row, col, TextCursorShape::Hidden);
    else
        erase_grid_cursor(workbench, row, col);
}

// The view borrows the vector's bytes and must be used before the vector changes.
std::string_view as_text(const std::vector<std::uint8_t>& bytes, std::size_t length) {
    return {reinterpret_cast<const char*>(bytes.data()), length};
}

}  // namespace

EntryResult edit_line(ShellContext& workbench, int win, std::uint8_t* text, int max_length, int row,
              int col_offset) {
    int rows = 0, columns = 0;
    window_size(workbench, win, rows, columns);
    const WindowRecord window = workbench.screen.window(win);
    // The field is no wider than the window: room for 74 characters in a window of 30 columns
    // gives a field of 30. With length 0, `last` is -1, so the cursor cannot leave 0.
    const int length = std::max(0, std::min(max_length, columns));
    const int last = length - 1;

    const int original_length = std::min<int>(text[0], length);
    // Esc shows the whole text again, so this copy keeps even the part that the field has no room
    // for.
    const std::vector<std::uint8_t> original(text + 1, text + 1 + text[0]);
    std::vector<std::uint8_t> field(static_cast<std::size_t>(length), BLANK);
    std::copy_n(text + 1, original_length, field.begin());

    // The characters after `at` move one place left; a blank enters at the end.
    const auto delete_at = [&](int at) {
        if (length == 0) return;
        // With "abcd" and `at` 1 the field becomes "acd" and a blank.
        std::copy(field.begin() + at + 1, field.end(), field.begin() + at);
        field.back() = BLANK;
    };

    int cursor = 0;
    TypingMode typing = TypingMode::Insert;
    const int cursor_row = window.top + row;
    for (;;) {
        // Printing the full length, blanks included, also wipes characters that a deletion has
        // moved away.
        print_text(workbench, win, as_text(field, field.size()), length, row, col_offset, Highlight::Off, 0);
        const int cursor_col = window.left + col_offset + cursor;
        show_field_cursor(workbench, window, cursor_row, cursor_col, typing);
        const KeyCode key = read_key(workbench);
        remove_field_cursor(workbench, window, cursor_row, cursor_col);

        switch (key) {
        case KEY_LEFT:
            if (cursor > 0) --cursor;
            break;
        case KEY_RIGHT:
            if (cursor < last) ++cursor;
            break;
        case KEY_INS:
            typing = typing == TypingMode::Insert ? TypingMode::Overwrite : TypingMode::Insert;
            break;
        case KEY_DEL:
            delete_at(cursor);
            break;
        case KEY_BACKSPACE:
            // The cursor steps back first, so the character before it is the one deleted.
            if (cursor > 0) delete_at(--cursor);
            break;
        case KEY_ENTER: {
            // Blanks at the end are padding and typed spaces alike, and both are dropped; a field
            // of blanks gives length 0.
            int kept = length;
            while (kept > 0 && field[static_cast<std::size_t>(kept - 1)] == BLANK) --kept;
            text[0] = static_cast<std::uint8_t>(kept);
            std::copy_n(field.begin(), kept, text + 1);
            return EntryResult::Confirmed;
        }
        case KEY_ESC:
            // The caller's text has not been touched, so only the screen needs putting back.
            clear_window_rows(workbench, win, row);
            print_text(workbench, win, as_text(original, original.size()),
                       static_cast<int>(original.size()), row, 0, Highlight::Off, 0);
            return EntryResult::Cancelled;
        case KEY_CTRL_C:
            // Straight out, as the key demands, without even restoring the screen.
            throw ProgramEnd{false, 0, {}};
        default:
            // Codes outside 32 to 255 are not characters and are ignored. A field of length 0 has
            // no cell to write to.
            if (key < 32 || key > 255 || length == 0) break;
            // Inserting shifts the rest right and loses the last character: "abcd" with x typed at
            // 1 becomes "axbc". The copy runs backwards because the ranges overlap. In the last
            // cell nothing moves, and the character there is replaced.
            if (typing == TypingMode::Insert)
                std::copy_backward(field.begin() + cursor, field.end() - 1, field.end());
            field[static_cast<std::size_t>(cursor)] = static_cast<std::uint8_t>(key);
            if (cursor < last) ++cursor;
            break;
        }
    }
}

void show_text_cursor(ShellContext& workbench, int row, int col, TextCursorShape shape) {
    Framebuffer& display = workbench.display;
    TextCursorState& cursor = workbench.text_cursor_image;
    const ScreenCoordinates screen_coordinates(display);
    // The old cursor is removed before the new cell is saved. In the other order, a cursor redrawn
    // in the same cell would save its own outline as background.
    if (cursor.shown) {
        display.put_image(TEXT_CELL_WIDTH * cursor.col, GLYPH_LINES * cursor.row, cursor.saved);
        cursor.shown = false;
    }
    if (shape == TextCursorShape::Hidden) return;

    const int x = TEXT_CELL_WIDTH * col, y = GLYPH_LINES * row;
    cursor.saved = display.save_image(x, y, x + TEXT_CELL_WIDTH - 1, y + GLYPH_LINES - 1);
    cursor.row = row;
    cursor.col = col;
    cursor.shown = true;
    // The drawing colour is shared by all who draw on the display, so it is put back afterwards.
    const std::uint8_t colour = display.colour();
    display.set_colour(TEXT_CURSOR_COLOUR);
    const int top = shape == TextCursorShape::Insert ? y + INSERT_CURSOR_FIRST_LINE : y;
    display.outline_rectangle(x, top, x + TEXT_CELL_WIDTH - 1, y + GLYPH_LINES - 1);
    display.set_colour(colour);
}

}  // namespace workbench
