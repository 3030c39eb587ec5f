#include "platform/sdl_platform.h"

#include <SDL.h>

#include <array>
#include <chrono>
#include <clocale>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/cp866_keys.h"
#include "platform/framebuffer.h"
#include "platform/key_queue.h"
#include "platform/pc_keys.h"
#include "platform/window_size.h"

namespace workbench {

namespace {


// Busy loops call idle() and key_available() far more often than a screen
// can change; uploading the page more often than this is wasted work.
constexpr std::uint64_t PRESENT_INTERVAL_MS = 15;

// While waiting for a key the page does not change; the timeout only bounds
// how late a quit request from outside the window is seen.
constexpr int KEY_WAIT_TIMEOUT_MS = 100;

// The byte Ctrl+V gives; the core takes the pasted text from the platform then.
constexpr std::uint8_t PASTE_KEY_BYTE = 22;

// The bell: a short square wave.
constexpr int BELL_SAMPLE_RATE = 22050;
constexpr int BELL_FREQUENCY = 800;
constexpr int BELL_DURATION_MS = 100;
constexpr std::int16_t BELL_AMPLITUDE = 4000;

constexpr const char* WINDOW_TITLE = "workbench";

// SDL's scancodes are the USB usage codes that the shared key table is keyed by.
static_assert(SDL_SCANCODE_A == usb::A && SDL_SCANCODE_0 == usb::DIGIT_0 &&
              SDL_SCANCODE_F1 == usb::F1 && SDL_SCANCODE_UP == usb::UP &&
              SDL_SCANCODE_KP_ENTER == usb::KEYPAD_ENTER && SDL_SCANCODE_KP_PERIOD == usb::KEYPAD_PERIOD);

// The letter a Latin layout puts on the key, for Ctrl with a letter.
char layout_letter(const SDL_Keysym& keysym) {
    return keysym.sym >= SDLK_a && keysym.sym <= SDLK_z ? static_cast<char>(keysym.sym) : 0;
}

std::array<std::uint32_t, 16> argb_palette() {
    std::array<std::uint32_t, 16> colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const Rgb& rgb = EGA_PALETTE[i];
        colours[i] = 0xFF000000u | std::uint32_t{rgb.red} << 16 | std::uint32_t{rgb.green} << 8 |
                     std::uint32_t{rgb.blue};
    }
    return colours;
}

std::vector<std::int16_t> bell_samples() {
    const int count = BELL_SAMPLE_RATE * BELL_DURATION_MS / 1000;
    std::vector<std::int16_t> samples(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Half periods counted in samples: even ones high, odd ones low.
        const bool high = (i * 2 * BELL_FREQUENCY / BELL_SAMPLE_RATE) % 2 == 0;
        samples[static_cast<std::size_t>(i)] = high ? BELL_AMPLITUDE : -BELL_AMPLITUDE;
    }
    return samples;
}

constexpr const char* NO_DISPLAY =
    "the window needs a display, and there is none here (DISPLAY and WAYLAND_DISPLAY are not set); "
    "workbench --headless runs without one";

std::string display_error() {
    std::string reason = SDL_GetError();
    if (reason.empty()) reason = "no reason given";
    for (char& c : reason) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return "the window needs a display, and none could be opened (SDL: " + reason +
           "); workbench --headless runs without one";
}

bool set(const char* variable) {
    const char* value = SDL_getenv(variable);
    return value != nullptr && *value != '\0';
}

// Without a display SDL would fall back to a driver that draws nowhere, and
// the workbench would wait for keys from a window no one can see. Those are
// left out unless SDL_VIDEODRIVER names one (the variable wins over a hint).
// With neither an X nor a Wayland display named, their drivers are left out
// too: the Wayland library would only complain on stderr before failing.
void allow_only_real_displays() {
    const bool x_display = set("DISPLAY");
    const bool wayland_display = set("WAYLAND_DISPLAY");
    std::string drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string name = SDL_GetVideoDriver(i);
        if (name == "offscreen" || name == "dummy" || name == "evdev") continue;
        if (name == "x11" && !x_display) continue;
        if (name == "wayland" && !wayland_display) continue;
        if (!drivers.empty()) drivers += ',';
        drivers += name;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

// X converts the title bar's UTF-8 by the C library's character type: the
// user's when it is UTF-8, else C.UTF-8. (Only the character type: numbers
// are read and written as before.)
void use_utf8_characters() {
    const char* chosen = std::setlocale(LC_CTYPE, "");
    const std::string name = chosen != nullptr ? chosen : "";
    if (name.find("UTF-8") == std::string::npos && name.find("utf8") == std::string::npos)
        std::setlocale(LC_CTYPE, "C.UTF-8");
}

// SDL itself: started first and shut down last.
class SdlSession {
public:
    SdlSession() {
        use_utf8_characters();
        allow_only_real_displays();
        started_ = SDL_Init(SDL_INIT_VIDEO) == 0;
    }
    ~SdlSession() { SDL_Quit(); }
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;
    bool started() const { return started_; }
    // Whether a display was named at all, for the line that says why not.
    static bool display_named() { return set("SDL_VIDEODRIVER") || set("DISPLAY") || set("WAYLAND_DISPLAY"); }

private:
    bool started_ = false;
};

struct SdlDestroyer {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};

enum class Audio { NotOpened, Open, Unavailable };

class SdlPlatform final : public WindowPlatform {
public:
    SdlPlatform() : colours_(argb_palette()) {}
    ~SdlPlatform() override;

    // Creates the (hidden) window; false with `error` set when there is no display.
    bool open(const SdlOptions& options, std::string& error);

    void enter_graphics_mode() override { show(); }
    void restore_video_mode() override;
    int read_key_byte() override;
    bool key_available() override;
    std::optional<std::string> take_pasted_text() override { return std::exchange(pasted_text_, std::nullopt); }
    void name_activity(const std::string& name) override;
    std::uint32_t time_of_day_ms() override;
    void idle() override;
    void bell() override;
    bool window_closed() const override { return closed_; }

private:
    void show();
    bool present_due() const { return SDL_GetTicks64() - last_present_ms_ >= PRESENT_INTERVAL_MS; }
    void present();
    void draw_sharp(SDL_Renderer* renderer);
    void toggle_full_screen();
    void pump_events();
    void handle_event(const SDL_Event& event);
    void take_key_down(const SDL_Keysym& keysym);
    void paste_clipboard();
    void queue_key(std::initializer_list<std::uint8_t> bytes);
    void take_pointer(const SDL_MouseButtonEvent& button);
    bool has_key() {
        return key_bytes_.has_key([this](const PointerPress& press) { return keys_for(press); });
    }
    void open_audio();

    SdlSession session_;
    std::unique_ptr<SDL_Window, SdlDestroyer> window_;
    std::unique_ptr<SDL_Renderer, SdlDestroyer> renderer_;
    std::unique_ptr<SDL_Texture, SdlDestroyer> texture_;
    // The page at a whole multiple of its size, drawn with sharp pixels and
    // then scaled smoothly down to the window: no pixel wider than another.
    std::unique_ptr<SDL_Texture, SdlDestroyer> enlarged_;
    int enlarged_width_ = 0;
    int enlarged_height_ = 0;
    const std::array<std::uint32_t, 16> colours_;
    bool shown_ = false;
    bool closed_ = false;  // the user closed the window; the program ends
    bool redraw_needed_ = false;
    std::uint64_t last_present_ms_ = 0;

    KeyQueue key_bytes_;
    // The modifiers of the last key event: a character typed with Alt or Ctrl
    // held was already taken from its key event, and its text must not count.
    Uint16 last_key_modifiers_ = KMOD_NONE;
    AltKeypadEntry alt_keypad_;  // Alt + keypad digits: any byte by its number
    std::optional<std::string> pasted_text_;  // the last Ctrl+V's, until the editor takes it

    Audio audio_ = Audio::NotOpened;
    SDL_AudioDeviceID audio_device_ = 0;
    std::vector<std::int16_t> bell_;
};

SdlPlatform::~SdlPlatform() {
    if (audio_device_ != 0) SDL_CloseAudioDevice(audio_device_);
}

bool SdlPlatform::open(const SdlOptions& options, std::string& error) {
    if (!session_.started()) {
        error = SdlSession::display_named() ? display_error() : NO_DISPLAY;
        return false;
    }
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{};
    const WindowSize size = window_size(usable.w, usable.h, options.scale);
    window_.reset(SDL_CreateWindow(WINDOW_TITLE, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                                   size.height, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (window_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
    if (renderer_) {
        texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STREAMING, SCREEN_WIDTH, SCREEN_HEIGHT));
        // Sharp pixels: the page is drawn in single pixels and thin lines.
        if (texture_) SDL_SetTextureScaleMode(texture_.get(), SDL_ScaleModeNearest);
    }
    if (!texture_) {
        error = display_error();
        return false;
    }
    SDL_StartTextInput();
    return true;
}

void SdlPlatform::name_activity(const std::string& name) {
    const std::string title = name.empty() ? WINDOW_TITLE : name + " \xE2\x80\x94 " + WINDOW_TITLE;
    SDL_SetWindowTitle(window_.get(), title.c_str());
}

void SdlPlatform::toggle_full_screen() {
    const bool full = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    redraw_needed_ = true;
}

void SdlPlatform::show() {
    SDL_ShowWindow(window_.get());
    SDL_RaiseWindow(window_.get());
    shown_ = true;
    present();
}

void SdlPlatform::restore_video_mode() {
    SDL_HideWindow(window_.get());
    shown_ = false;
}

void SdlPlatform::present() {
    last_present_ms_ = SDL_GetTicks64();
    redraw_needed_ = false;
    if (!shown_) return;
    SDL_Renderer* renderer = renderer_.get();
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    void* pixels = nullptr;
    int pitch = 0;
    if (screen_ != nullptr && SDL_LockTexture(texture_.get(), nullptr, &pixels, &pitch) == 0) {
        const std::uint8_t* source = screen_->data();
        for (int y = 0; y < SCREEN_HEIGHT; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + y * pitch);
            for (int x = 0; x < SCREEN_WIDTH; ++x) row[x] = colours_[*source++ & 15];
        }
        SDL_UnlockTexture(texture_.get());
        draw_sharp(renderer);
    }
    SDL_RenderPresent(renderer);
}

// The page onto the largest 4:3 area of the window (black bars beside it):
// enlarged with sharp pixels to the next whole multiple of its size, then
// smoothly down to the area, so that at a fractional scale every page pixel
// looks the same size instead of some one window pixel wider.
void SdlPlatform::draw_sharp(SDL_Renderer* renderer) {
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0 || width <= 0 || height <= 0) return;
    SDL_Rect area{0, 0, width, width * 3 / 4};
    if (area.h > height) area = {0, 0, height * 4 / 3, height};
    area.x = (width - area.w) / 2;
    area.y = (height - area.h) / 2;
    const int across = (area.w + SCREEN_WIDTH - 1) / SCREEN_WIDTH;
    const int down = (area.h + SCREEN_HEIGHT - 1) / SCREEN_HEIGHT;
    const int enlarged_width = SCREEN_WIDTH * across;
    const int enlarged_height = SCREEN_HEIGHT * down;
    if (SDL_RenderTargetSupported(renderer) &&
        (enlarged_width != enlarged_width_ || enlarged_height != enlarged_height_ || !enlarged_)) {
        enlarged_.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                          enlarged_width, enlarged_height));
        if (enlarged_) SDL_SetTextureScaleMode(enlarged_.get(), SDL_ScaleModeLinear);
        enlarged_width_ = enlarged_width;
        enlarged_height_ = enlarged_height;
    }
    if (enlarged_ && SDL_SetRenderTarget(renderer, enlarged_.get()) == 0) {
        SDL_RenderCopy(renderer, texture_.get(), nullptr, nullptr);
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_RenderCopy(renderer, enlarged_.get(), nullptr, &area);
        return;
    }
    SDL_RenderCopy(renderer, texture_.get(), nullptr, &area);  // sharp, without the smooth step
}

