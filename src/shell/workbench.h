// The workbench context: everything the shell, the formula engine and the
// tools share for one run. Tests make a fresh one each.
#pragma once

#include <string>
#include <string_view>

#include "formula/evaluator.h"
#include "formula/formula_editor_state.h"
#include "formula/input_driver.h"
#include "formula/formula_engine.h"
#include "formula/grid_cursor.h"
#include "platform/framebuffer.h"
#include "platform/platform.h"
#include "shell/command_line.h"
#include "shell/keyboard.h"
#include "shell/keystroke_file.h"
#include "shell/line_editor.h"
#include "shell/main_menu.h"
#include "shell/printer.h"
#include "shell/screen.h"
#include "shell/text_output.h"

namespace workbench {

class Workbench {
public:
    explicit Workbench(Platform& platform);
    Workbench(const Workbench&) = delete;
    Workbench& operator=(const Workbench&) = delete;

    Platform& platform;
    Framebuffer display;
    Screen screen{display};
    CommandLine command_line;

    KeyboardState keyboard;
    KeystrokeState keystrokes;
    TextOutputState text_output;
    TextCursorState text_cursor_image;
    GridCursorState grid_cursor;
    MainMenuState main_menu;
    FormulaEditorState editor;
    PrinterSettings printer;

    // The values every tool starts from; the main menu resets them.
    std::string_view message_text;
    std::uint8_t message_window = 0;
    std::string_view editor_hint;
    double precision = 0.0001;
    double answer_step = 0.01;
    std::uint8_t infinity_key_allowed = 0;
    std::uint8_t formula_changed = 1;

    // The translator's reading of the last formula, which the compiler parses.
    std::string linear_text;
    // The value fields of the current tool's parameter entry.
    ParameterFields parameter_fields;
    InputDriverState input_driver;
    // Where variable_value_address points for a name that cannot be compiled.
    double unnamed_value = 0;
    // The formula slots, the variable table, the constants and temporaries.
    FormulaEngineState engine;
    // The evaluator's gamma cache.
    EvaluatorState evaluator;

    // The program end: back to the start-up video mode, exit status 0.
    [[noreturn]] void end_program(bool restore_video_mode = true);
};

}  // namespace workbench
