// A fresh page and screen model for each test.
#pragma once

#include "platform/framebuffer.h"
#include "shell/fonts.h"
#include "shell/screen.h"

namespace workbench::testing {

struct ScreenFixture {
    Framebuffer display;
    Screen screen{display};

    // The 8 pixels of one line of a cell as ink bits, where ink is `colour`.
    std::uint8_t line_bits(int col, int y, std::uint8_t colour) const {
        std::uint8_t bits = 0;
        for (int x = 0; x < 8; ++x)
            if (display.pixel(8 * col + x, y) == colour) bits |= 0x80 >> x;
        return bits;
    }
};

}  // namespace workbench::testing
