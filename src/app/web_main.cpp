// The program in the browser: the page gives the arguments (the tool flags
// and a keystroke file from its address), the run ends with the page told.
// After a playback the page may ask for the lesson as an animated GIF.
#include <cstdio>
#include <memory>
#include <string_view>
#include <string>
#include <vector>

#include "platform/web_platform.h"
#include "shell/animation_export.h"
#include "shell/keystroke_file.h"
#include "shell/pointing.h"
#include "shell/screen_dump.h"
#include "shell/window_dump.h"
#include "app/lesson_export.h"
#include "app/workbench.h"

using namespace workbench;

namespace {

// The title of the tool whose screen is up, empty in the main menu.
std::string tool_in_use(const Workbench& bench) {
    const MainMenuState& menu = bench.main_menu;
    if (!menu.in_tool || menu.current_tool >= menu.menu_count) return {};
    const std::string_view title = menu.menu[menu.current_tool].title;
    return utf8_of_cp866(title.substr(0, title.find('\0')));
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    WebOptions options;
    if (!arguments.empty() && arguments.front() == "--fast") {
        options.virtual_clock = true;
        arguments.erase(arguments.begin());
    }
    const std::unique_ptr<WebPlatform> platform = make_web_platform(options);
    auto bench = std::make_unique<Workbench>(*platform);
    platform->follow_screen_text([&bench] {
        return ScreenText{text_dump(bench->screen), grid_dump(bench->screen), tool_in_use(*bench),
                          utf8_of_cp866(highlighted_text(bench->pointing.target)),
                          window_dump(bench->screen, SpokenLabels::Included)};
    });
    const RunEnd end = run_to_end(*bench, *platform, arguments);
    if (!end.message.empty()) std::fprintf(stderr, "workbench: %s\n", end.message.c_str());
    // However the run ended, a recording is closed so that it plays back.
    finish_recording(*bench);
    // A keystroke file that broke off says so on stderr alone, which the
    // page's user never sees: the page shows it instead of a plain end.
    platform->program_ended(end.exit_status, end.message.empty() ? bench->keystrokes.broke_off : end.message);
    return end.exit_status;
}

namespace {
LessonExportEnd last_export;
}  // namespace

// Called by the page once the program has ended (Web.cmake exports them).
extern "C" {

int workbench_lesson_export_available() { return lesson_export_available() ? 1 : 0; }

// The lesson played again headless, exactly as --export-animation plays it,
// into the GIF at `gif_path`: `arguments` are the workbench's, one a line.
// 1 when a whole GIF was written (also for a playback that stopped halfway).
int workbench_export_lesson(const char* gif_path, int scale, const char* arguments) {
    std::vector<std::string> lines;
    for (std::string_view rest = arguments; !rest.empty();) {
        const std::size_t end = rest.find('\n');
        if (end != 0) lines.emplace_back(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    last_export = export_lesson(gif_path, scale, lines);
    return last_export.written ? 1 : 0;
}

// Why the last export's playback stopped short, or why no GIF was written;
// empty when the lesson ran to its end.
const char* workbench_export_message() { return last_export.run.message.c_str(); }

}  // extern "C"
