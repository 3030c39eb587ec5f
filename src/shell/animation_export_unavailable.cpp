// The lesson export where giflib is not at hand (a browser build made without
// giflib's source, scripts/fetch-giflib): the option is refused with a clear
// line, and nothing else changes.
#include "shell/animation_export.h"

namespace workbench {

class GifStream {};

std::unique_ptr<AnimationExport> AnimationExport::create(const std::string&, int, std::string& error) {
    error = "the lesson export is not part of this build";
    return nullptr;
}

AnimationExport::AnimationExport(std::unique_ptr<GifStream> stream) : stream_(std::move(stream)) {}
AnimationExport::~AnimationExport() = default;
void AnimationExport::observe(const Framebuffer&, std::uint32_t) {}
bool AnimationExport::finish(const Framebuffer&, std::uint32_t, std::string& error) {
    error = "the lesson export is not part of this build";
    return false;
}
int AnimationExport::width() const { return 0; }
int AnimationExport::height() const { return 0; }

bool lesson_export_available() { return false; }

std::unique_ptr<AnimationExport> create_animation_export(const std::string& path, int scale,
                                                         std::span<const std::string>, std::string& error) {
    return AnimationExport::create(path, scale, error);
}

}  // namespace workbench
