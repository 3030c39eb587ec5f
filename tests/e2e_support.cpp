/*
 * Plays the workbench program as a child process and turns the files it leaves behind into values
 * a test can check. A list of keys becomes a keystroke file, the program runs headless on it, and
 * its picture, grid, text and window dumps are read back into one WorkbenchRun. The lookups then
 * work on that record alone, without going back to disk. All files of a run share the output
 * folder and the run's name, so two runs of the same name overwrite each other.
 */
#include "e2e_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <sys/wait.h>

#include "platform/framebuffer.h"
#include <nlohmann/json.hpp>

#include "png_reading.h"
#include "shell/key_codes.h"

namespace workbench::testing {

// A file that cannot be opened reads as an empty string, so a missing dump shows up later as zero
// lines and not as an error here.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A newline ends a line and does not start one: "a\n\nb\n" gives "a", "" and "b", with no empty
// fourth line.
std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// The result is `count` characters wide even past the end of the line: "ab" from column 1 for 3
// gives "b" and two blanks.
std::string cells(const std::string& line, int first, int count) {
    std::string out;
    int column = 0;
    for (std::size_t i = 0; i < line.size();) {
        std::size_t length = 1;
        const auto lead = static_cast<unsigned char>(line[i]);
        // The lead byte tells how many bytes the character takes, so `i` moves by bytes while
        // `column` moves by one per character.
        if (lead >= 0xF0) length = 4;
        else if (lead >= 0xE0) length = 3;
        else if (lead >= 0xC0) length = 2;
        if (column >= first && column < first + count) out += line.substr(i, length);
        i += length;
        ++column;
    }
    // Trimmed dumps: missing cells are blanks.
    for (; column < first + count; ++column)
        if (column >= first) out += ' ';
    return out;
}

void write_keystroke_file(const std::string& name, const std::vector<std::string>& records) {
    // The array is named after the file up to its first dot, so "plot.c" declares plot[].
    std::string text = "unsigned char far " + name.substr(0, name.find('.')) + "[]={\r\n'\xFD',\r\n";
    for (const std::string& record : records) text += record + "\r\n";
    text += "};";
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // program is started on it. Binary mode keeps the "\r\n" and the 0xFD byte as written.
    std::ofstream(std::string(TEST_OUTPUT_DIR) + "/" + name, std::ios::binary) << text;
}

const TypedKeys OPEN_TOOL = {' ', KEY_ENTER};

std::string trimmed(std::string text) {
    const auto first = text.find_first_not_of(' ');
    // Without this, substr would throw on a text that is empty or all blanks.
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void write_typed_keys(const std::string& name, const TypedKeys& keys) {
    std::vector<std::string> records;
    for (int key : keys.codes) {
        // Codes above 255 carry their key in the upper byte and are written as a 0 and that byte:
        // 0x4800 becomes "0,72,10,0,".
        if (key > 255)
            records.push_back("0," + std::to_string(key >> 8) + ",10,0,");
        else
            records.push_back(std::to_string(key) + ",10,0,");
    }
    records.push_back("255,10,0,");
    write_keystroke_file(name, records);
}

WorkbenchRun run_keys(const std::string& name, const std::vector<std::string>& flags,
                      const TypedKeys& keys) {
    write_typed_keys(name + ".c", keys);
    std::vector<std::string> arguments = flags;
    arguments.push_back("*" + name + ".c");
    WorkbenchRun run = run_workbench(name, arguments);
    // A bad exit status is only recorded, and the dumps are still returned. Missing dumps throw
    // below, because callers index the lines directly.
    EXPECT_EQ(run.exit_status, 0) << run.stderr_text;
    EXPECT_EQ(run.grid.size(), 49u);
    EXPECT_EQ(run.text.size(), 25u);
    if (run.grid.size() != 49u || run.text.size() != 25u) throw std::runtime_error("no dumps");
    return run;
}

// Needs at least 24 text lines, which run_keys guarantees and a bare run_workbench does not.
std::string message_line(const WorkbenchRun& run) { return trimmed(cells(run.text[23], 1, 42)); }

// The reference points into `run.windows`, so the run must outlive it.
const DumpedWindow& window(const WorkbenchRun& run, const std::string& name, int index) {
    for (const DumpedWindow& w : run.windows)
        if (w.name == name && w.index == index) return w;
    throw std::runtime_error("no window \"" + name + "\" " + std::to_string(index) + " on the screen");
}

std::string window_text(const WorkbenchRun& run, const std::string& name, int index) {
    const DumpedWindow& w = window(run, name, index);
    std::string out;
    for (std::size_t row = 0; row < w.rows.size(); ++row) {
        // Blank rows keep their separator, so an empty row above "5" gives "|5".
        if (row) out += '|';
        out += trimmed(w.rows[row]);
    }
    return out;
}

const DumpedFrame& frame(const WorkbenchRun& run, const std::string& name, int index) {
    for (const DumpedFrame& f : run.frames)
        if (f.name == name && f.index == index) return f;
    throw std::runtime_error("no frame \"" + name + "\" " + std::to_string(index) + " on the screen");
}

// When the picture was unreadable, pixel() returns -1 everywhere and the count for a real colour
// is 0. A test expecting 0 should therefore also check that `pixels` is not empty.
int pixels_inside(const WorkbenchRun& run, const DumpedFrame& frame, int colour) {
    int count = 0;
    for (int y = frame.y1; y <= frame.y2; ++y)
        for (int x = frame.x1; x <= frame.x2; ++x) count += run.pixel(x, y) == colour;
    return count;
}

std::string answer(const WorkbenchRun& run) { return window_text(run, "answer"); }

std::string CheckRun::verdict() const { return window_text(run, "verdict"); }

// at() throws when a key is absent; only the index may be left out, and then counts as 0.
static DumpedFrame read_frame(const nlohmann::json& entry) {
    DumpedFrame f;
    f.number = entry.at("frame");
    f.name = entry.at("name");
    f.index = entry.value("index", 0);
    f.filled = entry.at("fill") == "filled";
    f.colour = entry.at("colour");
    f.x1 = entry.at("x1");
    f.y1 = entry.at("y1");
    f.x2 = entry.at("x2");
    f.y2 = entry.at("y2");
    return f;
}

static void read_windows(const std::string& path, WorkbenchRun& run) {
    // With exceptions turned off, a missing or malformed dump parses to a discarded value, which
    // is not an array, and the run keeps its empty lists.
    const nlohmann::json dump = nlohmann::json::parse(read_file(path), nullptr, false);
    if (!dump.is_array()) return;
    for (const nlohmann::json& entry : dump) {
        // Frames and windows share one array; the "frame" key tells them apart.
        if (entry.contains("frame")) {
            run.frames.push_back(read_frame(entry));
            continue;
        }
        DumpedWindow w;
        w.number = entry.at("number");
        if (!entry.at("name").is_null()) w.name = entry.at("name");
        w.index = entry.value("index", 0);
        w.kind = entry.at("kind");
        w.top = entry.at("top");
        w.left = entry.at("left");
        w.bottom = entry.at("bottom");
        w.right = entry.at("right");
        w.background = entry.at("background");
        w.foreground = entry.at("foreground");
        w.rows = split_lines(entry.at("text").get<std::string>());
        // Brings the list to one entry per screen row, as split_lines gives fewer when the text
        // ends early: top 3 and bottom 5 make 3 rows.
        w.rows.resize(static_cast<std::size_t>(w.bottom - w.top + 1));
        run.windows.push_back(std::move(w));
    }
}

// Maps each RGB triple back to its palette number. The exact size check matters because pixel()
// indexes with a fixed width of 640.
static std::vector<unsigned char> read_png_colours(const std::string& path) {
    const std::optional<DecodedPng> image = read_png(path, 3);
    if (!image || image->width != SCREEN_WIDTH || image->height != SCREEN_HEIGHT) return {};
    const std::vector<unsigned char>& rgb = image->samples;
    std::vector<unsigned char> colours(SCREEN_WIDTH * SCREEN_HEIGHT);
    for (std::size_t i = 0; i < colours.size(); ++i) {
        int found = -1;
        for (int c = 0; c < 16; ++c)
            if (EGA_PALETTE[c].red == rgb[3 * i] && EGA_PALETTE[c].green == rgb[3 * i + 1] &&
                EGA_PALETTE[c].blue == rgb[3 * i + 2])
                found = c;
        if (found < 0) return {};  // not the palette: the dump is wrong
        colours[i] = static_cast<unsigned char>(found);
    }
    return colours;
}

static std::string shell_quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        // Nothing can be escaped inside single quotes, so the quote is closed, an escaped one
        // added, and a new one opened: it's becomes 'it'\''s'.
        if (c == '\'') out += "'\\''";
        else out += c;
    }
    return out + "'";
}

