// A layout whose parameter field is a text window.
#include "tools/tool_layout.h"

namespace workbench {
constexpr auto SCREEN = describe_screen(
    0, {}, {text_window(23, 23, 1, 42, 0x1D), text_window(1, 1, 1, 10, 0x1F),
            grid_window(3, 4, 1, 10, 0x1F)},
    {}, {});
constexpr std::uint8_t CLEAR[] = {0, 0};
constexpr ToolLayout LAYOUT{SCREEN, CLEAR, 0, NO_KEY_HELP, {1, 1, {1}}};
}  // namespace workbench
