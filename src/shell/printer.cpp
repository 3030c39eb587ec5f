#include "shell/printer.h"

#include <cerrno>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "shell/cp866.h"
#include "shell/png_writer.h"
#include "shell/printer_page.h"
#include "shell/keystroke_file_guard.h"
#include "shell/shell_context.h"

namespace workbench {

namespace {

constexpr std::uint8_t ESC = 0x1B;
constexpr std::uint8_t LINE_SPACING[] = {ESC, '3', 23};  // line feed of 23/216 inch
constexpr std::uint8_t NEW_LINE[] = {0x0D, 0x0A};
constexpr std::uint8_t RESET[] = {ESC, '@'};
constexpr std::uint8_t GRAPHICS_80_DPI = 4;  // ESC "*" mode: 80 dots per inch
constexpr std::uint8_t NEEDLE_WEIGHTS[8] = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};
// Bands are 8 needles high but advance by one character-grid row.
constexpr int BAND_ADVANCE = 7;

void append(std::vector<std::uint8_t>& out, std::initializer_list<std::uint8_t> bytes) {
    out.insert(out.end(), bytes);
}

template <std::size_t N>
void append(std::vector<std::uint8_t>& out, const std::uint8_t (&bytes)[N]) {
    out.insert(out.end(), bytes, bytes + N);
}

std::uint8_t column_byte(const Framebuffer& display, int x, int y0, int x1, int y1, int x2,
                         int y2) {
    std::uint8_t byte = 0;
    for (int j = 0; j < 8 && y0 + j <= y2; ++j)
        if (is_ink(display.pixel(x, y0 + j))) byte |= NEEDLE_WEIGHTS[j];
    // The top row of a later band was already printed by the band above's
    // lowest needle; it is struck again only where light pixels follow below.
    if (y1 < y0 && y0 < y2) {
        std::uint8_t below = display.pixel(x, y0 + 1);
        if (x > x1) below |= display.pixel(x - 1, y0 + 1);
        if (x < x2) below |= display.pixel(x + 1, y0 + 1);
        if (!is_ink(below)) byte &= static_cast<std::uint8_t>(~NEEDLE_WEIGHTS[0]);
    }
    return byte;
}

struct CopyFiles {
    std::string prn_name;
    std::string png_name;
};

CopyFiles copy_files(const PrinterSettings& settings, int number) {
    char stem[32];
    std::snprintf(stem, sizeof stem, "print-%03d", number);
    std::string base = settings.output_folder;
    if (!base.empty() && base.back() != '/') base += '/';
    base += stem;
    return {base + ".prn", base + ".png"};
}

bool write_all(std::FILE* file, const void* data, std::size_t size) {
    return std::fwrite(data, 1, size, file) == size && std::fflush(file) == 0;
}

bool write_page_png(std::FILE* file, const PrinterPage& page) {
    std::vector<std::uint8_t> grey(page.dots.size());
    for (std::size_t i = 0; i < grey.size(); ++i) grey[i] = page.dots[i] ? 0 : 255;
    const auto encoded = encode_grey_png(page.width, page.height, grey);
    return encoded && write_all(file, encoded->data(), encoded->size());
}

constexpr std::string_view PRINTING_FAILED = "Печать невозможна"_cp866;

}  // namespace

std::vector<std::uint8_t> printer_stream(const Framebuffer& display, int x1, int y1, int x2,
                                         int y2) {
    const int columns = x2 >= x1 ? x2 - x1 + 1 : 0;
    std::vector<std::uint8_t> out;
    append(out, LINE_SPACING);
    append(out, NEW_LINE);
    for (int y0 = y1; y0 <= y2; y0 += BAND_ADVANCE) {
        append(out, {ESC, '*', GRAPHICS_80_DPI, static_cast<std::uint8_t>(columns % 256),
                     static_cast<std::uint8_t>(columns / 256)});
        for (int x = x1; x <= x2; ++x) {
            const std::uint8_t byte = column_byte(display, x, y0, x1, y1, x2, y2);
            // Column byte 26 (Ctrl-Z, end of file to DOS) goes out as 18.
            out.push_back(byte == 0x1A ? 0x12 : byte);
        }
        append(out, NEW_LINE);
    }
    append(out, RESET);
    return out;
}

std::string_view print_screen_region(ShellContext& workbench, int x1, int y1, int x2, int y2) {
    const std::vector<std::uint8_t> stream = printer_stream(workbench.display, x1, y1, x2, y2);
    PrinterSettings& settings = workbench.printer;
    bool written = false;
    if (settings.device_path) {
        // The keystroke file of the run, under whatever name, takes no hard copies.
        const std::string& keystroke_file = workbench.keystrokes.file_name;
        const bool keystroke_file_named = !keystroke_file.empty() && same_file(*settings.device_path, keystroke_file);
        const FileHandle device = keystroke_file_named ? FileHandle{}
                                                       : workbench.platform.open_file(settings.device_path->c_str(), "ab");
        written = device && write_all(device.get(), stream.data(), stream.size());
    } else {
        // The next number from the counter whose two files are both new.
        // Each is created exclusively (a file or link of that name, made by
        // another process meanwhile, is never written through), so two
        // workbenches printing at once never share or overwrite a copy.
        constexpr int LAST_COPY = 999999;
        for (int number = settings.next_copy; number <= LAST_COPY; ++number) {
            const CopyFiles files = copy_files(settings, number);
            errno = 0;
            FileHandle prn = workbench.platform.open_file(files.prn_name.c_str(), "wbx");
            if (!prn) {
                if (errno == EEXIST) continue;
                break;
            }
            errno = 0;
            const FileHandle png = workbench.platform.open_file(files.png_name.c_str(), "wbx");
            if (!png) {
                const bool png_taken = errno == EEXIST;
                prn.reset();
                std::remove(files.prn_name.c_str());
                if (png_taken) continue;
                break;
            }
            settings.next_copy = number + 1;
            written = write_all(prn.get(), stream.data(), stream.size()) &&
                      write_page_png(png.get(), decode_printer_page(stream));
            break;
        }
    }
    return written ? std::string_view{} : PRINTING_FAILED;
}

}  // namespace workbench
