/*
 * Decodes compact byte strings into the state and picture of a Screen. One reader runs through the
 * bytes from front to back, so each section must be consumed in full before the next can be found.
 * A full load resets the screen, fills its frame and window tables and paints in layers, the text
 * layer taking its colours from the windows just loaded. Pasting a block instead leaves the loaded
 * picture in place and shifts the block's windows and glyphs by one common offset.
 */
#include "shell/screen_description.h"

#include <vector>

namespace workbench {

namespace {

// Reads a description byte by byte; past its end every byte reads as the
// layer end mark, so a truncated description simply stops.
class ByteReader {
public:
    explicit ByteReader(ScreenBytes bytes) : bytes_(bytes) {}
    bool exhausted() const { return position_ >= bytes_.size(); }
    std::uint8_t next() { return exhausted() ? LAYER_END : bytes_[position_++]; }
    // Low byte first; separate statements fix the order of the two reads. Bytes 0x2C 0x01 give
    // 300, and 0xFF 0xFF give -1.
    std::int16_t next16() {
        const std::uint8_t low = next();
        const std::uint8_t high = next();
        return static_cast<std::int16_t>(low | high << 8);
    }
    FrameRecord frame() {
        FrameRecord f;
        f.fill = next();
        f.colour = next();
        f.x1 = next16(); f.y1 = next16(); f.x2 = next16(); f.y2 = next16();
        return f;
    }
    WindowRecord window() {
        WindowRecord w;
        w.kind = next(); w.top = next(); w.left = next();
        w.bottom = next(); w.right = next(); w.colour = next();
        return w;
    }

private:
    ScreenBytes bytes_;
    std::size_t position_ = 0;
};

// Walks the row records of one layer up to its end mark, calling
// draw(row, column, code) for every code.
template <typename Draw>
void read_rows(ByteReader& reader, Draw draw) {
    while (!reader.exhausted()) {
        const std::uint8_t row = reader.next();
        // Only the row byte is tested for the mark, so 0xFF is still usable as a column or a code,
        // but no record can lie on row 255.
        if (row == LAYER_END) return;
        const int first = reader.next();
        const int last = reader.next();
        // The int column lets a last column of 255 end the loop, where a byte would wrap to 0. A
        // last column below the first draws nothing and consumes no codes.
        for (int column = first; column <= last && !reader.exhausted(); ++column)
            draw(row, column, reader.next());
    }
}

void text_colours(const Screen& screen, int row, int col, std::uint8_t& foreground,
                  std::uint8_t& background) {
    // Searched from the back because later windows are painted over earlier ones: where two text
    // windows overlap, the higher number gives the colours.
    for (int index = screen.window_count - 1; index >= 0; --index) {
        const WindowRecord& w = screen.window_table[index];
        if (w.kind == TEXT_WINDOW && w.top <= row && row <= w.bottom && w.left <= col &&
            col <= w.right) {
            foreground = window_foreground(w);
            background = window_background(w);
            return;
        }
    }
    foreground = 7;
    background = screen.screen_background & 15;
}

}  // namespace

void draw_frame(Screen& screen, const FrameRecord& frame) {
    Framebuffer& display = screen.display();
    display.set_colour(frame.colour & 15);
    if (frame.fill == 1) {
        display.fill_rectangle(frame.x1, frame.y1, frame.x2, frame.y2);
        // Text cells are screen positions while the frame is relative to the drawing origin: with
        // an origin x of 100, an x1 of 8 becomes 108.
        screen.forget_text_under(frame.x1 + display.origin_x(), frame.y1 + display.origin_y(),
                                 frame.x2 + display.origin_x(), frame.y2 + display.origin_y());
    } else {
        display.outline_rectangle(frame.x1, frame.y1, frame.x2, frame.y2);
    }
}

void load_screen(Screen& screen, ScreenBytes description) {
    ByteReader reader(description);
    screen.clear_grid();
    screen.clear_display();

    screen.screen_background = reader.next();

    // Frames past the table's room are read over but not kept.
    const int frames = reader.next();
    screen.frame_count = 0;
    screen.frame_names = {};
    for (int i = 0; i < frames && !reader.exhausted(); ++i) {
        const FrameRecord frame = reader.frame();
        // Skipping rather than leaving the loop keeps the reader moving, so that it still arrives
        // at the window count.
        if (screen.frame_count >= FRAME_TABLE_SIZE) continue;
        screen.frame_table[screen.frame_count++] = frame;
        if (frame.fill == 1) draw_frame(screen, frame);
    }

    const int windows = reader.next();
    screen.window_count = 0;
    screen.window_names = {};
    for (int i = 0; i < windows && !reader.exhausted(); ++i) {
        const WindowRecord window = reader.window();
        // The count is one byte, so the highest index is 254 and the 256-entry table needs no
        // bounds check.
        screen.window_table[screen.window_count++] = window;
        screen.fill_window(window);
    }

    read_rows(reader, [&](int row, int col, std::uint8_t code) {
        if (code == BLANK) return;  // whatever lies below stays visible
        std::uint8_t foreground, background;
        text_colours(screen, row, col, foreground, background);
        screen.put_text_glyph(make_colour_word(code, foreground, background), col, row);
    });

    read_rows(reader, [&](int row, int col, std::uint8_t code) {
        screen.put_glyph_coloured(code, row, col, GridRecord::Keep);
    });

    // Outlines wait until now so that window fills and glyphs cannot cover them.
    for (int i = 0; i < screen.frame_count; ++i)
        if (screen.frame_table[i].fill != 1) draw_frame(screen, screen.frame_table[i]);
}

void paste_formula(Screen& screen, ScreenBytes block, int row, int col, PasteMode mode) {
    ByteReader reader(block);
    const int count = reader.next();
    std::vector<WindowRecord> windows;
    for (int i = 0; i < count && !reader.exhausted(); ++i) windows.push_back(reader.window());

    int dr = 0, dc = 0;
    if (!windows.empty()) {
        dr = row - windows.front().top;
        dc = col - windows.front().left;
    }
    // Pasted windows sit after the screen's own and are addressed by callers
    // as window_count + i; the table's end bounds how many fit.
    for (std::size_t i = 0; i < windows.size(); ++i) {
        // window_count itself is not raised, so another paste reuses the same slots, and
        // text_colours does not see pasted windows. With a count of 250, six windows fit.
        const std::size_t index = screen.window_count + i;
        if (index >= screen.window_table.size()) break;
        WindowRecord w = windows[i];
        // The offset may be negative, and the sum wraps to a byte. A first window with top 3 and
        // bottom 5, pasted at row 10, has dr 7 and ends up on rows 10 to 12.
        w.top = static_cast<std::uint8_t>(w.top + dr);
        w.bottom = static_cast<std::uint8_t>(w.bottom + dr);
        w.left = static_cast<std::uint8_t>(w.left + dc);
        w.right = static_cast<std::uint8_t>(w.right + dc);
        screen.window_table[index] = w;
    }
    if (!windows.empty()) {
        const WindowRecord& first = windows.front();
        // Takes the first window's colours but keeps the current character, in either paste mode.
        screen.colour_word = make_colour_word(colour_word_character(screen.colour_word),
                                              window_foreground(first), window_background(first));
    }
    if (mode == PasteMode::WindowsAndGlyphs) {
        read_rows(reader, [&](int record_row, int column, std::uint8_t code) {
            screen.put_glyph(code, record_row + dr, column + dc);
        });
    }
}

}  // namespace workbench
