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
#include "shell/screen_dump.h"
#include "shell/window_dump.h"
#include "app/lesson_export.h"
#include "app/workbench.h"

using namespace workbench;

namespace {

// The close is checked too: it is where a full disk shows itself.
bool write_text_file(const std::string& path, const std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written;
}

// False when a dump asked for could not be written (each said on stderr).
bool write_dumps(const FrontEndOptions& options, const Workbench& bench) {
    bool all_written = true;
    const auto report = [&](bool written, const std::string& path) {
        if (written) return;
        std::fprintf(stderr, "workbench: cannot write %s\n", path.c_str());
        all_written = false;
    };
    if (options.dump_screen) report(write_screen_png(bench.display, *options.dump_screen), *options.dump_screen);
    if (options.dump_grid) report(write_text_file(*options.dump_grid, grid_dump(bench.screen)), *options.dump_grid);
    if (options.dump_text) report(write_text_file(*options.dump_text, text_dump(bench.screen)), *options.dump_text);
    if (options.dump_windows)
        report(write_text_file(*options.dump_windows, window_dump(bench.screen)), *options.dump_windows);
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
        std::fputs(FRONT_END_USAGE, stdout);
        return 0;
    }
    if (options->version) {
        std::printf("workbench %s\n", WORKBENCH_VERSION);
        return 0;
    }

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