void SdlPlatform::pump_events() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle_event(event);
}

void SdlPlatform::handle_event(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        closed_ = true;
        break;
    case SDL_KEYDOWN:
        last_key_modifiers_ = event.key.keysym.mod;
        take_key_down(event.key.keysym);
        break;
    case SDL_KEYUP:
        last_key_modifiers_ = event.key.keysym.mod;
        if (event.key.keysym.scancode == SDL_SCANCODE_LALT || event.key.keysym.scancode == SDL_SCANCODE_RALT) {
            if (const auto byte = alt_keypad_.alt_released()) queue_key({*byte});
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT) take_pointer(event.button);
        break;
    case SDL_TEXTINPUT:
        if ((last_key_modifiers_ & (KMOD_ALT | KMOD_CTRL)) == 0) {
            for (std::uint8_t byte : cp866_key_bytes(event.text.text)) queue_key({byte});
        }
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
            event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            event.window.event == SDL_WINDOWEVENT_RESTORED) {
            redraw_needed_ = true;
        }
        break;
    default:
        break;
    }
}

// Keys that type no text. Characters come from the text events instead, so
// that the layout (Russian or Latin, Shift, Caps Lock) decides what they are.
void SdlPlatform::take_key_down(const SDL_Keysym& keysym) {
    KeyPress press;
    press.usage = static_cast<std::uint16_t>(keysym.scancode);
    press.alt = (keysym.mod & KMOD_ALT) != 0;
    press.ctrl = (keysym.mod & KMOD_CTRL) != 0;
    press.shift = (keysym.mod & KMOD_SHIFT) != 0;
    press.num_lock = (keysym.mod & KMOD_NUM) != 0;
    press.layout_letter = layout_letter(keysym);
    if (alt_keypad_.key_down(press)) return;
    // F11 and Alt+Enter: full screen and back, as most programs do; the
    // workbench itself has no use for either.
    const bool enter = keysym.scancode == SDL_SCANCODE_RETURN || keysym.scancode == SDL_SCANCODE_KP_ENTER;
    if ((keysym.scancode == SDL_SCANCODE_F11 && !press.alt && !press.ctrl) || (enter && press.alt && !press.ctrl))
        return toggle_full_screen();
    if (is_paste_shortcut(press)) return paste_clipboard();
    if (const auto key = pc_key_bytes(press)) {
        if (key->count == 1) queue_key({key->bytes[0]});
        else queue_key({key->bytes[0], key->bytes[1]});
    }
}

