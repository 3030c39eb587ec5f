// The screen model: the character grid with its half-row overlap, the text
// layer, colour_word and the window and frame tables of the current screen.
#pragma once

#include <array>
#include <cstdint>

#include "platform/framebuffer.h"
#include "shell/window_names.h"

namespace workbench {

inline constexpr int GRID_ROWS = 49;
inline constexpr int GRID_COLUMNS = 80;
inline constexpr int GRID_ROW_PIXELS = 7;  // rows overlap: each glyph is 14 lines high
inline constexpr int TEXT_ROWS = 25;
inline constexpr int TEXT_COLUMNS = 80;
inline constexpr int GLYPH_LINES = 14;
inline constexpr std::uint8_t BLANK = 32;

inline constexpr std::uint8_t TEXT_WINDOW = 0;
inline constexpr std::uint8_t GRID_WINDOW = 1;

// The framebuffer's watched areas that the shell uses: where the message line
// and the menu list were last drawn.
inline constexpr int MESSAGE_LINE_AREA = 0;
inline constexpr int MENU_AREA = 1;

inline constexpr int FRAME_TABLE_SIZE = 60;
inline constexpr int WINDOW_TABLE_SIZE = 256;

// Same layout in screen descriptions, window blocks and the window table.
// Whether a glyph drawn in a window's colours stays in the character grid
// (Keep) or is only drawn (Forget), as the labels of prompts are.
enum class GridRecord : std::uint8_t { Forget = 0, Keep = 1 };

struct WindowRecord {
    std::uint8_t kind = TEXT_WINDOW;  // 0 text cells, anything else grid cells
    std::uint8_t top = 0;
    std::uint8_t left = 0;
    std::uint8_t bottom = 0;   // inclusive
    std::uint8_t right = 0;    // inclusive
    std::uint8_t colour = 0;   // background high digit, foreground low digit
    bool operator==(const WindowRecord&) const = default;
};

struct FrameRecord {
    std::uint8_t fill = 0;     // 1 filled, anything else outline only
    std::uint8_t colour = 0;
    std::int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool operator==(const FrameRecord&) const = default;
};

constexpr std::uint8_t window_background(const WindowRecord& window) { return window.colour >> 4; }
constexpr std::uint8_t window_foreground(const WindowRecord& window) { return window.colour & 15; }

// colour_word: bits 0-7 character, 8-11 foreground, 12-15 background.
constexpr std::uint16_t make_colour_word(std::uint8_t character, std::uint8_t foreground,
                                         std::uint8_t background) {
    return static_cast<std::uint16_t>(character | (foreground & 15) << 8 | (background & 15) << 12);
}
constexpr std::uint8_t colour_word_character(std::uint16_t word) { return word & 0xFF; }
constexpr std::uint8_t colour_word_foreground(std::uint16_t word) { return (word >> 8) & 15; }
constexpr std::uint8_t colour_word_background(std::uint16_t word) { return (word >> 12) & 15; }

using TextRow = std::array<std::uint8_t, TEXT_COLUMNS>;

class Screen {
public:
    explicit Screen(Framebuffer& display);

    Framebuffer& display() { return display_; }
    const Framebuffer& display() const { return display_; }

    // Character grid; cells outside it read as blank.
    std::uint8_t grid_cell(int row, int col) const;
    void set_grid_cell(int row, int col, std::uint8_t code);
    const std::array<std::uint8_t, GRID_ROWS * GRID_COLUMNS>& grid() const { return grid_; }
    void clear_grid();

    // What each text cell last showed; a cell painted blank reads as a space.
    std::uint8_t text_cell(int row, int col) const;
    // A text row's record, for putting a saved image of it back.
    TextRow text_row(int row) const;
    void restore_text_row(int row, const TextRow& cells);

    std::uint8_t put_glyph(std::uint8_t code, int row, int col);
    void put_glyph_coloured(std::uint8_t code, int row, int col, GridRecord record);
    void put_text_glyph(std::uint16_t colour, int col, int row);
    void put_text_blank(int row, int col) { put_text_glyph(colour_word, col, row); }
    // Text cells top..bottom x left..right painted in the background colour
    // and recorded as blanks: what put_text_blank of a blank does to each,
    // as one rectangle (screen coordinates, whatever the drawing origin).
    void blank_text_cells(int top, int left, int bottom, int right, std::uint8_t background);
    // Watches the pixels of text cells top..bottom x left..right as `area`.
    void watch_text_cells(int area, int top, int left, int bottom, int right);
    void fill_window(const WindowRecord& window);

    // Moves text rows top..bottom, columns left..right one row up
    // (direction > 0) or down, with what the text cells show.
    void scroll_text_rows(int top, int left, int bottom, int right, int direction,
                          std::uint8_t fill_colour);

    // Clears the display and the text layer (not the grid).
    void clear_display(std::uint8_t colour = 0);
    // Forgets the text cells that a filled pixel rectangle covers completely.
    void forget_text_under(int x1, int y1, int x2, int y2);

    // Window `number` of the current screen; a number is a byte, so it
    // wraps at 256 as the tables store it.
    const WindowRecord& window(int number) const { return window_table[static_cast<std::uint8_t>(number)]; }
    WindowRecord& window(int number) { return window_table[static_cast<std::uint8_t>(number)]; }

    // The current screen's tables, replaced by every load_screen.
    std::array<WindowRecord, WINDOW_TABLE_SIZE> window_table{};
    std::uint8_t window_count = 0;
    WindowNames window_names{};  // set by the screen's owner after loading it
    std::array<FrameRecord, FRAME_TABLE_SIZE> frame_table{};
    std::uint8_t frame_count = 0;
    WindowNames frame_names{};  // frames are named as windows are, by their owner
    std::uint8_t screen_background = 0;
    std::uint16_t colour_word = make_colour_word(BLANK, 15, 0);

private:
    Framebuffer& display_;
    std::array<std::uint8_t, GRID_ROWS * GRID_COLUMNS> grid_{};
    std::array<std::uint8_t, TEXT_ROWS * TEXT_COLUMNS> text_{};
};

}  // namespace workbench
