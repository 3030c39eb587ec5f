/*
 * Connects a run's context to its platform and ends the run by exception.
 */
#include "shell/workbench.h"

#include "shell/cp866.h"

namespace workbench {

Workbench::Workbench(Platform& platform_)
    : platform(platform_), editor_hint("Напишите формулу и нажмите Enter"_cp866) {
    // The display member is already constructed here.
    platform.attach_display(display);
}

void Workbench::end_program(bool restore_video_mode) {
    throw ProgramEnd{restore_video_mode, 0, {}};
}

}  // namespace workbench
