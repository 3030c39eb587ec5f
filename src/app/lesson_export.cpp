/*
 * Runs a workbench until it ends, turning a normal return, a program end or an exception into one
 * status and message. The export builds on this: it creates the animation, plays the lesson on a
 * headless platform that draws into it, closes any recording and finishes the GIF last. A playback
 * that stopped early therefore still gets its file.
 */
#include "app/lesson_export.h"

#include <exception>
#include <memory>

#include "shell/animation_export.h"
#include "shell/keystroke_file.h"
#include "shell/startup.h"

namespace workbench {

RunEnd run_to_end(Workbench& bench, Platform& platform, std::span<const std::string> arguments) {
    RunEnd end;
    try {
        start_workbench(bench, arguments);
    } catch (const ProgramEnd& program_end) {
        if (program_end.restore_video_mode) platform.restore_video_mode();
        end.exit_status = program_end.exit_status;
        end.message = program_end.message;
    } catch (const std::exception& error) {
        // A fault of the program itself: the caller still writes what it has.
        platform.restore_video_mode();
        end.exit_status = 2;
        end.message = std::string("internal error: ") + error.what();
    }
    return end;
}

LessonExportEnd export_lesson(const std::string& gif_path, int scale,
                              std::span<const std::string> workbench_arguments) {
    std::string error;
    const std::unique_ptr<AnimationExport> animation =
        create_animation_export(gif_path, scale, workbench_arguments, error);
    if (!animation) return {false, {1, error}};
    AnimationHeadlessPlatform platform(*animation);
    auto bench = std::make_unique<Workbench>(platform);
    LessonExportEnd end{true, run_to_end(*bench, platform, workbench_arguments)};
    // The run's own message wins; a keystroke file that broke off is reported only when there is
    // none, and leaves the status alone.
    if (end.run.message.empty()) end.run.message = bench->keystrokes.broke_off;
    finish_recording(*bench);
    // Only a status of 0 is raised, so the 2 of an internal error stays 2.
    if (bench->keystrokes.write_failed && end.run.exit_status == 0) end.run.exit_status = 1;
    if (!animation->finish(bench->display, platform.time_of_day_ms(), error)) {
        end.written = false;
        // Both reasons are kept, joined as "playback reason; write reason".
        end.run.message = end.run.message.empty() ? error : end.run.message + "; " + error;
        if (end.run.exit_status == 0) end.run.exit_status = 1;
    }
    return end;
}

}  // namespace workbench
