// The program's icon, made from its title screen: the title's two pictures,
// a drawn formula over a plotted curve, on the title's blue, 128 x 128.
//
//   title_icon TITLE_SCREEN.png ICON.png
//
// TITLE_SCREEN.png is the program's screen dump of its title screen.
#include <cstdio>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb_image.h"
#include "stb_image_resize.h"
#include "stb_image_write.h"

namespace {

struct Box {
    int left, top, width, height;
};

// The title's formula box and its plot box, outlines included.
constexpr Box FORMULA{7, 12, 147, 62};
constexpr Box PLOT{480, 11, 147, 63};
constexpr int CANVAS = 160;  // the two boxes one above the other, then scaled
constexpr int ICON = 128;
constexpr int CHANNELS = 3;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: title_icon TITLE_SCREEN.png ICON.png\n");
        return 2;
    }
    int width = 0, height = 0, channels = 0;
    unsigned char* screen = stbi_load(argv[1], &width, &height, &channels, CHANNELS);
    if (!screen || width != 640 || height != 350) {
        std::fprintf(stderr, "%s: not a 640 x 350 screen dump\n", argv[1]);
        return 1;
    }
    // The background: the title's blue, read where nothing is drawn.
    const unsigned char* blue = screen + (345 * width + 320) * CHANNELS;
    std::vector<unsigned char> canvas(CANVAS * CANVAS * CHANNELS);
    for (int i = 0; i < CANVAS * CANVAS; ++i)
        for (int c = 0; c < CHANNELS; ++c) canvas[i * CHANNELS + c] = blue[c];
    auto paste = [&](const Box& box, int x0, int y0) {
        for (int y = 0; y < box.height; ++y)
            for (int x = 0; x < box.width; ++x)
                for (int c = 0; c < CHANNELS; ++c)
                    canvas[((y0 + y) * CANVAS + x0 + x) * CHANNELS + c] =
                        screen[((box.top + y) * width + box.left + x) * CHANNELS + c];
    };
    const int x0 = (CANVAS - FORMULA.width) / 2;
    const int gap = (CANVAS - FORMULA.height - PLOT.height) / 3;
    paste(FORMULA, x0, gap);
    paste(PLOT, x0, 2 * gap + FORMULA.height);
    stbi_image_free(screen);

    std::vector<unsigned char> icon(ICON * ICON * CHANNELS);
    if (!stbir_resize_uint8(canvas.data(), CANVAS, CANVAS, 0, icon.data(), ICON, ICON, 0, CHANNELS) ||
        !stbi_write_png(argv[2], ICON, ICON, CHANNELS, icon.data(), ICON * CHANNELS)) {
        std::fprintf(stderr, "%s: cannot write the icon\n", argv[2]);
        return 1;
    }
    return 0;
}
