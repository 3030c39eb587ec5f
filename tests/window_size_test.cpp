#include <gtest/gtest.h>

#include "platform/window_size.h"

namespace workbench {
namespace {

struct SizeCase {
    int usable_width;
    int usable_height;
    int wanted_scale;
    WindowSize window;
};

// Usable areas as a desktop with a panel gives them, and the whole screen.
TEST(WindowSize, TheLargestThatFitsTheUsableAreaAtFourToThree) {
    const SizeCase cases[] = {
        {1024, 768, 0, {970, 728}},     // a school's projector: 1.52, not 1
        {1024, 728, 0, {917, 688}},
        {1366, 768, 0, {970, 728}},     // the commonest laptop: the height decides
        {1366, 741, 0, {934, 701}},
        {1920, 1080, 0, {1280, 960}},   // 2.17: the whole scale 2, every pixel alike
        {1920, 1040, 0, {1280, 960}},
        {2560, 1440, 0, {1280, 960}},  // 3 leaves no room for the title bar: 2
        {3840, 2160, 0, {2560, 1920}},  // 4.4: 4
        {800, 600, 0, {746, 560}},
        {640, 400, 0, {480, 360}},      // smaller than the page: a fraction below 1
        {300, 200, 0, {320, 240}},      // but never below half size
        {0, 0, 0, {1280, 960}},         // unknown: scale 2
        {0, 0, 3, {1920, 1440}},
        {1920, 1080, 1, {640, 480}},    // --scale=N when it fits
        {1920, 1080, 3, {1386, 1040}},  // and as much of it as fits when not
        {1366, 768, 2, {970, 728}},
    };
    for (const SizeCase& c : cases) {
        EXPECT_EQ(window_size(c.usable_width, c.usable_height, c.wanted_scale), c.window)
            << c.usable_width << " x " << c.usable_height << " scale " << c.wanted_scale;
    }
}

}  // namespace
}  // namespace workbench
