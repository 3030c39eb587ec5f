// The page a 9-pin printer prints from a byte stream, so a copy can be seen
// without the printer: one pixel per graphics column, one per needle row.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace workbench {

// Dots on a 72-dot-per-inch vertical grid; each graphics column is one dot
// wide whatever its density.
struct PrinterPage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> dots;  // row by row, 1 = a dot

    bool dot(int x, int y) const {
        return x >= 0 && x < width && y >= 0 && y < height && dots[y * width + x] != 0;
    }
};

// The paper position of a line, in 1/216 inch, on the dot grid (1/72 inch).
constexpr int dot_row_of(int paper_position) { return (paper_position + 1) / 3; }

// Understands ESC "3" n (line spacing n/216 inch), ESC "*" m L H and its
// columns (bit-image graphics), ESC "@" (reset, back to 1/6-inch lines),
// CR and LF; other bytes print nothing. The page is as wide as the widest
// line and ends below the last graphics line's lowest needle.
PrinterPage decode_printer_page(std::span<const std::uint8_t> stream);

}  // namespace workbench
