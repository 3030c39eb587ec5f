// The desktop window's size: the page at 4:3 (640 x 480 window pixels per
// scale step), as large as the screen's usable area allows.
#pragma once

namespace workbench {

struct WindowSize {
    int width = 0;
    int height = 0;
    bool operator==(const WindowSize&) const = default;
};

// Room left around the page for the window's frame and title bar.
inline constexpr int WINDOW_FRAME_WIDTH = 8;
inline constexpr int WINDOW_FRAME_HEIGHT = 40;

// The window for a usable screen area of `usable_width` x `usable_height`:
// the largest whole scale that fits when that is 2 or more (every page pixel
// then the same size), else the largest fraction that fits (1366 x 768 and
// 1024 x 768 screens, projectors), never below half size. `wanted_scale`
// (--scale=N, 0 for none) is taken as it is when it fits. An unknown area
// (0 x 0) gives scale 2, or the wanted one.
WindowSize window_size(int usable_width, int usable_height, int wanted_scale);

}  // namespace workbench