// Ctrl+V: the clipboard's text waits for the formula editor, which is told
// by the key byte 22 (its own Ctrl+V) and draws the text with keys.
void SdlPlatform::paste_clipboard() {
    char* text = SDL_GetClipboardText();  // "" when there is none
    pasted_text_ = std::string(text != nullptr ? text : "");
    SDL_free(text);
    queue_key({PASTE_KEY_BYTE});
}

// A key goes in whole or not at all, so 0 is never left without its scan code.
void SdlPlatform::queue_key(std::initializer_list<std::uint8_t> bytes) { key_bytes_.push_key(bytes); }

// A click on the page: SDL gives it in the renderer's logical size (the page
// stretched to 4:3), which is scaled back to the page's pixels. A double
// click comes as two presses, the second one choosing.
void SdlPlatform::take_pointer(const SDL_MouseButtonEvent& button) {
    int width = 0, height = 0;
    SDL_RenderGetLogicalSize(renderer_.get(), &width, &height);
    if (width <= 0 || height <= 0) SDL_GetRendererOutputSize(renderer_.get(), &width, &height);
    if (width <= 0 || height <= 0 || button.x < 0 || button.y < 0) return;
    const PointerPress press{button.x * SCREEN_WIDTH / width, button.y * SCREEN_HEIGHT / height};
    if (press.x < SCREEN_WIDTH && press.y < SCREEN_HEIGHT) key_bytes_.push_pointer(press);
}

