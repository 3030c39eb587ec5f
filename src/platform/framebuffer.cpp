/*
 * Draws on a page that holds one colour number, 0 to 15, per byte, row after row. Drawing calls
 * add the origin to their coordinates and then clip, while the pixel, clear, screen-rectangle,
 * glyph and scroll calls take screen positions directly. Lines, outlines and ellipses come down to
 * plot or fill_rectangle; fills, images, glyphs and scrolling write whole runs of bytes. Whichever
 * way pixels are written, touch must be given the screen rectangle, since revision() and the
 * watched-area counts rest on it. Colour, origin and pen persist from one call to the next.
 */
#include "platform/framebuffer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <cstdlib>

namespace workbench {

Framebuffer::Framebuffer() : pixels_(SCREEN_WIDTH * SCREEN_HEIGHT, 0) {}

// Both axes need testing before a pixel is indexed: x = 640 on row 0 would otherwise address the
// first pixel of row 1.
static bool on_screen(int x, int y) {
    return x >= 0 && x < SCREEN_WIDTH && y >= 0 && y < SCREEN_HEIGHT;
}

std::uint8_t Framebuffer::pixel(int x, int y) const {
    return on_screen(x, y) ? pixels_[y * SCREEN_WIDTH + x] : 0;
}

void Framebuffer::set_pixel(int x, int y, std::uint8_t colour) {
    if (!on_screen(x, y)) return;
    // The mask keeps stored values within the 16 palette entries; every other writer here keeps to
    // the same range.
    pixels_[y * SCREEN_WIDTH + x] = colour & 15;
    touch(x, y, x, y);
}

void Framebuffer::clear(std::uint8_t colour) {
    std::fill(pixels_.begin(), pixels_.end(), colour & 15);
    touch(0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1);
}

void Framebuffer::fill_screen_rectangle(int x1, int y1, int x2, int y2, std::uint8_t colour) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    // Clipping relies on the corners being in order already. A rectangle wholly off the screen
    // comes out inverted and returns before touch, so it counts as no write.
    x1 = std::max(x1, 0); y1 = std::max(y1, 0);
    x2 = std::min(x2, SCREEN_WIDTH - 1); y2 = std::min(y2, SCREEN_HEIGHT - 1);
    if (x1 > x2 || y1 > y2) return;
    touch(x1, y1, x2, y2);
    for (int y = y1; y <= y2; ++y)
        std::fill_n(pixels_.begin() + y * SCREEN_WIDTH + x1, x2 - x1 + 1, colour & 15);
}

// The corners may come in either order, but touch compares against ordered ones. The area number
// indexes the array directly and must be 0 to 3.
void Framebuffer::watch_area(int area, int x1, int y1, int x2, int y2) {
    WatchedArea& watched = watched_[static_cast<std::size_t>(area)];
    watched.x1 = std::min(x1, x2);
    watched.y1 = std::min(y1, y2);
    watched.x2 = std::max(x1, x2);
    watched.y2 = std::max(y1, y2);
    // A new rectangle has not been drawn by its watcher yet.
    ++watched.writes;
}

void Framebuffer::plot(int x, int y) { set_pixel(x + origin_x_, y + origin_y_, colour_); }

std::uint8_t Framebuffer::read_pixel(int x, int y) const {
    return pixel(x + origin_x_, y + origin_y_);
}

void Framebuffer::fill_rectangle(int x1, int y1, int x2, int y2) {
    // The origin is added before clipping, because the screen limits apply to final positions.
    // colour_ needs no mask here, as set_colour has already applied it.
    x1 += origin_x_; x2 += origin_x_; y1 += origin_y_; y2 += origin_y_;
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    x1 = std::max(x1, 0); y1 = std::max(y1, 0);
    x2 = std::min(x2, SCREEN_WIDTH - 1); y2 = std::min(y2, SCREEN_HEIGHT - 1);
    touch(x1, y1, x2, y2);
    for (int y = y1; y <= y2; ++y)
        std::fill_n(pixels_.begin() + y * SCREEN_WIDTH + x1, std::max(0, x2 - x1 + 1), colour_);
}

// Each side starts where the last one ended, so the corners are painted twice with the same
// colour. The pen stays where it was.
void Framebuffer::outline_rectangle(int x1, int y1, int x2, int y2) {
    line(x1, y1, x2, y1);
    line(x2, y1, x2, y2);
    line(x2, y2, x1, y2);
    line(x1, y2, x1, y1);
}

