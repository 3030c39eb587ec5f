// The workbench context: everything the shell, the formula engine and the
// tools share for one run. Tests make a fresh one each.
#pragma once

#include "platform/framebuffer.h"
#include "platform/platform.h"
#include "shell/command_line.h"
#include "shell/screen.h"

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

    // The program end: back to the start-up video mode, exit status 0.
    [[noreturn]] void end_program(bool restore_video_mode = true);
};

}  // namespace workbench
