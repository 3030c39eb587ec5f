// The program: picks a front end, runs the workbench and writes the dumps
// asked for, whichever way the run ends.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/front_end_options.h"
#include "platform/headless_platform.h"
#include "platform/sdl_platform.h"
#include "shell/animation_export.h"
#include "shell/keystroke_file.h"
#include "shell/keystroke_file_guard.h"
#include "shell/replacing_file.h"
#include "shell/screen_dump.h"
#include "shell/window_dump.h"
#include "app/help_text.h"
#include "app/lesson_help.h"
#include "app/lesson_export.h"
#include "app/workbench.h"

using namespace workbench;

namespace {

// Whole or not at all: the close is checked too, where a full disk shows itself.
bool write_text_file(const std::string& path, const std::string& text) {
    std::string error;
    return replace_file(path, text, error);
}

// The files the run leaves behind, each with its option.
std::vector<std::string> output_paths(const FrontEndOptions& options) {
    std::vector<std::string> paths;
    for (const auto* path : {&options.dump_screen, &options.dump_grid, &options.dump_text, &options.dump_windows,
                             &options.printer, &options.export_animation})
        if (*path) paths.push_back(**path);
    return paths;
}

// An output that is the keystroke file of the run, by any name, is refused
// (said on stderr): before the run starts, and again before the dumps are
// written, when a recording made under another name exists.
bool refuses_keystroke_file(const std::vector<std::string>& paths, const FrontEndOptions& options) {
    for (const std::string& path : paths) {
        if (const auto refused = keystroke_file_refusal(path, options.workbench_arguments)) {
            std::fprintf(stderr, "workbench: %s\n", refused->c_str());
            return true;
        }
    }
    return false;
}

// False when a dump asked for could not be written (each said on stderr).
bool write_dumps(const FrontEndOptions& options, const Workbench& bench) {
    bool all_written = true;
    const auto report = [&](bool written, const std::string& path) {
        if (written) return;
        std::fprintf(stderr, "workbench: cannot write %s\n", path.c_str());
        all_written = false;
    };
    const auto dump = [&](const std::optional<std::string>& path, const auto& write) {
        if (!path) return;
        if (refuses_keystroke_file({*path}, options)) {
            all_written = false;
            return;
        }
        report(write(*path), *path);
    };
    dump(options.dump_screen, [&](const std::string& path) { return write_screen_png(bench.display, path); });
    dump(options.dump_grid, [&](const std::string& path) { return write_text_file(path, grid_dump(bench.screen)); });
    dump(options.dump_text, [&](const std::string& path) { return write_text_file(path, text_dump(bench.screen)); });
    dump(options.dump_windows, [&](const std::string& path) { return write_text_file(path, window_dump(bench.screen)); });
    return all_written;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string error;
    const auto options = parse_front_end_options(arguments, error);
    if (!options) {
        // One line, as for every other failure; --help gives the whole list.
        std::fprintf(stderr, "workbench: %s (workbench --help lists the options)\n", error.c_str());
        return 1;
    }
    if (options->help) {
        std::fputs((help_text() + lesson_help()).c_str(), stdout);
        return 0;
    }
    if (options->version) {
        std::printf("workbench %s\n", WORKBENCH_VERSION);
        return 0;
    }

    if (refuses_keystroke_file(output_paths(*options), *options)) return 1;

    std::unique_ptr<AnimationExport> animation;
    std::unique_ptr<Platform> platform;
    if (options->export_animation) {
        animation = create_animation_export(*options->export_animation, options->animation_scale,
                                            options->workbench_arguments, error);
        if (!animation) {
            std::fprintf(stderr, "workbench: %s\n", error.c_str());
            return 1;
        }
        platform = std::make_unique<AnimationHeadlessPlatform>(*animation);
    } else if (options->headless) {
        platform = std::make_unique<HeadlessPlatform>(options->clipboard);
    } else {
        platform = make_sdl_platform(SdlOptions{options->scale}, error);
        if (!platform) {
            std::fprintf(stderr, "workbench: %s\n", error.c_str());
            return 1;
        }
    }

    auto bench = std::make_unique<Workbench>(*platform);
    bench->printer.device_path = options->printer;
    // A fault of the program itself ends the run too: the dumps still tell what it showed.
    const RunEnd end = run_to_end(*bench, *platform, options->workbench_arguments);
    if (!end.message.empty()) std::fprintf(stderr, "workbench: %s\n", end.message.c_str());
    int status = end.exit_status;
    // However the run ended, a recording is closed so that it plays back.
    finish_recording(*bench);
    if (bench->keystrokes.write_failed && status == 0) status = 1;
    if (!write_dumps(*options, *bench) && status == 0) status = 1;
    // Written however the run ended, so a playback that failed halfway leaves its frames so far.
    if (animation && !animation->finish(bench->display, platform->time_of_day_ms(), error)) {
        std::fprintf(stderr, "workbench: %s\n", error.c_str());
        if (status == 0) status = 1;
    }
    return status;
}
