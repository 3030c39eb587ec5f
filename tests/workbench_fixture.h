// A fresh workbench over scripted keys for each test. Tests that look at the
// screen while keys are read take it over a HookedPlatform.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "formula/compiler.h"
#include "scripted_platform.h"
#include "app/workbench.h"

namespace workbench::testing {

template <class TestPlatform>
struct BasicWorkbenchFixture {
    TestPlatform platform;
    Workbench bench{platform};

    // The message line on a text row, without its centring blanks.
    std::string message_line(int row = 24) const {
        std::string line = text_row(row, 0, 80);
        line.erase(line.find_last_not_of(' ') + 1);
        line.erase(0, line.find_first_not_of(' '));
        return line;
    }
    // Compiles a linear text into a slot, as the input driver would have.
    void compiled(int slot, const std::string& linear_text) {
        ASSERT_EQ(compile_formula(bench, linear_text, slot), EngineStatus::Ok) << linear_text;
    }
    // The value of a variable that a compiled formula named.
    double& value_of(const char* name) {
        const auto index = find_variable(bench.engine.variables, name);
        EXPECT_TRUE(index) << name;
        return variable_value(bench.engine, index.value_or(0));
    }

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

using WorkbenchFixture = BasicWorkbenchFixture<ScriptedPlatform>;

}  // namespace workbench::testing
