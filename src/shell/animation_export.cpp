#include "shell/animation_export.h"

#include "shell/keystroke_file_guard.h"
#include "shell/replacing_file.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

namespace workbench {

namespace {

constexpr int SHOWN_HEIGHT = 480;  // the window's 4:3 stretch of the 350 lines
constexpr int PALETTE_BITS = 4;
constexpr std::size_t PAGE_PIXELS = static_cast<std::size_t>(SCREEN_WIDTH) * SCREEN_HEIGHT;
constexpr PageRectangle WHOLE_PAGE{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
constexpr PageRectangle ONE_PIXEL{0, 0, 1, 1};

// Frame boundaries are rounded to centiseconds from the start of the run, not
// each delay on its own, so that the delays add up to the run's length.
std::int64_t centiseconds(std::uint32_t ms) { return (static_cast<std::int64_t>(ms) + 5) / 10; }

std::string failure(const std::string& path, int error_number, const char* otherwise) {
    return "cannot write " + path + ": " + (error_number != 0 ? std::strerror(error_number) : otherwise);
}

}  // namespace

PageRectangle changed_rectangle(std::span<const std::uint8_t> before, std::span<const std::uint8_t> after) {
    if (before.size() != PAGE_PIXELS || after.size() != PAGE_PIXELS) return WHOLE_PAGE;
    const auto row_differs = [&](int y) {
        const std::size_t at = static_cast<std::size_t>(y) * SCREEN_WIDTH;
        return std::memcmp(before.data() + at, after.data() + at, SCREEN_WIDTH) != 0;
    };
    int top = 0;
    while (top < SCREEN_HEIGHT && !row_differs(top)) ++top;
    if (top == SCREEN_HEIGHT) return {};
    int bottom = SCREEN_HEIGHT - 1;
    while (!row_differs(bottom)) --bottom;
    int left = SCREEN_WIDTH, right = -1;
    for (int y = top; y <= bottom; ++y) {
        const std::size_t at = static_cast<std::size_t>(y) * SCREEN_WIDTH;
        for (int x = 0; x < left; ++x)
            if (before[at + x] != after[at + x]) { left = x; break; }
        for (int x = SCREEN_WIDTH - 1; x > right; --x)
            if (before[at + x] != after[at + x]) { right = x; break; }
    }
    return {left, top, right - left + 1, bottom - top + 1};
}

// giflib's encoder writing into a file of our own, so that every failed write
// and the close, where a full disk shows itself, are seen.
class GifStream {
public:
    static std::unique_ptr<GifStream> open(const std::string& path, int width, int height,
                                           std::string& error) {
        std::unique_ptr<GifStream> stream(new GifStream(path, width, height));
        // Written beside its name and moved there when whole: a run killed
        // halfway leaves no GIF cut short.
        stream->file_ = ReplacingFile::create(path, error);
        if (!stream->file_) return nullptr;
        int code = 0;
        stream->gif_ = EGifOpen(stream.get(), write_bytes, &code);
        if (!stream->gif_) {
            error = "cannot write " + path + ": " + GifErrorString(code);
            return nullptr;
        }
        // The graphics control blocks that carry the delays are GIF89a.
        EGifSetGifVersion(stream->gif_, true);
        std::array<GifColorType, 16> colours{};
        for (std::size_t i = 0; i < colours.size(); ++i)
            colours[i] = {EGA_PALETTE[i].red, EGA_PALETTE[i].green, EGA_PALETTE[i].blue};
        ColorMapObject* map = GifMakeMapObject(static_cast<int>(colours.size()), colours.data());
        const bool described = map != nullptr &&
                               EGifPutScreenDesc(stream->gif_, width, height, PALETTE_BITS, 0, map) == GIF_OK;
        GifFreeMapObject(map);
        if (!described) {
            stream->close(error);
            if (error.empty()) error = failure(path, 0, "the header cannot be written");
            return nullptr;
        }
        // No looping extension: without one every viewer plays the lesson
        // once and leaves its last screen standing.
        return stream;
    }

    ~GifStream() {
        if (gif_) {
            int code = 0;
            EGifCloseFile(gif_, &code);
        }
    }
    GifStream(const GifStream&) = delete;
    GifStream& operator=(const GifStream&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }

    // One frame: `rectangle` of the page `picture`, drawn over what is shown
    // and left there, for `delay_cs` centiseconds.
    void frame(const std::vector<std::uint8_t>& picture, PageRectangle rectangle, int delay_cs) {
        if (failed()) return;
        const int left = rectangle.left * width_ / SCREEN_WIDTH;
        const int right = (rectangle.left + rectangle.width) * width_ / SCREEN_WIDTH;
        // The first and one past the last output rows whose page row is inside.
        const auto first_row_of = [&](int page_row) { return (page_row * height_ + SCREEN_HEIGHT - 1) / SCREEN_HEIGHT; };
        const int top = first_row_of(rectangle.top);
        const int bottom = first_row_of(rectangle.top + rectangle.height);

        const GraphicsControlBlock control{DISPOSE_DO_NOT, false, delay_cs, NO_TRANSPARENT_COLOR};
        std::array<GifByteType, 4> extension{};
        const std::size_t length = EGifGCBToExtension(&control, extension.data());
        if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension.data()) != GIF_OK ||
            EGifPutImageDesc(gif_, left, top, right - left, bottom - top, false, nullptr) != GIF_OK) {
            fail();
            return;
        }
        line_.resize(static_cast<std::size_t>(right - left));
        int line_row = -1;  // the page row in line_: a stretched row repeats it
        for (int y = top; y < bottom; ++y) {
            const int page_row = y * SCREEN_HEIGHT / height_;
            if (page_row != line_row) {
                const std::uint8_t* row = picture.data() + static_cast<std::size_t>(page_row) * SCREEN_WIDTH;
                for (int x = left; x < right; ++x)
                    line_[static_cast<std::size_t>(x - left)] = row[x * SCREEN_WIDTH / width_];
                line_row = page_row;
            }
            if (EGifPutLine(gif_, line_.data(), right - left) != GIF_OK) {
                fail();
                return;
            }
        }
    }

