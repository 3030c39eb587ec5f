/*
 * Turns the command line into a FrontEndOptions, or into one error message and no options at all.
 * A single pass sorts the arguments: those that begin with "-" are matched against the known
 * options, the others are kept in their order for the workbench. Rules that tie two options
 * together are checked after the pass, so --headless may stand before or after the options that
 * need it.
 */
#include "platform/front_end_options.h"

#include <charconv>

namespace workbench {

// The ranges 1 to 8 and 1 to 4 are repeated by hand in the checks and error texts of
// parse_front_end_options, so they change together.
const char* const FRONT_END_USAGE =
    "usage: workbench [options] [tool flags] [keystroke file]\n"
    "options (an argument that begins with - is always an option):\n"
    "  --headless          no window; a virtual clock; the run ends when a live key is needed\n"
    "  --scale=N           window scale 1 to 8 (default: the largest that fits the screen)\n"
    "  --dump-screen=FILE  write a PNG of the final screen\n"
    "  --dump-grid=FILE    write the character grid as text\n"
    "  --dump-text=FILE    write the text layer as text\n"
    "  --dump-windows=FILE write the screen's windows, named, with their text, as JSON\n"
    "  --printer=PATH      append hard copies to PATH instead of print-NNN.prn/.png\n"
    "  --clipboard=TEXT    with --headless: the text Ctrl+V pastes into the formula editor\n"
    "  --export-animation=FILE  with --headless: write the playback as an animated GIF\n"
    "  --animation-scale=N      the GIF N times as wide (1 to 4) and 4:3 as in the window\n"
    "  -h, --help, --version\n";

// Stops at the first fault, with `error` set and nullopt returned; on success `error` is left
// untouched. An option given twice keeps its last value.
std::optional<FrontEndOptions> parse_front_end_options(std::span<const std::string> arguments,
                                                       std::string& error) {
    FrontEndOptions options;
    std::string missing;  // the option whose file name is empty
    // An argument that begins with "-" is an option wherever it stands, so a
    // mistyped option never becomes the name of a new recording.
    for (const std::string& a : arguments) {
        // An empty argument is passed on too; the test for it must come first, since front() on an
        // empty string is undefined.
        if (a.empty() || a.front() != '-') {
            options.workbench_arguments.push_back(a);
            continue;
        }
        // The "=" is part of the prefix, so "--scale=3" gives "3", while a bare "--scale" matches
        // nothing and ends as an unknown option.
        auto value_of = [&](const char* name) -> std::optional<std::string> {
            const std::string prefix = std::string(name) + "=";
            if (a.rfind(prefix, 0) == 0) return a.substr(prefix.size());
            return std::nullopt;
        };
        // An empty name is still returned as a value, so that the chain below stops at this
        // option; nullopt would let it fall through to "unknown option".
        auto file_of = [&](const char* name) -> std::optional<std::string> {
            auto v = value_of(name);
            if (v && v->empty()) missing = name;
            return v;
        };
        if (a == "--headless") {
            options.headless = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad option further along still makes the whole call
            // fail.
            options.help = true;
        } else if (a == "--version") {
            options.version = true;
        } else if (auto v = value_of("--scale")) {
            int scale = 0;
            auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), scale);
            // from_chars stops at the first character that is no digit: "3x" yields 3 with `end`
            // short of the text's end, and only that comparison rejects it. Empty text and
            // overflow are caught by `ec`.
            if (ec != std::errc() || end != v->data() + v->size() || scale < 1 || scale > 8) {
                error = "--scale needs a whole number from 1 to 8";
                return std::nullopt;
            }
            options.scale = scale;
        } else if (auto v = file_of("--dump-screen")) {
            options.dump_screen = *v;
        } else if (auto v = file_of("--dump-grid")) {
            options.dump_grid = *v;
        } else if (auto v = file_of("--dump-text")) {
            options.dump_text = *v;
        } else if (auto v = file_of("--dump-windows")) {
            options.dump_windows = *v;
        } else if (auto v = file_of("--printer")) {
            options.printer = *v;
        } else if (auto v = value_of("--clipboard")) {
            // Read by value_of, not file_of: an empty text is accepted here.
            options.clipboard = *v;
        } else if (auto v = file_of("--export-animation")) {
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
        if (!missing.empty()) {
            error = missing + " needs a file name";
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
    // Accepted scales start at 1, so 0 stands for an option that was not given.
    if (options.animation_scale != 0 && !options.export_animation) {
        error = "--animation-scale needs --export-animation";
        return std::nullopt;
    }
    return options;
}

}  // namespace workbench
