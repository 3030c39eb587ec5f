// The 640 x 350 page of colour numbers and the drawing operations on it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace workbench {

inline constexpr int SCREEN_WIDTH = 640;
inline constexpr int SCREEN_HEIGHT = 350;

struct Rgb {
    std::uint8_t red, green, blue;
};

// The adapter's power-on palette; the workbench never changes it.
inline constexpr std::array<Rgb, 16> EGA_PALETTE{{
    {0, 0, 0},       {0, 0, 170},     {0, 170, 0},     {0, 170, 170},
    {170, 0, 0},     {170, 0, 170},   {170, 85, 0},    {170, 170, 170},
    {85, 85, 85},    {85, 85, 255},   {85, 255, 85},   {85, 255, 255},
    {255, 85, 85},   {255, 85, 255},  {255, 255, 85},  {255, 255, 255},
}};

// A saved rectangle of pixels, put back with Framebuffer::put_image.
struct SavedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// Pixels and the pen state that the drawing operations share: the drawing
// colour, the pen position and the drawing origin. Every write is clipped to
// the screen, so no caller can reach outside the page.
class Framebuffer {
public:
    Framebuffer();

    std::uint8_t pixel(int x, int y) const;  // 0 outside the screen
    void set_pixel(int x, int y, std::uint8_t colour);  // in screen coordinates
    const std::uint8_t* data() const { return pixels_.data(); }
    // Moves on with every write to the pixels, so that a watcher of the page
    // compares pixels only after something may have changed.
    std::uint64_t revision() const { return revision_; }

    void clear(std::uint8_t colour = 0);
    // A rectangle in screen coordinates (inclusive, clipped) in `colour`,
    // leaving the drawing colour and the origin alone: what the text layer's
    // cells cover does not move with the drawing origin.
    void fill_screen_rectangle(int x1, int y1, int x2, int y2, std::uint8_t colour);

    // Watched areas: every write that may touch one counts there, so that a
    // module that drew something in it can tell later whether anything has
    // drawn over it since. A write is counted by the rectangle it may reach,
    // never less.
    static constexpr int WATCHED_AREAS = 4;
    void watch_area(int area, int x1, int y1, int x2, int y2);  // screen coordinates, inclusive
    std::uint64_t writes_in(int area) const { return watched_[static_cast<std::size_t>(area)].writes; }

    void set_colour(std::uint8_t colour) { colour_ = colour & 15; }
    std::uint8_t colour() const { return colour_; }

    // Drawing operations below are relative to the drawing origin.
    void set_origin(int x, int y) { origin_x_ = x; origin_y_ = y; }
    int origin_x() const { return origin_x_; }
    int origin_y() const { return origin_y_; }

    void plot(int x, int y);  // a pixel in the drawing colour
    std::uint8_t read_pixel(int x, int y) const;
    void fill_rectangle(int x1, int y1, int x2, int y2);
    void outline_rectangle(int x1, int y1, int x2, int y2);
    void ellipse_in(int x1, int y1, int x2, int y2);  // outline inscribed in the box
    void move_to(int x, int y);
    void line_to(int x, int y);
    void line(int x1, int y1, int x2, int y2);

    SavedImage save_image(int x1, int y1, int x2, int y2) const;
    void put_image(int x, int y, const SavedImage& image);

    // One 8-pixel byte of a glyph line at byte column `byte_column` of pixel
    // line `y`: ink bits (bit 7 leftmost) in the foreground, the rest in the
    // background. The same result as the adapter's two write-mode-2 writes.
    void write_glyph_byte(int byte_column, int y, std::uint8_t bits,
                          std::uint8_t foreground, std::uint8_t background);
    // The lines of one glyph cell from pixel line `y` down: line i (of at
    // most 32) is written as write_glyph_byte writes it when bit i of
    // `written_lines` is set, and left as it is otherwise.
    void write_glyph_lines(int byte_column, int y, const std::uint8_t* bits, int lines,
                           std::uint32_t written_lines, std::uint8_t foreground,
                           std::uint8_t background);

    // Moves the text rows top..bottom (14-pixel rows), columns left..right,
    // by one row up (direction > 0) or down, filling the freed row.
    void scroll_text_rows(int top, int left, int bottom, int right, int direction,
                          std::uint8_t fill_colour);

private:
    struct WatchedArea {
        int x1 = 1, y1 = 1, x2 = 0, y2 = 0;  // empty until watched
        std::uint64_t writes = 0;
    };
    // Every write goes through here with the screen rectangle it may touch.
    void touch(int x1, int y1, int x2, int y2) {
        ++revision_;
        for (WatchedArea& area : watched_)
            if (x1 <= area.x2 && area.x1 <= x2 && y1 <= area.y2 && area.y1 <= y2) ++area.writes;
    }

    std::vector<std::uint8_t> pixels_;
    std::uint64_t revision_ = 0;
    std::array<WatchedArea, WATCHED_AREAS> watched_{};
    std::uint8_t colour_ = 15;
    int origin_x_ = 0;
    int origin_y_ = 0;
    int pen_x_ = 0;
    int pen_y_ = 0;
};

}  // namespace workbench