// Midpoint ellipse through the centre of the box, so the outline touches
// all four sides of the rectangle it is inscribed in.
void Framebuffer::ellipse_in(int x1, int y1, int x2, int y2) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    const long a = (x2 - x1) / 2, b = (y2 - y1) / 2;
    const int cx = x1 + static_cast<int>(a), cy = y1 + static_cast<int>(b);
    // Odd spans are covered by drawing the right and bottom halves one further.
    const int ex = (x2 - x1) % 2, ey = (y2 - y1) % 2;
    // Plots one computed point in all four quadrants. With x1 = 0 and x2 = 5, a is 2, cx is 2 and
    // ex is 1, so the extreme points fall at 2 - 2 = 0 and 2 + 2 + 1 = 5.
    auto four = [&](long x, long y) {
        plot(cx + static_cast<int>(x) + ex, cy + static_cast<int>(y) + ey);
        plot(cx - static_cast<int>(x), cy + static_cast<int>(y) + ey);
        plot(cx + static_cast<int>(x) + ex, cy - static_cast<int>(y));
        plot(cx - static_cast<int>(x), cy - static_cast<int>(y));
    };
    if (a == 0 || b == 0) {
        line(x1, y1, x2, y2);
        return;
    }
    const long a2 = a * a, b2 = b * b;
    long x = 0, y = b;
    long dx = 0, dy = 2 * a2 * y;
    // The sign of d1 tells whether the midpoint between the two candidate pixels lies inside the
    // ellipse: negative keeps y, otherwise y drops by one. For a = 4 and b = 2 it starts at 4 - 32
    // + 4 = -24. This flat part steps x each time and ends once dx reaches dy, where the curve
    // becomes steep.
    long d1 = b2 - a2 * b + a2 / 4;
    while (dx < dy) {
        four(x, y);
        ++x;
        dx += 2 * b2;
        if (d1 < 0) {
            d1 += dx + b2;
        } else {
            --y;
            dy -= 2 * a2;
            d1 += dx - dy + b2;
        }
    }
    // The steep part steps y each time and moves x only while the midpoint is inside. Squaring 2x
    // + 1 and dividing by 4 stands for the square of x + 1/2 in whole numbers. The loop includes y
    // = 0, which closes the outline at the left and right.
    long d2 = b2 * (2 * x + 1) * (2 * x + 1) / 4 + a2 * (y - 1) * (y - 1) - a2 * b2;
    while (y >= 0) {
        four(x, y);
        --y;
        dy -= 2 * a2;
        if (d2 > 0) {
            d2 += a2 - dy;
        } else {
            ++x;
            dx += 2 * b2;
            d2 += dx - dy + a2;
        }
    }
}

// The pen is kept without the origin, which is added only when pixels are plotted. Changing the
// origin between move_to and line_to therefore shifts the start of the line too.
void Framebuffer::move_to(int x, int y) { pen_x_ = x; pen_y_ = y; }

void Framebuffer::line_to(int x, int y) {
    line(pen_x_, pen_y_, x, y);
    pen_x_ = x;
    pen_y_ = y;
}

// Bresenham; the far end point is drawn too. A level or upright line is the
// one-pixel rectangle those steps would plot, filled at once (frames, the
// text cursor, the axes).
void Framebuffer::line(int x1, int y1, int x2, int y2) {
    if (x1 == x2 || y1 == y2) {
        fill_rectangle(x1, y1, x2, y2);
        return;
    }
    const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    int error = dx + dy;
    // The limit lies above the max(dx, -dy) steps that a line takes, so reaching the end point is
    // what stops the loop.
    for (long steps = 0; steps <= 4L * (SCREEN_WIDTH + SCREEN_HEIGHT) + dx - dy; ++steps) {
        plot(x1, y1);
        if (x1 == x2 && y1 == y2) break;
        const int e2 = 2 * error;
        // Both tests use the same e2, so one step can move diagonally. From (0,0) to (3,1) the
        // plotted points are (0,0), (1,0), (2,1) and (3,1).
        if (e2 >= dy) { error += dy; x1 += sx; }
        if (e2 <= dx) { error += dx; y1 += sy; }
    }
}

// Row by row: the part of each row on the screen is copied, the rest reads 0.
SavedImage Framebuffer::save_image(int x1, int y1, int x2, int y2) const {
    SavedImage image;
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    image.width = x2 - x1 + 1;
    image.height = y2 - y1 + 1;
    image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, 0);
    const int left = x1 + origin_x_, top = y1 + origin_y_;
    // The saved size stays that of the request even when part is off the screen. With left = -2
    // and a width of 8, first is 0 and last is 5, so six pixels go in from offset 2 of each row.
    const int first = std::max(left, 0), last = std::min(left + image.width - 1, SCREEN_WIDTH - 1);
    if (first > last) return image;
    for (int row = 0; row < image.height; ++row) {
        const int y = top + row;
        if (y < 0 || y >= SCREEN_HEIGHT) continue;
        std::copy_n(pixels_.begin() + y * SCREEN_WIDTH + first, last - first + 1,
                    image.pixels.begin() + static_cast<std::ptrdiff_t>(row) * image.width + (first - left));
    }
    return image;
}

void Framebuffer::put_image(int x, int y, const SavedImage& image) {
    // The fields of SavedImage are public, so the sizes are checked against the pixel count before
    // anything is read.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() < static_cast<std::size_t>(image.width) * image.height)
        return;
    const int left = x + origin_x_, top = y + origin_y_;
    const int first = std::max(left, 0), last = std::min(left + image.width - 1, SCREEN_WIDTH - 1);
    const int first_row = std::max(top, 0), last_row = std::min(top + image.height - 1, SCREEN_HEIGHT - 1);
    if (first > last || first_row > last_row) return;
    touch(first, first_row, last, last_row);
    for (int y_on_screen = first_row; y_on_screen <= last_row; ++y_on_screen) {
        const std::uint8_t* from = image.pixels.data() +
                                   static_cast<std::ptrdiff_t>(y_on_screen - top) * image.width + (first - left);
        std::uint8_t* to = pixels_.data() + y_on_screen * SCREEN_WIDTH + first;
        for (int i = 0; i <= last - first; ++i) to[i] = from[i] & 15;
    }
}

