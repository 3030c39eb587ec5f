// Reading the PNGs the workbench writes, with stb's decoder.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace workbench::testing {

struct DecodedPng {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> samples;  // `channels` bytes a pixel, rows top to bottom
};

// channels 1 gives grey, 3 gives RGB, whatever the file holds; nothing when
// the file is missing or not a PNG.
std::optional<DecodedPng> read_png(const std::string& path, int channels);

}  // namespace workbench::testing
