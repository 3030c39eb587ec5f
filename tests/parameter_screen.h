// A screen with what asking for a formula's variables needs: four value
// windows 0..3 with their labels at 4..7 (label offset 4) and a message line,
// window 8 on text row 24.
#pragma once

#include "shell/screen_description.h"
#include "app/workbench.h"

namespace workbench::testing {

inline constexpr int PARAMETER_MESSAGES = 8;

inline constexpr auto PARAMETER_SCREEN = describe_screen(
    0, {},
    {grid_window(40, 42, 5, 10, 0x1F), grid_window(40, 42, 15, 20, 0x1F),
     grid_window(40, 42, 25, 30, 0x1F), grid_window(40, 42, 35, 40, 0x1F),
     grid_window(41, 42, 2, 3, 0x0F), grid_window(41, 42, 12, 13, 0x0F),
     grid_window(41, 42, 22, 23, 0x0F), grid_window(41, 42, 32, 33, 0x0F),
     text_window(24, 24, 0, 79, 0x1D)},
    {}, {});

inline void show_parameter_screen(Workbench& bench) {
    load_screen(bench.screen, PARAMETER_SCREEN);
    bench.shared.message_window = PARAMETER_MESSAGES;
    bench.input_driver.parameter_fields = {4, 4, {0, 1, 2, 3}};
}

}  // namespace workbench::testing
