/*
 * Describes the title screen as constant data, with frames, text windows, rows of big block
 * letters and a small decorative formula, and draws it on request. The drawing loads that
 * description into the screen, then adds an ellipse by hand, placed from a frame record of the
 * screen just loaded.
 */
#include "shell/title_screen.h"

#include "shell/block_letters.h"
#include "shell/cp866.h"
#include "shell/screen_description.h"

namespace workbench {

namespace {

// The numbers are a word's first and last text column; its window and its rows below repeat them.
constexpr BlockWord LINE_1{23, 56, U"АЛГЕБРА"};
constexpr BlockWord LINE_2{1, 78, U"МАТЕМАТИЧЕСКИЙ"};
constexpr BlockWord LINE_3{21, 54, U"АНАЛИЗ"};
constexpr BlockWord LINE_4A{6, 14, U"И"};
constexpr BlockWord LINE_4B{20, 68, U"СТАТИСТИКА"};

// Each big word takes four text rows, one per slice 0 to 3, inside a window of the same size:
// LINE_1 covers rows 1 to 4, columns 23 to 56. Moving a word means changing all three places.
// LINE_4A and LINE_4B have separate windows but share their rows, which span columns 6 to 68.
constexpr auto TITLE_SCREEN = describe_screen(
    1,
    {
        outline_frame(15, 0, 0, 639, 349),
        filled_frame(1, 1, 1, 638, 348),
        outline_frame(12, 482, 10, 618, 70),
        filled_frame(3, 483, 11, 617, 69),   // the coordinate picture: a box
        outline_frame(0, 550, 11, 550, 69),  // its vertical axis
        outline_frame(13, 9, 13, 152, 70),
        filled_frame(9, 10, 14, 151, 69),
        outline_frame(0, 483, 41, 617, 41),  // its horizontal axis
        outline_frame(15, 219, 292, 389, 339),
    },
    {
        text_window(1, 4, 23, 56, 0x1A),
        text_window(6, 9, 1, 78, 0x1B),
        text_window(11, 14, 21, 54, 0x1B),
        text_window(16, 19, 6, 14, 0x1B),
        text_window(16, 19, 20, 68, 0x1E),
        text_window(21, 23, 28, 47, 0x1A),
        text_window(22, 22, 41, 46, 0x1C),
    },
    {
        block_letter_row(1, 23, 56, {LINE_1}, 0),
        block_letter_row(2, 23, 56, {LINE_1}, 1),
        block_letter_row(3, 23, 56, {LINE_1}, 2),
        block_letter_row(4, 23, 56, {LINE_1}, 3),
        block_letter_row(6, 1, 78, {LINE_2}, 0),
        block_letter_row(7, 1, 78, {LINE_2}, 1),
        block_letter_row(8, 1, 78, {LINE_2}, 2),
        block_letter_row(9, 1, 78, {LINE_2}, 3),
        block_letter_row(11, 21, 54, {LINE_3}, 0),
        block_letter_row(12, 21, 54, {LINE_3}, 1),
        block_letter_row(13, 21, 54, {LINE_3}, 2),
        block_letter_row(14, 21, 54, {LINE_3}, 3),
        block_letter_row(16, 6, 68, {LINE_4A, LINE_4B}, 0),
        block_letter_row(17, 6, 68, {LINE_4A, LINE_4B}, 1),
        block_letter_row(18, 6, 68, {LINE_4A, LINE_4B}, 2),
        block_letter_row(19, 6, 68, {LINE_4A, LINE_4B}, 3),
        RowText(21, 32, "Разработчик:"_cp866),
        RowText(22, 29, "Объединение ВЕЛИАН"_cp866),
        RowText(23, 35, "1990 г."_cp866),
    },
    {
        // A decorative formula: d/dx of a cube root of a fraction.
        RowText(1, 69, "y"),
        RowText(4, 6, "\x0D\x5F\x5F\x5F\x5F\x5F\x5F\x5F"),
        RowText(5, 3, "d \x04\x16  \x03  \x70x"),
        RowText(6, 2,
                "\x5F\x5F \x0B\x0C"
                "ax - \x5F\x5F =..."
                "                                                         x"),
        RowText(7, 2, "dx         \x07"),
    });

// Position, counted from 0, of the coordinate picture's filled box in the frame list above;
// inserting a frame before it shifts this.
constexpr int ELLIPSE_FRAME = 3;
constexpr std::uint8_t ELLIPSE_COLOUR = 14;

}  // namespace

void show_title_screen(Screen& screen) {
    load_screen(screen, TITLE_SCREEN);
    // Read only after load_screen, which brings in this screen's frames.
    const FrameRecord& box = screen.frame_table[ELLIPSE_FRAME];
    Framebuffer& display = screen.display();
    display.set_colour(ELLIPSE_COLOUR);
    // The box 483..617 by 11..69 gives an ellipse within 488..612 by 17..63, centred on the
    // vertical axis at x = 550.
    display.ellipse_in(box.x1 + 5, box.y1 + 6, box.x2 - 5, box.y2 - 6);
}

}  // namespace workbench
