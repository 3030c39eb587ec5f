// A headless run as an animated GIF: one frame for each change of the page,
// each shown as long as the virtual clock kept it, so that a recorded lesson
// plays in any browser or slide at its recorded pace.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/framebuffer.h"
#include "platform/headless_platform.h"

namespace workbench {

// A rectangle of page pixels: columns left..left+width-1, rows top..top+height-1.
struct PageRectangle {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const PageRectangle&) const = default;
};

// The smallest rectangle holding every pixel in which two pages differ.
PageRectangle changed_rectangle(std::span<const std::uint8_t> before, std::span<const std::uint8_t> after);

// Browsers show a shorter frame delay than this as a slow default, so changes
// closer together are shown as one frame.
inline constexpr std::uint32_t SHORTEST_FRAME_MS = 20;
// A frame's delay is 16 bits of centiseconds; a longer wait is carried on
// by frames that repeat one pixel of the page.
inline constexpr int LONGEST_DELAY_CS = 65535;
inline constexpr int LARGEST_ANIMATION_SCALE = 4;

class GifStream;

class AnimationExport {
public:
    // Creates (or replaces) the file. `scale` 0 keeps the page's 640 x 350;
    // 1..4 gives 640·scale x 480·scale, the height stretched as the window shows it.
    // Returns nothing and one line in `error` when the file cannot be created.
    static std::unique_ptr<AnimationExport> create(const std::string& path, int scale, std::string& error);
    ~AnimationExport();
    AnimationExport(const AnimationExport&) = delete;
    AnimationExport& operator=(const AnimationExport&) = delete;

    // The page as it is at `now_ms`; called as often as the clock moves.
    void observe(const Framebuffer& page, std::uint32_t now_ms);
    // The page at the end of the run: the last frame, then the trailer. False
    // with one line in `error` when the file could not be written.
    bool finish(const Framebuffer& page, std::uint32_t now_ms, std::string& error);

    int width() const;
    int height() const;

private:
    struct HeldFrame {
        std::uint32_t start_ms = 0;
        std::vector<std::uint8_t> picture;
        PageRectangle rectangle;
    };

    explicit AnimationExport(std::unique_ptr<GifStream> stream);
    void close_collected_frame();
    void write_held_frame(std::uint32_t end_ms);

    std::unique_ptr<GifStream> stream_;
    std::optional<std::uint64_t> seen_revision_;
    // The page as last seen; the frame being collected shows it from collected_start_ms_.
    std::vector<std::uint8_t> seen_;
    std::uint32_t collected_start_ms_ = 0;
    // The frame before it, complete but not written while its delay is unknown.
    std::optional<HeldFrame> held_;
    bool finished_ = false;
};

// The headless front end that shows the exporter the page at every tick of
// its virtual clock, before the tick.
class AnimationHeadlessPlatform final : public HeadlessPlatform {
public:
    explicit AnimationHeadlessPlatform(AnimationExport& animation) : animation_(animation) {}
    void idle() override {
        if (screen_ != nullptr) animation_.observe(*screen_, time_of_day_ms());
        HeadlessPlatform::idle();
    }
    // A wait jumps to its end; the page does not change while it lasts, so
    // one look at its start tells the exporter all there is.
    void idle_for(std::uint32_t ms) override {
        if (screen_ != nullptr) animation_.observe(*screen_, time_of_day_ms());
        HeadlessPlatform::idle_for(ms);
    }

private:
    AnimationExport& animation_;
};

// False in a build without giflib, where every export is refused.
bool lesson_export_available();

// The export named by --export-animation, refused when it would overwrite the
// keystroke file that the workbench arguments play back or record.
std::unique_ptr<AnimationExport> create_animation_export(const std::string& path, int scale,
                                                         std::span<const std::string> workbench_arguments,
                                                         std::string& error);

}  // namespace workbench
