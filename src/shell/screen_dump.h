// Pictures of the screen for tests and bug reports: the page as a PNG, the
// character grid and the text layer as UTF-8 text.
#pragma once

#include <string>
#include <string_view>

#include "platform/framebuffer.h"
#include "shell/screen.h"

namespace workbench {

// What a formula-font code shows, as one Unicode character.
char32_t grid_code_character(std::uint8_t code);

// 49 lines, one character per grid cell, trailing spaces trimmed.
std::string grid_dump(const Screen& screen);
// 25 lines, what each text cell last showed.
std::string text_dump(const Screen& screen);

// Writes the page as a 640 x 350 palette PNG; false when the file cannot be written.
bool write_screen_png(const Framebuffer& display, const std::string& path);

std::string utf8(char32_t code_point);
// A CP866 text as UTF-8.
std::string utf8_of_cp866(std::string_view text);

}  // namespace workbench
