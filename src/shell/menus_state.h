// What the menus keep between calls: the list last drawn in a menu window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shell/screen.h"

namespace workbench {

inline constexpr int NO_HIGHLIGHT = -1;

// The page of items that menu_select last left in its window, and the count
// of writes in the window's area right after its last drawing there: while
// that count stands, nothing else has drawn over the list, so a list asked
// for again is not drawn again. Any other write to the area drops it.
struct DrawnMenu {
    bool shown = false;
    std::uint8_t win = 0;
    WindowRecord window;
    int page = 0;
    std::vector<std::string> items;  // the page's items, from the window's top row
    int highlighted_row = NO_HIGHLIGHT;
    std::uint64_t writes = 0;
};

struct MenuState {
    DrawnMenu drawn;
};

}  // namespace workbench
