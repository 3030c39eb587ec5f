// The shell's part of the workbench context: the display and the character
// grid, the keyboard and keystroke files, text output, the main menu's
// tables, the printer and the values every tool starts from. Every shell
// operation takes this; the formula engine and the tools build on it.
#pragma once

#include "platform/framebuffer.h"
#include "platform/platform.h"
#include "shell/command_line_state.h"
#include "shell/grid_cursor_state.h"
#include "shell/keyboard_state.h"
#include "shell/keystroke_file_state.h"
#include "shell/line_editor_state.h"
#include "shell/main_menu_state.h"
#include "shell/menus_state.h"
#include "shell/pointing_state.h"
#include "shell/printer_state.h"
#include "shell/screen.h"
#include "shell/shared_values_state.h"
#include "shell/text_output_state.h"

namespace workbench {

class ShellContext {
public:
    explicit ShellContext(Platform& platform);
    ShellContext(const ShellContext&) = delete;
    ShellContext& operator=(const ShellContext&) = delete;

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
    MenuState menus;
    PointingState pointing;
    PrinterSettings printer;
    SharedValues shared;

    // The program end: back to the start-up video mode, exit status 0.
    [[noreturn]] void end_program(bool restore_video_mode = true);

protected:
    ~ShellContext();
};

}  // namespace workbench
