#pragma once

#include "shell/screen.h"

namespace workbench {

// Loads the title screen and draws its ellipse over the small coordinate picture.
void show_title_screen(Screen& screen);

}  // namespace workbench