namespace {

// For each glyph byte, the eight pixels it inks as a mask of 0xFF bytes in
// memory order (bit 7 is the leftmost pixel), so that a glyph line is one
// 64-bit store rather than eight tests and stores.
constexpr std::array<std::uint64_t, 256> GLYPH_LINE_MASKS = [] {
    std::array<std::uint64_t, 256> masks{};
    for (int bits = 0; bits < 256; ++bits)
        for (int pixel = 0; pixel < 8; ++pixel)
            if (bits & (0x80 >> pixel)) {
                // The leftmost pixel must land at the lowest address, which is the low byte of the
                // word on a little-endian machine and the high byte on a big-endian one.
                const int byte = std::endian::native == std::endian::little ? pixel : 7 - pixel;
                masks[bits] |= std::uint64_t{0xFF} << (8 * byte);
            }
    return masks;
}();

// Multiplying a colour by this repeats it in all eight bytes: 5 becomes 0x0505050505050505. No
// byte carries into the next, as a colour is at most 15.
constexpr std::uint64_t EVERY_BYTE = 0x0101010101010101;

}  // namespace

void Framebuffer::write_glyph_byte(int byte_column, int y, std::uint8_t bits,
                                   std::uint8_t foreground, std::uint8_t background) {
    if (byte_column < 0 || byte_column >= SCREEN_WIDTH / 8 || y < 0 || y >= SCREEN_HEIGHT) return;
    const std::uint64_t mask = GLYPH_LINE_MASKS[bits];
    const std::uint64_t line = ((foreground & 15) * EVERY_BYTE & mask) | ((background & 15) * EVERY_BYTE & ~mask);
    std::memcpy(&pixels_[y * SCREEN_WIDTH + byte_column * 8], &line, sizeof line);
    touch(8 * byte_column, y, 8 * byte_column + 7, y);
}

void Framebuffer::write_glyph_lines(int byte_column, int y, const std::uint8_t* bits, int lines,
                                    std::uint32_t written_lines, std::uint8_t foreground,
                                    std::uint8_t background) {
    if (byte_column < 0 || byte_column >= SCREEN_WIDTH / 8 || written_lines == 0) return;
    // written_lines has 32 bits, and shifting it by 32 or more would be undefined.
    lines = std::min(lines, 32);
    const std::uint64_t ink = (foreground & 15) * EVERY_BYTE;
    const std::uint64_t paper = (background & 15) * EVERY_BYTE;
    bool wrote = false;
    for (int i = 0; i < lines; ++i) {
        if ((written_lines >> i & 1) == 0 || y + i < 0 || y + i >= SCREEN_HEIGHT) continue;
        const std::uint64_t mask = GLYPH_LINE_MASKS[bits[i]];
        const std::uint64_t line = (ink & mask) | (paper & ~mask);
        std::memcpy(&pixels_[(y + i) * SCREEN_WIDTH + byte_column * 8], &line, sizeof line);
        wrote = true;
    }
    // The whole cell is reported even if some lines were skipped; counting too much is allowed,
    // counting too little is not.
    if (wrote) touch(8 * byte_column, y, 8 * byte_column + 7, y + lines - 1);
}

void Framebuffer::scroll_text_rows(int top, int left, int bottom, int right, int direction,
                                   std::uint8_t fill_colour) {
    top = std::max(top, 0);
    left = std::max(left, 0);
    bottom = std::min(bottom, SCREEN_HEIGHT / 14 - 1);
    right = std::min(right, SCREEN_WIDTH / 8 - 1);
    if (top > bottom || left > right) return;
    touch(left * 8, top * 14, right * 8 + 7, bottom * 14 + 13);
    const int x = left * 8, width = (right - left + 1) * 8;
    const int first = top * 14, last = bottom * 14 + 13;
    auto copy_line = [&](int from, int to) {
        std::copy_n(pixels_.begin() + from * SCREEN_WIDTH + x, width,
                    pixels_.begin() + to * SCREEN_WIDTH + x);
    };
    auto fill_line = [&](int y) {
        std::fill_n(pixels_.begin() + y * SCREEN_WIDTH + x, width, fill_colour & 15);
    };
    if (direction > 0) {
        for (int y = first; y + 14 <= last; ++y) copy_line(y + 14, y);
        for (int y = std::max(first, last - 13); y <= last; ++y) fill_line(y);
    } else {
        for (int y = last; y - 14 >= first; --y) copy_line(y - 14, y);
        for (int y = first; y <= std::min(last, first + 13); ++y) fill_line(y);
    }
}

}  // namespace workbench
