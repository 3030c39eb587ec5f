// Options of the front end: they come first and begin with "--"; the first
// other argument starts the workbench's own command line.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace workbench {

struct FrontEndOptions {
    bool headless = false;
    int scale = 0;  // --scale=N; 0: the largest that fits the screen
    std::optional<std::string> dump_screen;
    std::optional<std::string> dump_grid;
    std::optional<std::string> dump_text;
    std::optional<std::string> dump_windows;
    std::optional<std::string> printer;
    std::optional<std::string> clipboard;  // headless: what Ctrl+V pastes
    std::optional<std::string> export_animation;  // a GIF of the headless run
    int animation_scale = 0;  // 1..4 across, 4:3 as in the window; 0: the page's own 640 x 350
    bool help = false;
    bool version = false;
    std::vector<std::string> workbench_arguments;
};

// Returns nothing and sets `error` for an option it does not know.
std::optional<FrontEndOptions> parse_front_end_options(std::span<const std::string> arguments,
                                                       std::string& error);

extern const char* const FRONT_END_USAGE;

}  // namespace workbench
