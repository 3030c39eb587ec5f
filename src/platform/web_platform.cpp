#include "platform/web_platform.h"

#include <emscripten.h>

#include <sys/stat.h>

#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/browser_keys.h"
#include "platform/cp866_keys.h"
#include "platform/framebuffer.h"
#include "platform/key_bar_keys.h"
#include "platform/key_queue.h"
#include "platform/pc_keys.h"

// The page's side of the front end is web/page.js, reached as Module.page.
EM_JS(void, page_draw, (const std::uint8_t* pixels), { Module.page.draw(pixels); });
EM_JS(void, page_show_text, (const char* text, const char* grid, const char* tool, const char* highlighted,
                             const char* windows), {
    Module.page.showText(UTF8ToString(text), UTF8ToString(grid), UTF8ToString(tool), UTF8ToString(highlighted),
                         UTF8ToString(windows));
});
EM_JS(void, page_bell, (), { Module.page.bell(); });
EM_JS(void, page_files_changed, (), { Module.page.filesChanged(); });
EM_JS(void, page_ended, (int status, const char* message), {
    Module.page.ended(status, UTF8ToString(message));
});
EM_JS(double, page_now_ms, (), { return performance.now(); });
EM_JS(double, page_time_of_day_ms, (), {
    const now = new Date();
    return ((now.getHours() * 60 + now.getMinutes()) * 60 + now.getSeconds()) * 1000 +
           now.getMilliseconds();
});
// The two ways back to the browser: until the next key, and for one turn of
// its event loop (after a frame when the canvas changed, so that it is seen).
EM_ASYNC_JS(void, page_wait_for_key, (), { await Module.page.waitForKey(); });
EM_ASYNC_JS(void, page_yield, (int drawn), { await Module.page.yieldToBrowser(drawn !== 0); });

namespace workbench {

namespace {

// Busy loops call idle() and key_available() far more often than a screen
// can change; the program gives the browser a turn at most once a frame.
constexpr double FRAME_MS = 1000.0 / 60.0;

// Where the page writes a key event's KeyboardEvent.code and .key, or a
// piece of typed text, before it calls in.
constexpr std::size_t EVENT_TEXT_SIZE = 64;
constexpr std::size_t TYPED_TEXT_SIZE = 256;
char event_code[EVENT_TEXT_SIZE];
char event_key[EVENT_TEXT_SIZE];
char typed_text[TYPED_TEXT_SIZE];
// A formula as one line (the page's formula line or a paste), UTF-8.
constexpr std::size_t FORMULA_TEXT_SIZE = 1024;
char formula_text[FORMULA_TEXT_SIZE];
// The byte of Ctrl+V: the formula editor takes the text from the platform.
constexpr std::uint8_t PASTE_KEY_BYTE = 22;

class BrowserPage;
BrowserPage* current_page = nullptr;

class BrowserPage final : public WebPlatform {
public:
    explicit BrowserPage(const WebOptions& options)
        : virtual_clock_(options.virtual_clock),
          shown_(static_cast<std::size_t>(SCREEN_WIDTH) * SCREEN_HEIGHT, 0xFF) {
        current_page = this;
    }
    ~BrowserPage() override {
        if (current_page == this) current_page = nullptr;
    }

    void follow_screen_text(std::function<ScreenText()> describe) override {
        describe_ = std::move(describe);
    }

    void program_ended(int exit_status, const std::string& message) override {
        present();
        show_text();
        note_file_changes();
        page_ended(exit_status, message.c_str());
    }

    void enter_graphics_mode() override { present(); }

    int read_key_byte() override {
        if (!has_key()) {
            present();
            show_text();
            if (note_file_changes()) page_files_changed();
            while (!has_key()) {
                if (finish_asked_) throw ProgramEnd{};
                page_wait_for_key();
            }
            last_yield_ms_ = page_now_ms();
        }
        return keys_.take();
    }

    bool key_available() override {
        if (!has_key()) give_the_browser_a_turn();
        if (finish_asked_) throw ProgramEnd{};
        return has_key();
    }

