// What the formula input driver keeps: the tool's parameter fields and where each slot came from.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "formula/formula_engine.h"
#include "shell/screen.h"

namespace workbench {

// The value windows of a tool's parameter entry and where their labels go.
struct ParameterFields {
    std::uint8_t count = 0;
    std::uint8_t label_offset = 0;  // label window = value window + offset, modulo 256
    std::array<std::uint8_t, 8> windows{};
};

// What a slot was last compiled from by input_formula: the window and its
// cells, and the code that came of it. The changed flag is one for the whole
// program, so this is what tells that a slot still holds the formula a
// window shows, and not one another window or tool compiled into it since.
struct SlotSource {
    bool known = false;
    WindowRecord window;
    std::vector<std::uint8_t> cells;
    FormulaRecord record;
};

struct InputDriverState {
    std::array<SlotSource, FORMULA_SLOTS> sources;
    // The value fields of the current tool's parameter entry.
    ParameterFields parameter_fields;
    // Where variable_value_address points for a name that cannot be compiled.
    double unnamed_value = 0;
};

}  // namespace workbench
