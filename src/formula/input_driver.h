// The formula input driver: how every tool asks for a formula, a number or
// the values of a formula's variables. It runs edit, translate, compile and
// (for numbers) evaluate, and keeps the user in the window until the input
// is usable or Esc is pressed.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "formula/formula_editor.h"
#include "formula/formula_engine.h"
#include "shell/key_codes.h"
#include "shell/screen.h"

namespace workbench {

class Workbench;

// Where a number input delivers: modes 2..4 evaluate into `value`; mode 1
// stores the variable's value cell into `cell`.
struct InputResult {
    double* value = nullptr;
    Cell* cell = nullptr;
};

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
};

KeyCode input_formula(Workbench& workbench, int win, int mode, int border_stop, int menu_window,
                      int slot, InputResult result = {});

// 0 when every variable of the slot has a value, 27 on Esc or when there are
// more variables than fields. `own_value` is the variable the tool sets itself.
int enter_parameters(Workbench& workbench, int slot, std::optional<Cell> own_value = std::nullopt);

// The value cell of the variable named by one letter (a..z or a Greek
// glyph), creating the variable when needed.
double& variable_value_address(Workbench& workbench, char letter);

}  // namespace workbench
