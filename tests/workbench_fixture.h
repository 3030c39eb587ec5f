// A fresh workbench over scripted keys for each test.
#pragma once

#include <string>

#include "scripted_platform.h"
#include "shell/workbench.h"

namespace workbench::testing {

struct WorkbenchFixture {
    ScriptedPlatform platform;
    Workbench bench{platform};

    // The characters a text row shows from column `first`, as CP866 bytes.
    std::string text_row(int row, int first, int count) const {
        std::string out;
        for (int c = first; c < first + count; ++c)
            out += static_cast<char>(bench.screen.text_cell(row, c));
        return out;
    }
    // Whether a text cell is painted in the given background (its first pixel line).
    bool cell_has_colour(int row, int col, std::uint8_t colour) const {
        for (int x = 0; x < 8; ++x)
            if (bench.display.pixel(8 * col + x, 14 * row) == colour) return true;
        return false;
    }
};

}  // namespace workbench::testing
