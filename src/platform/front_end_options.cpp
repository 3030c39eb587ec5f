#include "platform/front_end_options.h"

#include <charconv>

namespace workbench {

const char* const FRONT_END_USAGE =
    "usage: workbench [front-end options] [tool flags...] [keystroke file]\n"
    "  --headless          no window; a virtual clock; the run ends when a live key is needed\n"
    "  --scale=N           window scale (default 2)\n"
    "  --dump-screen=FILE  write a PNG of the final screen\n"
    "  --dump-grid=FILE    write the character grid as text\n"
    "  --dump-text=FILE    write the text layer as text\n"
    "  --dump-windows=FILE write the screen's windows, named, with their text, as JSON\n"
    "  --printer=PATH      append hard copies to PATH instead of print-NNN.prn/.png\n"
    "  --clipboard=TEXT    with --headless: the text Ctrl+V pastes into the formula editor\n"
    "  --export-animation=FILE  with --headless: write the playback as an animated GIF\n"
    "  --animation-scale=N      the GIF N times as wide (1 to 4) and 4:3 as in the window\n"
    "  --help, --version\n"
    "tool flags: up to 15 arguments of 0 or 1, one per main-menu entry;\n"
    "keystroke file: '*NAME' plays NAME back (quote it, or the shell may expand the *);\n"
    "  any other NAME records into a new file NAME (an existing file is never recorded over).\n"
    "  While recording, the caption key (byte 251: Alt + keypad 2 5 1, or a typed \xE2\x88\x9A)\n"
    "  asks for a caption that the playback shows.\n";

std::optional<FrontEndOptions> parse_front_end_options(std::span<const std::string> arguments,
                                                       std::string& error) {
    FrontEndOptions options;
    std::size_t i = 0;
    for (; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (a.rfind("--", 0) != 0) break;
        auto value_of = [&](const char* name) -> std::optional<std::string> {
            const std::string prefix = std::string(name) + "=";
            if (a.rfind(prefix, 0) == 0) return a.substr(prefix.size());
            return std::nullopt;
        };
        if (a == "--headless") {
            options.headless = true;
        } else if (a == "--help") {
            options.help = true;
        } else if (a == "--version") {
            options.version = true;
        } else if (auto v = value_of("--scale")) {
            int scale = 0;
            auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), scale);
            if (ec != std::errc() || end != v->data() + v->size() || scale < 1 || scale > 8) {
                error = "--scale needs a whole number from 1 to 8";
                return std::nullopt;
            }
            options.scale = scale;
        } else if (auto v = value_of("--dump-screen")) {
            options.dump_screen = *v;
        } else if (auto v = value_of("--dump-grid")) {
            options.dump_grid = *v;
        } else if (auto v = value_of("--dump-text")) {
            options.dump_text = *v;
        } else if (auto v = value_of("--dump-windows")) {
            options.dump_windows = *v;
        } else if (auto v = value_of("--printer")) {
            options.printer = *v;
        } else if (auto v = value_of("--clipboard")) {
            options.clipboard = *v;
        } else if (auto v = value_of("--export-animation")) {
            if (v->empty()) {
                error = "--export-animation needs a file name";
                return std::nullopt;
            }
            options.export_animation = *v;
        } else if (auto v = value_of("--animation-scale")) {
            int scale = 0;
            auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), scale);
            if (ec != std::errc() || end != v->data() + v->size() || scale < 1 || scale > 4) {
                error = "--animation-scale needs a whole number from 1 to 4";
                return std::nullopt;
            }
            options.animation_scale = scale;
        } else {
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    // The export follows the virtual clock: with a window the pace would be
    // the machine's, and a live session has no end to wait for.
    if (options.export_animation && !options.headless) {
        error = "--export-animation needs --headless";
        return std::nullopt;
    }
    if (options.clipboard && !options.headless) {
        error = "--clipboard needs --headless (the window pastes from the desktop's clipboard)";
        return std::nullopt;
    }
    if (options.animation_scale != 0 && !options.export_animation) {
        error = "--animation-scale needs --export-animation";
        return std::nullopt;
    }
    options.workbench_arguments.assign(arguments.begin() + static_cast<std::ptrdiff_t>(i), arguments.end());
    return options;
}

}  // namespace workbench
