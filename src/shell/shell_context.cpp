/*
 * Connects a Platform to the shell's display and pointer handling, and ends the program by
 * throwing ProgramEnd.
 */
#include "shell/shell_context.h"

#include "shell/cp866.h"
#include "shell/pointing.h"

namespace workbench {

ShellContext::ShellContext(Platform& platform_) : platform(platform_) {
    shared.editor_hint = "Напишите формулу и нажмите Enter"_cp866;
    platform.attach_display(display);
    platform.turn_pointing_into_keys(
        [this](const PointerPress& press) { return pointer_keys(pointing.target, press); });
}

// The installed handler captures this, so it must not outlive the object.
ShellContext::~ShellContext() { platform.turn_pointing_into_keys({}); }

void ShellContext::end_program(bool restore_video_mode) {
    throw ProgramEnd{restore_video_mode, 0, {}};
}

}  // namespace workbench
