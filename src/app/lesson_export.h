// A whole run of the workbench, and a lesson played into an animated GIF the
// way --export-animation plays it: the page's export after a playback.
#pragma once

#include <span>
#include <string>

#include "platform/platform.h"
#include "app/workbench.h"

namespace workbench {

struct RunEnd {
    int exit_status = 0;
    std::string message;  // one line for the user, empty when there is nothing to say
};

// Runs the workbench with these arguments until it ends, however it ends; a
// fault of the program itself is status 2 with its reason.
RunEnd run_to_end(Workbench& bench, Platform& platform, std::span<const std::string> arguments);

// Plays the workbench arguments (tool flags and '*lesson.c') headless on the
// virtual clock into an animated GIF at `gif_path`, at `scale` as
// --animation-scale gives it (0: 640 x 350). Files the lesson writes
// (printouts) land in the working folder. A playback that fails halfway
// still leaves a whole GIF of its frames so far, and says why it stopped
// (as the message of its end, though the program's status is 0 for it).
struct LessonExportEnd {
    bool written = false;  // a whole GIF is at the path
    RunEnd run;            // how the playback ended, and any failure to write
};
LessonExportEnd export_lesson(const std::string& gif_path, int scale,
                              std::span<const std::string> workbench_arguments);

}  // namespace workbench