WorkbenchRun run_workbench(const std::string& name, const std::vector<std::string>& arguments) {
    // The command changes folder before it uses these paths, so the output folder and the program
    // must be given as absolute paths.
    const std::string base = std::string(TEST_OUTPUT_DIR) + "/" + name;
    // Keystroke files are named relative to the output folder, as a user names them.
    std::string command = "cd " + shell_quote(TEST_OUTPUT_DIR) + " && " +
                          shell_quote(WORKBENCH_BINARY) + " --headless" +
                          " --dump-screen=" + shell_quote(base + ".png") +
                          " --dump-grid=" + shell_quote(base + ".grid") +
                          " --dump-text=" + shell_quote(base + ".text") +
                          " --dump-windows=" + shell_quote(base + ".windows");
    for (const std::string& a : arguments) command += " " + shell_quote(a);
    command += " 2>" + shell_quote(base + ".stderr");
    // The arguments, one per line, so that scripts/compare-screens can play
    // the same run with another build of the program.
    {
        std::ofstream args(base + ".args", std::ios::binary);
        for (const std::string& a : arguments) args << a << '\n';
    }
    // Dumps of an earlier run go first; otherwise a program that stopped before writing its own
    // would be judged by the old ones.
    std::remove((base + ".png").c_str());
    std::remove((base + ".grid").c_str());
    std::remove((base + ".text").c_str());
    std::remove((base + ".windows").c_str());
    WorkbenchRun run;
    const int status = std::system(command.c_str());
    // A shell that did not exit normally gives -1, which no real exit status (0 to 255) can equal.
    run.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.stderr_text = read_file(base + ".stderr");
    run.grid = split_lines(read_file(base + ".grid"));
    run.text = split_lines(read_file(base + ".text"));
    run.pixels = read_png_colours(base + ".png");
    read_windows(base + ".windows", run);
    return run;
}

}  // namespace workbench::testing
