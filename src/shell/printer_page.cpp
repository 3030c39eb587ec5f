/*
 * Turns a printer byte stream back into a picture. decode_printer_page walks the bytes once,
 * tracking the print head as a column and a paper position, and marks each struck needle in a
 * DotRows, which grows as dots arrive. The final size is known only at the end, when DotRows::page
 * copies the uneven rows into one flat array.
 */
#include "shell/printer_page.h"

#include <algorithm>
#include <cstddef>

namespace workbench {

namespace {

constexpr std::uint8_t ESC = 0x1B;
constexpr int NEEDLES = 8;
constexpr int DEFAULT_LINE_SPACING = 36;  // 1/6 inch, in 1/216 inch

// Dots gathered row by row; rows grow as columns reach them.
class DotRows {
public:
    void set(int x, int y) {
        if (y >= static_cast<int>(rows_.size())) rows_.resize(static_cast<std::size_t>(y) + 1);
        auto& row = rows_[static_cast<std::size_t>(y)];
        if (x >= static_cast<int>(row.size())) row.resize(static_cast<std::size_t>(x) + 1);
        row[static_cast<std::size_t>(x)] = 1;
    }

    // The width must be at least the longest row, or the copy would run into the next one; the
    // decoder raises its width after each graphics command to keep this true. Shorter rows end in
    // zeros.
    PrinterPage page(int width, int height) const {
        PrinterPage page;
        page.width = width;
        page.height = height;
        page.dots.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
        for (int y = 0; y < std::min(height, static_cast<int>(rows_.size())); ++y) {
            const auto& row = rows_[static_cast<std::size_t>(y)];
            std::copy(row.begin(), row.end(),
                      page.dots.begin() + static_cast<std::ptrdiff_t>(y) * width);
        }
        return page;
    }

private:
    std::vector<std::vector<std::uint8_t>> rows_;
};

}  // namespace

PrinterPage decode_printer_page(std::span<const std::uint8_t> stream) {
    DotRows dots;
    int line_spacing = DEFAULT_LINE_SPACING;
    int paper_position = 0;  // of the print head's top needle, in 1/216 inch
    int column = 0;
    int width = 0;
    int height = 0;
    const std::size_t size = stream.size();
    for (std::size_t i = 0; i < size;) {
        const std::uint8_t byte = stream[i++];
        if (byte == 0x0D) {
            column = 0;
        } else if (byte == 0x0A) {
            paper_position += line_spacing;
        } else if (byte == ESC && i < size) {
            const std::uint8_t command = stream[i++];
            if (command == '3' && i < size) {
                line_spacing = stream[i++];
            } else if (command == '@') {
                line_spacing = DEFAULT_LINE_SPACING;
            } else if (command == '*' && i + 3 <= size) {
                // The mode byte is skipped; the count comes low byte first, so 64 and 1 give 320
                // columns.
                const std::size_t count = stream[i + 1] + 256u * stream[i + 2];
                i += 3;
                // With a spacing of 23, one feed puts the top needle on row (23 + 1) / 3 = 8, two
                // on 47 / 3 = 15.
                const int top = dot_row_of(paper_position);
                // A count beyond the remaining data stops at the end of the stream.
                for (std::size_t c = 0; c < count && i < size; ++c, ++column) {
                    const std::uint8_t pattern = stream[i++];
                    for (int needle = 0; needle < NEEDLES; ++needle)
                        if (pattern & (0x80 >> needle)) dots.set(column, top + needle);
                }
                width = std::max(width, column);
                height = std::max(height, top + NEEDLES);
            }
        }
    }
    return dots.page(width, height);
}

}  // namespace workbench
