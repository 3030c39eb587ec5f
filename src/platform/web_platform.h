// The browser front end: the page's canvas, its keyboard, its bell and its
// files. Only web_platform.cpp sees emscripten, so the entry can include this
// without it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/platform.h"

namespace workbench {

// What the page's text elements show: the text layer (25 lines) and the
// character grid (49 lines), as the dumps write them.
// Besides, for screen readers and the page's title: the tool in use, the
// highlighted menu item or answer (UTF-8, empty when there is none) and
// the screen's windows as the window dump writes them, with their labels.
struct ScreenText {
    std::string text;
    std::string grid;
    std::string tool;
    std::string highlighted;
    std::string windows;
};

class WebPlatform : public Platform {
public:
    // The screen's text, asked for whenever the page is brought up to date.
    virtual void follow_screen_text(std::function<ScreenText()> describe) = 0;
    // The last screen is shown and the page told that the run is over.
    virtual void program_ended(int exit_status, const std::string& message) = 0;
};

struct WebOptions {
    // The virtual clock of the headless front end: a played keystroke file
    // runs as fast as the machine can, without the recorded pauses.
    bool virtual_clock = false;
};

std::unique_ptr<WebPlatform> make_web_platform(const WebOptions& options);

}  // namespace workbench