    // The page's "Закончить": the program ends at its next key wait, as at
    // "Конец работы", and a recording is closed whole.
    void ask_to_finish() { finish_asked_ = true; }

    std::uint32_t time_of_day_ms() override {
        if (virtual_clock_) return clock_ms_;
        return static_cast<std::uint32_t>(page_time_of_day_ms());
    }

    void idle() override {
        if (virtual_clock_) ++clock_ms_;
        give_the_browser_a_turn();
    }

    void bell() override { page_bell(); }

    FileHandle open_file(const char* name, const char* mode) override {
        // A recording or a printout: the page keeps it and offers it for
        // download, brought up to date at each key wait while it grows.
        if (std::strpbrk(mode, "wa") != nullptr) written_.emplace(name, FileMark{-1, 0});
        return Platform::open_file(name, mode);
    }

    // A formula line for the formula editor: the text waits here, the key
    // Ctrl+V tells the core.
    bool enter_formula(std::string text) {
        if (!queue_key({PASTE_KEY_BYTE})) return false;
        pasted_text_ = std::move(text);
        return true;
    }
    std::optional<std::string> take_pasted_text() override { return std::exchange(pasted_text_, std::nullopt); }

    // A key goes in whole or not at all, so 0 is never left without its scan code.
    bool queue_key(const std::vector<std::uint8_t>& bytes) { return keys_.push_key(bytes); }
    void queue_pointer(const PointerPress& press) { keys_.push_pointer(press); }

    AltKeypadEntry& alt_keypad() { return alt_keypad_; }

private:
    bool has_key() {
        return keys_.has_key([this](const PointerPress& press) { return keys_for(press); });
    }

    struct FileMark {
        long long size;
        long long modified;
    };

    // True when a file written since the last look has changed.
    bool note_file_changes() {
        bool changed = false;
        for (auto& [name, mark] : written_) {
            struct stat status {};
            const FileMark now = ::stat(name.c_str(), &status) == 0
                                     ? FileMark{static_cast<long long>(status.st_size),
                                                static_cast<long long>(status.st_mtime)}
                                     : FileMark{-2, 0};
            if (now.size != mark.size || now.modified != mark.modified) changed = true;
            mark = now;
        }
        return changed;
    }

    void give_the_browser_a_turn() {
        if (page_now_ms() - last_yield_ms_ < FRAME_MS) return;
        const bool drawn = present();
        page_yield(drawn ? 1 : 0);
        last_yield_ms_ = page_now_ms();
    }

    // Draws the page into the canvas when it changed; true when it did.
    bool present() {
        if (screen_ == nullptr) return false;
        const std::size_t size = shown_.size();
        if (std::memcmp(screen_->data(), shown_.data(), size) == 0) return false;
        std::memcpy(shown_.data(), screen_->data(), size);
        page_draw(shown_.data());
        show_text();
        return true;
    }

    void show_text() {
        if (!describe_) return;
        ScreenText now = describe_();
        if (now.text == text_.text && now.grid == text_.grid && now.tool == text_.tool &&
            now.highlighted == text_.highlighted && now.windows == text_.windows)
            return;
        text_ = std::move(now);
        page_show_text(text_.text.c_str(), text_.grid.c_str(), text_.tool.c_str(), text_.highlighted.c_str(),
                       text_.windows.c_str());
    }

    const bool virtual_clock_;
    std::uint32_t clock_ms_ = 0;
    double last_yield_ms_ = 0;
    std::vector<std::uint8_t> shown_;  // what the canvas shows
    std::function<ScreenText()> describe_;
    ScreenText text_;
    KeyQueue keys_;
    bool finish_asked_ = false;
    AltKeypadEntry alt_keypad_;  // Alt + keypad digits: any byte by its number
    std::optional<std::string> pasted_text_;
    std::map<std::string, FileMark> written_;
};

}  // namespace

std::unique_ptr<WebPlatform> make_web_platform(const WebOptions& options) {
    return std::make_unique<BrowserPage>(options);
}

}  // namespace workbench

