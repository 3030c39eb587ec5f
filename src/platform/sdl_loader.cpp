// The desktop front end lives in a module of its own (workbench-sdl.so,
// beside the program), opened only when a window is asked for: a headless
// run then starts without loading SDL and the dozens of libraries it needs,
// which used to be most of its start-up time and memory.
#include <dlfcn.h>

#include <climits>
#include <string>

#include "platform/sdl_platform.h"

namespace workbench {

namespace {

constexpr const char* MODULE_NAME = "workbench-sdl.so";
constexpr const char* ENTRY_NAME = "workbench_make_sdl_platform";

using MakePlatform = Platform* (*)(const SdlOptions&, std::string&);

// The module beside the program, else wherever the loader finds it.
void* open_module(std::string& failure) {
    char self[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length > 0) {
        std::string path(self, static_cast<std::size_t>(length));
        path = path.substr(0, path.rfind('/') + 1) + MODULE_NAME;
        if (void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) return module;
        if (const char* reason = dlerror()) failure = reason;
    }
    if (void* module = dlopen(MODULE_NAME, RTLD_NOW | RTLD_LOCAL)) return module;
    if (failure.empty())
        if (const char* reason = dlerror()) failure = reason;
    return nullptr;
}

}  // namespace

std::unique_ptr<Platform> make_sdl_platform(const SdlOptions& options, std::string& error) {
    // Opened once and never closed: the platform's code lives in it.
    std::string failure;
    void* const module = open_module(failure);
    if (!module) {
        error = "cannot load the window front end " + std::string(MODULE_NAME) + ": " + failure;
        return nullptr;
    }
    const auto make = reinterpret_cast<MakePlatform>(dlsym(module, ENTRY_NAME));
    if (!make) {
        error = std::string(MODULE_NAME) + " is not the window front end (no " + ENTRY_NAME + ")";
        return nullptr;
    }
    return std::unique_ptr<Platform>(make(options, error));
}

}  // namespace workbench
