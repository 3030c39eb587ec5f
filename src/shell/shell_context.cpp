/*
 * Sets up the shell's state around one platform, and ends the program by throwing instead of
 * exiting directly.
 */
#include "shell/shell_context.h"

#include "shell/cp866.h"

namespace workbench {

ShellContext::ShellContext(Platform& platform_) : platform(platform_) {
    shared.editor_hint = "Напишите формулу и нажмите Enter"_cp866;
    platform.attach_display(display);
}

void ShellContext::end_program(bool restore_video_mode) {
    throw ProgramEnd{restore_video_mode, 0, {}};
}

}  // namespace workbench
