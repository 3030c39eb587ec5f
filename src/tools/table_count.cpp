/*
 * Puts whole-number questions to the user and repeats them until the answer is accepted or Esc is
 * pressed. Both asking loops read through input_whole_number, whose result stays a double until
 * its range has been tested, so the narrowing to int cannot overflow. An accepted table size goes
 * into the current tool's byte, where kept_table_count later puts it through the same range and
 * refusal tests.
 */
#include "tools/table_count.h"

#include <cmath>
#include <cstdint>
#include <string_view>
#include <utility>

#include "formula/formula_editor.h"
#include "formula/input_driver.h"
#include "shell/main_menu.h"
#include "tools/tool_context.h"

namespace workbench {

std::optional<double> input_whole_number(ToolContext& workbench, int window, std::string_view message) {
    double typed = 0;
    if (input_formula(workbench, window, InputMode::Integer, FieldExit::DialogField, MenuWindow::None,
                      SCRATCH_SLOT, {&typed, nullptr}, message).key == KEY_ESC)
        return std::nullopt;
    // A count that filled its field moved on by itself: the Enter a pupil
    // then presses by habit confirms it, and does not act on what follows.
    if (workbench.editor.left_when_filled) workbench.keyboard.enter_only_confirms = 1;
    return std::trunc(typed);
}

std::optional<int> ask_whole_number(ToolContext& workbench, int window, int smallest, int largest,
                                    std::string_view message) {
    for (;;) {
        // std::exchange empties the message as it is passed on, so a repeated question comes
        // without the greeting.
        const std::optional<double> typed = input_whole_number(workbench, window, std::exchange(message, {}));
        if (!typed) return std::nullopt;
        if (*typed >= smallest && *typed <= largest) return static_cast<int>(*typed);
    }
}

int kept_table_count(ToolContext& workbench, const TableCount& count) {
    const int kept = current_tool_byte(workbench);
    return count.takes(kept) ? kept : 0;
}

std::optional<TableMode> ask_table_count(ToolContext& workbench, const TableCount& count, int& n,
                                         std::string_view message) {
    for (;;) {
        const std::optional<double> typed = input_whole_number(workbench, count.window, std::exchange(message, {}));
        if (!typed) return std::nullopt;
        const double c = *typed;
        // With 5 kept, typing 5 returns Edit and leaves the byte alone; n at 0 means no table, so
        // it must not match.
        if (n != 0 && c == n) return TableMode::Edit;
        if (!(c >= count.smallest && c <= count.largest)) continue;
        if (count.refusal) {
            if (const std::optional<std::string_view> why = count.refusal(static_cast<int>(c))) {
                message = *why;
                continue;
            }
        }
        n = static_cast<int>(c);
        // The cast keeps eight bits, so count.largest must not exceed 255: 300 would be kept as
        // 44.
        current_tool_byte(workbench) = static_cast<std::uint8_t>(n);
        return TableMode::New;
    }
}

}  // namespace workbench
