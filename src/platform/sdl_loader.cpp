// The desktop front end lives in a module of its own (workbench-sdl.so,
// beside the program), opened only when a window is asked for: a headless
// run then starts without loading SDL and the dozens of libraries it needs,
// which used to be most of its start-up time and memory.
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <utility>

#include "platform/sdl_platform.h"

namespace workbench {

namespace {

constexpr const char* MODULE_NAME = "workbench-sdl.so";
constexpr const char* ENTRY_NAME = "workbench_make_sdl_platform";

using MakePlatform = WindowPlatform* (*)(const SdlOptions&, std::string&);

// The module's platform, seen through one that ends the program here when
// the window was closed: the end is thrown by the program's own code, never
// out of the module, whose C++ runtime may be another copy than ours.
class ClosablePlatform final : public Platform {
public:
    explicit ClosablePlatform(std::unique_ptr<WindowPlatform> window) : window_(std::move(window)) {}

    void attach_display(const Framebuffer& screen) override {
        Platform::attach_display(screen);
        window_->attach_display(screen);
    }
    void enter_graphics_mode() override {
        window_->enter_graphics_mode();
        end_if_closed();
    }
    void restore_video_mode() override { window_->restore_video_mode(); }
    int read_key_byte() override { return after(window_->read_key_byte()); }
    bool key_available() override { return after(window_->key_available()); }
    std::uint32_t time_of_day_ms() override { return after(window_->time_of_day_ms()); }
    void idle() override {
        window_->idle();
        end_if_closed();
    }
    void idle_for(std::uint32_t ms) override {
        window_->idle_for(ms);
        end_if_closed();
    }
    void bell() override {
        window_->bell();
        end_if_closed();
    }
    FileHandle open_file(const char* name, const char* mode) override {
        return window_->open_file(name, mode);
    }
    // The window's clicks are turned into keys by the program's code.
    void turn_pointing_into_keys(PointerKeys pointer_keys) override {
        window_->turn_pointing_into_keys(std::move(pointer_keys));
    }
    std::optional<std::string> take_pasted_text() override { return window_->take_pasted_text(); }
    void name_activity(const std::string& name) override { window_->name_activity(name); }

private:
    template <typename T>
    T after(T value) {
        end_if_closed();
        return value;
    }
    void end_if_closed() {
        if (window_->window_closed()) throw ProgramEnd{};
    }

    std::unique_ptr<WindowPlatform> window_;
};

// Where the module lies relative to the program: beside it in the build
// tree, in the package's own library folder once installed (bin/workbench,
// lib/workbench/workbench-sdl.so).
constexpr const char* MODULE_FOLDERS[] = {"", "../lib/workbench/"};

// The module relative to the program, else wherever the loader finds it.
void* open_module(std::string& failure) {
    char self[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length > 0) {
        const std::string program(self, static_cast<std::size_t>(length));
        const std::string folder = program.substr(0, program.rfind('/') + 1);
        for (const char* relative : MODULE_FOLDERS) {
            const std::string path = folder + relative + MODULE_NAME;
            if (void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) return module;
            // A module that is there but does not load says more than one
            // that is missing elsewhere.
            const char* reason = dlerror();
            if (reason && (failure.empty() || access(path.c_str(), F_OK) == 0)) failure = reason;
        }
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
    std::unique_ptr<WindowPlatform> window(make(options, error));
    if (!window) return nullptr;
    return std::make_unique<ClosablePlatform>(std::move(window));
}

}  // namespace workbench
