// What a pointer press would act on while the program waits for a key: the
// menu, the yes/no question or the formula editor that is reading keys now.
#pragma once

#include <span>
#include <string_view>
#include <variant>

#include "shell/screen.h"

namespace workbench {

// A list menu: the page of items starting at `page`, the highlight on
// window row `selected`.
struct MenuPointing {
    WindowRecord window;
    std::span<const std::string_view> items;
    int count = 0;
    int page = 0;
    int selected = 0;
};

// "? Да Нет": "Да" at window row `row`, column `yes_column` (relative to the
// window), "Нет" three columns further right; `choice` 1 Да, 0 Нет.
struct YesNoPointing {
    WindowRecord window;
    int row = 0;
    int yes_column = 0;
    int choice = 1;
};

// The formula editor's window and its cursor, in grid cells of the screen.
struct EditorPointing {
    WindowRecord window;
    int row = 0;
    int col = 0;
};

using PointingTarget = std::variant<std::monostate, MenuPointing, YesNoPointing, EditorPointing>;

struct PointingState {
    PointingTarget target;
};

}  // namespace workbench
