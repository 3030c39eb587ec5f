#include "shell/workbench.h"

namespace workbench {

Workbench::Workbench(Platform& platform_) : platform(platform_) {
    platform.attach_display(display);
}

void Workbench::end_program(bool restore_video_mode) {
    throw ProgramEnd{restore_video_mode};
}

}  // namespace workbench
