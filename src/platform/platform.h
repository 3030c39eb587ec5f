// The services the workbench asks of the machine it runs on. The core calls
// only this interface; the desktop, headless and browser front ends sit behind it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace workbench {

class Framebuffer;

// Thrown to end the run through the program end: every way out of the
// workbench unwinds to the entry, which writes the dumps and exits with 0.
struct ProgramEnd {
    bool restore_video_mode = true;
    int exit_status = 0;
    std::string message;  // one line for stderr when the run cannot start
};

// A click or a tap on the page: the pixel it hit (0..639, 0..349).
struct PointerPress {
    int x = 0;
    int y = 0;
};

// The keys that do what a pointer press asks where the program stands now:
// in a menu, at a yes/no question, in the formula editor. Empty when the
// press means nothing there.
using PointerKeys = std::function<std::vector<std::uint8_t>(const PointerPress&)>;

struct FileCloser {
    void operator()(std::FILE* file) const { if (file) std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

class Platform {
public:
    virtual ~Platform() = default;

    // The page the front end shows; set once by the workbench context.
    virtual void attach_display(const Framebuffer& screen) { screen_ = &screen; }

    // Switches to the 640 x 350 page and back to the start-up mode.
    virtual void enter_graphics_mode() {}
    virtual void restore_video_mode() {}

    // Keyboard: bytes as the direct character input gives them: 0 then the
    // scan code for an extended key, CP866 for characters. Waits for a key;
    // a front end that can never deliver one throws ProgramEnd.
    virtual int read_key_byte() = 0;
    virtual bool key_available() = 0;

    // Time of day in milliseconds since midnight.
    virtual std::uint32_t time_of_day_ms() = 0;

    // Called by every busy wait: shows the page and handles window events.
    virtual void idle() {}
    // A wait of at most `ms` more milliseconds, called by a wait that knows
    // its end; the caller looks at the clock again after it. A front end
    // with a real clock just idles; a virtual clock may jump there at once.
    virtual void idle_for(std::uint32_t ms) {
        (void)ms;
        idle();
    }

    virtual void bell() {}

    // A front end with a pointer hands each press to this, when the program
    // reads its next key, and queues the keys it gives as if typed: a
    // recording holds only keys.
    virtual void turn_pointing_into_keys(PointerKeys pointer_keys) { pointer_keys_ = std::move(pointer_keys); }

    // A paste or a typed formula line reaches the core as the key Ctrl+V
    // (byte 22) with its text (UTF-8) kept here, taken once by the formula
    // editor, which draws it with ordinary keys. Nothing when there is no text.
    virtual std::optional<std::string> take_pasted_text() { return std::nullopt; }

    // What the user is working in (UTF-8, such as a tool's title; empty on
    // the title and the menus): a window names it in its title bar.
    virtual void name_activity(const std::string& /*name*/) {}

    // Files by name, opened with the C library's modes ("rb", "wb", "ab").
    virtual FileHandle open_file(const char* name, const char* mode) {
        return FileHandle(std::fopen(name, mode));
    }

protected:
    std::vector<std::uint8_t> keys_for(const PointerPress& press) const {
        return pointer_keys_ ? pointer_keys_(press) : std::vector<std::uint8_t>{};
    }

    const Framebuffer* screen_ = nullptr;

private:
    PointerKeys pointer_keys_;
};

}  // namespace workbench
