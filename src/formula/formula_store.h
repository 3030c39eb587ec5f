// The formula store: F2 copies the formula of a window into one of four
// entries, F1 pastes it back into any window large enough.
#pragma once

#include "shell/screen.h"

namespace workbench {

class EngineContext;

// True when entry `number` now holds the window's formula, or when the
// window is empty (the entry stays as it was); false when the formula does
// not fit in the entry, which then also stays as it was.
bool store_formula(EngineContext& workbench, const WindowRecord& window, int number);

}  // namespace workbench