// Called by the page. Each returns 1 when the workbench took the event, so
// that the page keeps the browser from acting on it too.
extern "C" {

EMSCRIPTEN_KEEPALIVE char* workbench_event_code() { return workbench::event_code; }
EMSCRIPTEN_KEEPALIVE char* workbench_event_key() { return workbench::event_key; }
EMSCRIPTEN_KEEPALIVE char* workbench_typed_text() { return workbench::typed_text; }
EMSCRIPTEN_KEEPALIVE std::size_t workbench_typed_text_size() { return workbench::TYPED_TEXT_SIZE; }

// A keydown: code and key in their buffers; modifiers 1 Alt, 2 Ctrl, 4 Shift, 8 Num Lock.
EMSCRIPTEN_KEEPALIVE int workbench_key_down(int modifiers) {
    using namespace workbench;
    if (current_page == nullptr) return 0;
    BrowserModifiers held;
    held.alt = (modifiers & 1) != 0;
    held.ctrl = (modifiers & 2) != 0;
    held.shift = (modifiers & 4) != 0;
    held.num_lock = (modifiers & 8) != 0;
    const std::string_view code(event_code, strnlen(event_code, EVENT_TEXT_SIZE));
    const std::string_view key(event_key, strnlen(event_key, EVENT_TEXT_SIZE));
    if (const auto usage = usb_usage_of_code_name(code)) {
        KeyPress press;
        press.usage = *usage;
        press.alt = held.alt;
        press.ctrl = held.ctrl;
        press.shift = held.shift;
        press.num_lock = held.num_lock;
        if (current_page->alt_keypad().key_down(press)) return 1;
    }
    return current_page->queue_key(browser_key_bytes(code, key, held)) ? 1 : 0;
}

// Alt let go: the byte of the keypad digits typed under it, if any.
EMSCRIPTEN_KEEPALIVE int workbench_alt_released() {
    using namespace workbench;
    if (current_page == nullptr) return 0;
    const auto byte = current_page->alt_keypad().alt_released();
    return byte && current_page->queue_key({*byte}) ? 1 : 0;
}

// A key bar button, its data-key name in the code buffer.
EMSCRIPTEN_KEEPALIVE int workbench_key_bar_key() {
    using namespace workbench;
    if (current_page == nullptr) return 0;
    const std::string_view name(event_code, strnlen(event_code, EVENT_TEXT_SIZE));
    return current_page->queue_key(key_bar_key_bytes(name)) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void workbench_finish() {
    if (workbench::current_page != nullptr) workbench::current_page->ask_to_finish();
}

// A click or a tap on the screen, at a pixel of the 640 x 350 page.
EMSCRIPTEN_KEEPALIVE int workbench_pointer(int x, int y) {
    using namespace workbench;
    if (current_page == nullptr) return 0;
    if (x < 0 || y < 0 || x >= SCREEN_WIDTH || y >= SCREEN_HEIGHT) return 0;
    current_page->queue_pointer(PointerPress{x, y});
    return 1;
}

// Text that came without a keydown of its own (an input method, a touch
// keyboard, a paste into the keyboard field), in the typed-text buffer.
EMSCRIPTEN_KEEPALIVE int workbench_text_typed() {
    using namespace workbench;
    if (current_page == nullptr) return 0;
    int taken = 0;
    for (const std::uint8_t byte :
         cp866_key_bytes(std::string_view(typed_text, strnlen(typed_text, TYPED_TEXT_SIZE))))
        taken += current_page->queue_key({byte}) ? 1 : 0;
    return taken;
}

EMSCRIPTEN_KEEPALIVE char* workbench_formula_text() { return workbench::formula_text; }
EMSCRIPTEN_KEEPALIVE std::size_t workbench_formula_text_size() { return workbench::FORMULA_TEXT_SIZE; }

// A formula typed as one line in the page or pasted, in the formula-text
// buffer: the formula editor draws it into its window.
EMSCRIPTEN_KEEPALIVE int workbench_formula_entered() {
    using namespace workbench;
    if (current_page == nullptr) return 0;
    return current_page->enter_formula(std::string(formula_text, strnlen(formula_text, FORMULA_TEXT_SIZE))) ? 1 : 0;
}

}  // extern "C"
