// The program in the browser: the page gives the arguments (the tool flags
// and a keystroke file from its address), the run ends with the page told.
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "platform/web_platform.h"
#include "shell/screen_dump.h"
#include "shell/startup.h"
#include "app/workbench.h"

using namespace workbench;

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    WebOptions options;
    if (!arguments.empty() && arguments.front() == "--fast") {
        options.virtual_clock = true;
        arguments.erase(arguments.begin());
    }
    const std::unique_ptr<WebPlatform> platform = make_web_platform(options);
    auto bench = std::make_unique<Workbench>(*platform);
    platform->follow_screen_text(
        [&bench] { return ScreenText{text_dump(bench->screen), grid_dump(bench->screen)}; });
    int status = 0;
    std::string message;
    try {
        start_workbench(*bench, arguments);
    } catch (const ProgramEnd& end) {
        if (end.restore_video_mode) platform->restore_video_mode();
        message = end.message;
        status = end.exit_status;
    } catch (const std::exception& error) {
        platform->restore_video_mode();
        message = std::string("internal error: ") + error.what();
        status = 2;
    }
    if (!message.empty()) std::fprintf(stderr, "workbench: %s\n", message.c_str());
    platform->program_ended(status, message);
    return status;
}
