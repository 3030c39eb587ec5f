// A window named with a number that is not its place in the description.
#include "shell/screen_description.h"

namespace workbench {
constexpr int ANSWER_WINDOW = 2;
constexpr auto SCREEN = describe_screen(
    0, {}, {text_window(1, 1, 1, 10, 0x1F), numbered(ANSWER_WINDOW, grid_window(3, 4, 1, 10, 0x1F))},
    {}, {});
}  // namespace workbench
