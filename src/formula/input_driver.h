// The formula input driver: how every tool asks for a formula, a number or
// the values of a formula's variables. It runs edit, translate, compile and
// (for numbers) evaluate, and keeps the user in the window until the input
// is usable or Esc is pressed.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formula/formula_editor.h"
#include "formula/formula_engine.h"
#include "shell/key_codes.h"
#include "shell/screen.h"
#include "formula/input_driver_state.h"

namespace workbench {

class EngineContext;

// Where a number input delivers: modes 2..4 evaluate into `value`; mode 1
// stores the variable's value cell into `cell`.
struct InputResult {
    double* value = nullptr;
    Cell* cell = nullptr;
};

// How one input ended: the key that ended editing (KEY_ESC: the user
// left), the compiler's status (EngineStatus::Infinity for the infinity
// sign, which the caller takes as infinity), the message of the failure the
// user left at with Esc (already shown; empty when the input is usable) and
// the linear text compiled (empty when the slot's code was kept, or on Esc).
struct FormulaInput {
    KeyCode key = KEY_ESC;
    EngineStatus status = EngineStatus::Ok;
    std::string_view message;
    std::string linear_text;
};

// Edits the window, reads it, compiles it into `slot` and, for numbers,
// evaluates it, until that succeeds or the user presses Esc. `message` (the
// caller's) greets the user as editing starts; each failure's message (the
// reading's, the compiler's, the evaluation's) greets them as they edit
// again.
FormulaInput input_formula(EngineContext& workbench, int win, InputMode mode, FieldExit border_stop,
                           MenuWindow menu_window, int slot, InputResult result = {},
                           std::string_view message = {});

// How asking for a formula's parameters ended: every variable of the slot
// has a value, or the user pressed Esc (or there were more variables than
// fields).
enum class ParametersEntered : std::uint8_t { Done, Cancelled };

// The outcome, and the message left for the caller to show: why there are
// too many parameters, or the caller's own message when no field was asked.
struct ParametersInput {
    ParametersEntered entered = ParametersEntered::Done;
    std::string_view message;
    bool cancelled() const { return entered == ParametersEntered::Cancelled; }
};

// Asks for the value of every variable of the slot in the current
// ParameterFields. `own_value` is the variable the tool sets itself;
// `message` greets the user at the first field.
ParametersInput enter_parameters(EngineContext& workbench, int slot, std::optional<Cell> own_value = std::nullopt,
                                 std::string_view message = {});

// Blanks parameter field `field` of the current ParameterFields: its value
// window, its name's window and the "=" drawn after the name.
void clear_parameter_field(EngineContext& workbench, int field);
// Blanks only the "=" after the name of the field whose name is in
// `label_win`.
void clear_parameter_sign(EngineContext& workbench, int label_win);

// The value cell of the variable named by one letter (a..z or a Greek
// glyph), found in the engine's table or added to it.
double& variable_value_address(EngineContext& workbench, char letter);

}  // namespace workbench
