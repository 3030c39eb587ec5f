// png_pixels FILE.png: writes the picture's width, height and RGB samples
// to standard output, so that two PNGs can be compared by what they show.
#include <cstdio>

#include "png_reading.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: png_pixels FILE.png\n", stderr);
        return 2;
    }
    const auto image = workbench::testing::read_png(argv[1], 3);
    if (!image) {
        std::fprintf(stderr, "png_pixels: cannot read %s\n", argv[1]);
        return 1;
    }
    std::printf("%d %d\n", image->width, image->height);
    std::fwrite(image->samples.data(), 1, image->samples.size(), stdout);
    return 0;
}
