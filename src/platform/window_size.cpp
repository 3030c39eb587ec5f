/*
 * Turns the usable screen area and an optional wanted scale into a window size, from its arguments
 * alone.
 */
#include "platform/window_size.h"

#include <algorithm>
#include <cmath>

#include "platform/framebuffer.h"

namespace workbench {

namespace {

constexpr int SHOWN_WIDTH = SCREEN_WIDTH;  // the page's 640 columns
constexpr int SHOWN_HEIGHT = 480;          // its 350 lines as a 4:3 tube showed them
constexpr int DEFAULT_SCALE = 2;
constexpr double SMALLEST_SCALE = 0.5;

WindowSize at_scale(double scale) {
    return {static_cast<int>(std::floor(SHOWN_WIDTH * scale)), static_cast<int>(std::floor(SHOWN_HEIGHT * scale))};
}

}  // namespace

WindowSize window_size(int usable_width, int usable_height, int wanted_scale) {
    if (usable_width <= 0 || usable_height <= 0) return at_scale(wanted_scale > 0 ? wanted_scale : DEFAULT_SCALE);
    // The tighter direction decides: 1920 x 1080 leaves min(2.99, 2.17), so 1280 x 960 by default.
    const double room = std::min(static_cast<double>(usable_width - WINDOW_FRAME_WIDTH) / SHOWN_WIDTH,
                                 static_cast<double>(usable_height - WINDOW_FRAME_HEIGHT) / SHOWN_HEIGHT);
    // Room can be negative on a tiny area; this still gives 320 x 240.
    const double fits = std::max(room, SMALLEST_SCALE);
    // Too large a wish gets the unrounded fit: 3 on 1920 x 1080 becomes about 2.17.
    if (wanted_scale > 0) return at_scale(std::min<double>(wanted_scale, fits));
    return at_scale(fits >= 2.0 ? std::floor(fits) : fits);
}

}  // namespace workbench
