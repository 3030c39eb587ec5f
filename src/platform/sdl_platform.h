// The desktop front end: a window that shows the page and takes the keyboard.
// Only sdl_platform.cpp sees SDL, so the entry can include this without it.
#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"

namespace workbench {

struct SdlOptions {
    int scale = 0;  // window pixels per page pixel across, 4:3 in height; 0: the largest that fits
};

// Opens the desktop window; on failure returns nullptr and sets `error` to one line.
// What the window's module hands the program: a platform that never throws
// out of the module (the program may carry its own copy of the C++ runtime),
// and says instead that the window was closed.
class WindowPlatform : public Platform {
public:
    virtual bool window_closed() const = 0;
};

std::unique_ptr<Platform> make_sdl_platform(const SdlOptions& options, std::string& error);

}  // namespace workbench
