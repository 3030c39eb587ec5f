#include "png_reading.h"

#include <cstdlib>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb_image.h>

namespace workbench::testing {

std::optional<DecodedPng> read_png(const std::string& path, int channels) {
    // stbi_load would read anything it knows; only PNG is wanted here.
    int width = 0;
    int height = 0;
    int in_file = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &in_file, channels);
    if (!pixels) return std::nullopt;
    DecodedPng png{width, height, {}};
    png.samples.assign(pixels, pixels + static_cast<std::size_t>(width) * height * channels);
    stbi_image_free(pixels);
    return png;
}

}  // namespace workbench::testing
