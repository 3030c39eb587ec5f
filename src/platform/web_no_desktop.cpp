// The headless program for node has no desktop window to open.
#include "platform/sdl_platform.h"

namespace workbench {

std::unique_ptr<Platform> make_sdl_platform(const SdlOptions&, std::string& error) {
    error = "this build has no desktop window; use --headless";
    return nullptr;
}

}  // namespace workbench
