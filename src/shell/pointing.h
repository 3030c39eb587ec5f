// Pointing as keys: a click or a tap becomes the keys that do the same where
// the program waits (moving a menu's highlight, choosing the highlighted
// item, moving the editor's cursor), so a recording holds only keys and
// plays back in any build.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "shell/key_codes.h"
#include "shell/pointing_state.h"

namespace workbench {

class ShellContext;

// The key bytes that do what a press at `press` asks of `target`; empty when
// it hits nothing there. In a menu a press on an item moves the highlight
// there and a press on the highlighted item chooses it (so a double click
// chooses); at a yes/no question likewise with Да and Нет; in the editor a
// press on a cell of its window moves the cursor there.
std::vector<std::uint8_t> pointer_keys(const PointingTarget& target, const PointerPress& press);

// read_key, with pointer presses acting on `target` meanwhile.
KeyCode read_key_pointed(ShellContext& workbench, const PointingTarget& target);

// The highlighted menu item or the highlighted answer (CP866), for screen
// readers; empty when nothing is highlighted.
std::string highlighted_text(const PointingTarget& target);

}  // namespace workbench
