// The coordinate saver: cells and the text layer are screen positions,
// whatever drawing origin a tool has set.
#pragma once

#include "platform/framebuffer.h"

namespace workbench {

// For its lifetime this puts the drawing origin at the screen's corner, and
// then gives the tool its own origin back.
class ScreenCoordinates {
public:
    explicit ScreenCoordinates(Framebuffer& display)
        : display_(display), x_(display.origin_x()), y_(display.origin_y()) {
        display_.set_origin(0, 0);
    }
    ~ScreenCoordinates() { display_.set_origin(x_, y_); }
    ScreenCoordinates(const ScreenCoordinates&) = delete;
    ScreenCoordinates& operator=(const ScreenCoordinates&) = delete;

private:
    Framebuffer& display_;
    int x_, y_;
};

}  // namespace workbench
