// Running build/workbench headless as a user would, and reading its dumps.
#pragma once

#include <string>
#include <vector>

#include "typed_keys.h"

namespace workbench::testing {

// One window of the window dump.
struct DumpedWindow {
    int number = 0;
    std::string name;  // empty for an unnamed window
    int index = 0;
    std::string kind;  // "text" or "grid"
    int top = 0, left = 0, bottom = 0, right = 0;
    int background = 0, foreground = 0;
    std::vector<std::string> rows;  // one per row of the window, trailing blanks dropped
};

// One named frame of the window dump: a plot area or an axis, in pixels.
struct DumpedFrame {
    int number = 0;
    std::string name;
    int index = 0;
    bool filled = false;
    int colour = 0;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct WorkbenchRun {
    int exit_status = -1;
    std::string stderr_text;
    std::vector<std::string> grid;   // 49 lines, UTF-8
    std::vector<std::string> text;   // 25 lines, UTF-8
    std::vector<unsigned char> pixels;  // 640 x 350 colour numbers, empty if unreadable
    std::vector<DumpedWindow> windows;
    std::vector<DumpedFrame> frames;
    int pixel(int x, int y) const { return pixels.empty() ? -1 : pixels[y * 640 + x]; }
};

// Runs the program with --headless and all three dumps, then the given
// arguments; `name` keeps each test's files apart.
WorkbenchRun run_workbench(const std::string& name, const std::vector<std::string>& arguments);

std::string read_file(const std::string& path);

// Writes a keystroke file in the test output folder: the header, the start
// element, then the given records (each a run of elements such as "13,0,0,"),
// one per line.
void write_keystroke_file(const std::string& name, const std::vector<std::string>& records);

// The title wait takes the first key; Enter then opens the first tool offered.
extern const TypedKeys OPEN_TOOL;

// A dump's cells without the blanks around them.
std::string trimmed(std::string text);

// Writes a keystroke file in which the keys follow one another 10 ms apart,
// ending with the end record after them.
void write_typed_keys(const std::string& name, const TypedKeys& keys);

// Plays the keys (written as NAME.c) with the given tool flags. The run must
// end normally with its grid and text dumps; without them there is nothing
// to read, so the test stops there.
WorkbenchRun run_keys(const std::string& name, const std::vector<std::string>& flags,
                      const TypedKeys& keys);

std::vector<std::string> split_lines(const std::string& text);

// The characters of a UTF-8 line from column `first` (one character per cell).
std::string cells(const std::string& line, int first, int count);

// The window the tool calls `name` (the `index`th of those so named); the
// test fails when the screen has none.
const DumpedWindow& window(const WorkbenchRun& run, const std::string& name, int index = 0);
// Its rows, each trimmed, joined by "|".
std::string window_text(const WorkbenchRun& run, const std::string& name, int index = 0);
// The frame of that name; throws if the screen has none.
const DumpedFrame& frame(const WorkbenchRun& run, const std::string& name, int index = 0);
// The pixels of one colour inside a frame, its edges included.
int pixels_inside(const WorkbenchRun& run, const DumpedFrame& frame, int colour);

// What the tools' screens share.

// The message line at the bottom left, trimmed.
std::string message_line(const WorkbenchRun& run);

// The answer window below the parameter windows (the expression-value and
// limit tools): both rows, trimmed, joined by "|".
std::string answer(const WorkbenchRun& run);

// A run of a tool that ends in a verdict (the identity check and the
// derivative check).
struct CheckRun {
    WorkbenchRun run;
    // The verdict window, trimmed.
    std::string verdict() const;
    std::string message() const { return message_line(run); }
    std::string grid(int row, int first, int count) const {
        return cells(run.grid[row], first, count);
    }
};

}  // namespace workbench::testing