    // The trailer and the close; false with the reason when anything failed.
    bool close(std::string& error) {
        if (gif_) {
            int code = 0;
            if (EGifCloseFile(gif_, &code) != GIF_OK) fail();
            gif_ = nullptr;
        }
        if (!file_) return !failed();
        if (!failed()) {
            const bool committed = file_->commit(error);
            file_.reset();
            return committed;
        }
        file_.reset();  // what was written goes, the old file stays
        error = failure(path_, error_number_, "write error");
        return false;
    }

private:
    GifStream(std::string path, int width, int height) : path_(std::move(path)), width_(width), height_(height) {}

    static int write_bytes(GifFileType* gif, const GifByteType* bytes, int length) {
        auto* stream = static_cast<GifStream*>(gif->UserData);
        if (!stream->file_ || stream->failed()) return 0;
        errno = 0;
        const std::size_t written =
            std::fwrite(bytes, 1, static_cast<std::size_t>(length), stream->file_->stream());
        if (written != static_cast<std::size_t>(length)) stream->fail();
        return static_cast<int>(written);
    }

    bool failed() const { return failed_; }
    // The first failure's reason is the one to tell.
    void fail() {
        if (!failed_) error_number_ = errno;
        failed_ = true;
    }

    std::string path_;
    int width_;
    int height_;
    std::unique_ptr<ReplacingFile> file_;
    GifFileType* gif_ = nullptr;
    bool failed_ = false;
    int error_number_ = 0;
    std::vector<GifPixelType> line_;
};

std::unique_ptr<AnimationExport> AnimationExport::create(const std::string& path, int scale, std::string& error) {
    scale = std::clamp(scale, 0, LARGEST_ANIMATION_SCALE);
    const int width = scale == 0 ? SCREEN_WIDTH : SCREEN_WIDTH * scale;
    const int height = scale == 0 ? SCREEN_HEIGHT : SHOWN_HEIGHT * scale;
    std::unique_ptr<GifStream> stream = GifStream::open(path, width, height, error);
    if (!stream) return nullptr;
    return std::unique_ptr<AnimationExport>(new AnimationExport(std::move(stream)));
}

AnimationExport::AnimationExport(std::unique_ptr<GifStream> stream)
    : stream_(std::move(stream)), seen_(PAGE_PIXELS, 0) {}

AnimationExport::~AnimationExport() = default;

int AnimationExport::width() const { return stream_->width(); }
int AnimationExport::height() const { return stream_->height(); }

// Until its first drawing the page is black, from the start of the run.
void AnimationExport::observe(const Framebuffer& page, std::uint32_t now_ms) {
    if (finished_ || seen_revision_ == page.revision()) return;
    seen_revision_ = page.revision();
    if (std::memcmp(page.data(), seen_.data(), PAGE_PIXELS) == 0) return;
    // A change soon after the last one replaces it in the frame being collected.
    if (now_ms - collected_start_ms_ >= SHORTEST_FRAME_MS) {
        close_collected_frame();
        collected_start_ms_ = now_ms;
    }
    std::memcpy(seen_.data(), page.data(), PAGE_PIXELS);
}

void AnimationExport::close_collected_frame() {
    if (!held_) {
        // The first frame is the whole page: viewers differ in what they show beneath it.
        held_ = HeldFrame{collected_start_ms_, seen_, WHOLE_PAGE};
        return;
    }
    const PageRectangle changed = changed_rectangle(held_->picture, seen_);
    // Back where the held frame was (a change undone within one frame): that frame lasts on.
    if (changed.empty()) return;
    write_held_frame(collected_start_ms_);
    held_ = HeldFrame{collected_start_ms_, seen_, changed};
}

void AnimationExport::write_held_frame(std::uint32_t end_ms) {
    std::int64_t delay = std::max<std::int64_t>(0, centiseconds(end_ms) - centiseconds(held_->start_ms));
    std::int64_t part = std::min<std::int64_t>(delay, LONGEST_DELAY_CS);
    stream_->frame(held_->picture, held_->rectangle, static_cast<int>(part));
    for (delay -= part; delay > 0; delay -= part) {
        part = std::min<std::int64_t>(delay, LONGEST_DELAY_CS);
        stream_->frame(held_->picture, ONE_PIXEL, static_cast<int>(part));
    }
}

bool AnimationExport::finish(const Framebuffer& page, std::uint32_t now_ms, std::string& error) {
    if (finished_) return true;
    observe(page, now_ms);
    close_collected_frame();
    write_held_frame(std::max(now_ms, held_->start_ms));
    finished_ = true;
    return stream_->close(error);
}

bool lesson_export_available() { return true; }

std::unique_ptr<AnimationExport> create_animation_export(const std::string& path, int scale,
                                                         std::span<const std::string> workbench_arguments,
                                                         std::string& error) {
    if (auto refused = keystroke_file_refusal(path, workbench_arguments)) {
        error = *refused;
        return nullptr;
    }
    return AnimationExport::create(path, scale, error);
}

}  // namespace workbench