int SdlPlatform::read_key_byte() {
    if (!has_key()) {
        // Keys reach only a window that is on the screen.
        if (!shown_) show();
        pump_events();
        present();
        while (!has_key() && !closed_) {
            SDL_Event event;
            if (SDL_WaitEventTimeout(&event, KEY_WAIT_TIMEOUT_MS)) {
                handle_event(event);
                pump_events();
            }
            if (redraw_needed_) present();
        }
    }
    if (!has_key()) return 0;  // closed: the program looks and ends
    return key_bytes_.take();
}

bool SdlPlatform::key_available() {
    // The long computations poll here between steps: they get the page shown
    // as they draw it, but no more often than a screen can change.
    if (!has_key() && present_due()) {
        pump_events();
        present();
    }
    return has_key();
}

void SdlPlatform::idle() {
    if (!present_due()) return;
    pump_events();
    present();
}

// The clock that every pause is timed with: a monotonic one, folded into a
// day as the keystroke clock expects, so that midnight, a change of daylight
// saving time or a correction of the system clock never mis-times a wait.
std::uint32_t SdlPlatform::time_of_day_ms() {
    const auto since_start = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    constexpr std::int64_t DAY_MS = 24LL * 60 * 60 * 1000;
    return static_cast<std::uint32_t>(since_start.count() % DAY_MS);
}

void SdlPlatform::open_audio() {
    audio_ = Audio::Unavailable;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    SDL_AudioSpec wanted{};
    wanted.freq = BELL_SAMPLE_RATE;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 512;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to whatever the device really takes.
    audio_device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (audio_device_ == 0) return;
    bell_ = bell_samples();
    SDL_PauseAudioDevice(audio_device_, 0);
    audio_ = Audio::Open;
}

void SdlPlatform::bell() {
    if (audio_ == Audio::NotOpened) open_audio();
    if (audio_ != Audio::Open) return;
    const auto bell_bytes = static_cast<Uint32>(bell_.size() * sizeof(std::int16_t));
    // A run of bells sounds one after another, but never piles up behind.
    if (SDL_GetQueuedAudioSize(audio_device_) > bell_bytes) return;
    SDL_QueueAudio(audio_device_, bell_.data(), bell_bytes);
}

}  // namespace

}  // namespace workbench

// The one symbol of the loadable front end (sdl_loader.cpp opens it), so
// that a run without a window never loads SDL and its libraries. Nothing is
// thrown out of here: null with `error` set when there is no window.
extern "C" [[gnu::visibility("default")]] workbench::WindowPlatform* workbench_make_sdl_platform(
    const workbench::SdlOptions& options, std::string& error) noexcept {
    try {
        auto platform = std::make_unique<workbench::SdlPlatform>();
        if (!platform->open(options, error)) return nullptr;
        return platform.release();
    } catch (...) {
        error = "out of memory";
        return nullptr;
    }
}
