#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/front_end_options.h"
#include "shell/cp866.h"
#include "shell/printer.h"
#include "shell/printer_page.h"
#include "png_reading.h"
#include "test_folder.h"
#include "workbench_fixture.h"

namespace workbench {
namespace {

using Bytes = std::vector<std::uint8_t>;

const Bytes PROLOGUE = {0x1B, 0x33, 0x17, 0x0D, 0x0A};
const Bytes EPILOGUE = {0x1B, 0x40};
constexpr std::size_t PROLOGUE_SIZE = 5;
constexpr std::size_t HEADER_SIZE = 5;

// The stream cut into its bands, checking the framing on the way: the
// prologue, each band's graphics header and CR LF, the reset at the end.
std::vector<Bytes> band_columns(const Bytes& stream, int columns) {
    std::vector<Bytes> bands;
    EXPECT_GE(stream.size(), PROLOGUE.size() + EPILOGUE.size());
    EXPECT_EQ(Bytes(stream.begin(), stream.begin() + PROLOGUE_SIZE), PROLOGUE);
    EXPECT_EQ(Bytes(stream.end() - 2, stream.end()), EPILOGUE);
    const Bytes header = {0x1B, 0x2A, 0x04, static_cast<std::uint8_t>(columns % 256),
                          static_cast<std::uint8_t>(columns / 256)};
    const std::size_t band_size = HEADER_SIZE + static_cast<std::size_t>(columns) + 2;
    for (std::size_t at = PROLOGUE_SIZE; at + EPILOGUE.size() < stream.size(); at += band_size) {
        if (at + band_size + EPILOGUE.size() > stream.size()) {
            ADD_FAILURE() << "a band is cut short at byte " << at;
            break;
        }
        const auto band = stream.begin() + static_cast<std::ptrdiff_t>(at);
        EXPECT_EQ(Bytes(band, band + HEADER_SIZE), header) << "band " << bands.size();
        EXPECT_EQ(Bytes(band + HEADER_SIZE + columns, band + static_cast<std::ptrdiff_t>(band_size)),
                  (Bytes{0x0D, 0x0A}))
            << "band " << bands.size();
        bands.emplace_back(band + HEADER_SIZE, band + HEADER_SIZE + columns);
    }
    return bands;
}

// The dot row of band k's top needle: the paper has advanced one line
// before the first band and one per band since.
int band_top(int k) { return dot_row_of(23 * (k + 1)); }

TEST(PrinterStream, WholeWhiteScreenIsFiftyBandsOfSixHundredFortyColumns) {
    Framebuffer display;
    display.clear(15);
    const Bytes stream = printer_stream(display, 0, 0, 639, 349);
    EXPECT_EQ(stream.size(), 5u + 50u * (5u + 640u + 2u) + 2u);
    const std::vector<Bytes> bands = band_columns(stream, 640);
    ASSERT_EQ(bands.size(), 50u);
    // Rows 343..349 fill needles 0..6 of the last band; its needle 7 would be row 350.
    for (int k = 0; k < 50; ++k)
        EXPECT_EQ(bands[k], Bytes(640, k == 49 ? 0xFE : 0xFF)) << "band " << k;
}

TEST(PrinterStream, BlankScreenSendsEmptyColumns) {
    Framebuffer display;
    const std::vector<Bytes> bands = band_columns(printer_stream(display, 0, 0, 639, 349), 640);
    ASSERT_EQ(bands.size(), 50u);
    for (const Bytes& band : bands) EXPECT_EQ(band, Bytes(640, 0x00));
}

TEST(PrinterStream, LastBandLeavesTheNeedlesBelowTheRegionEmpty) {
    Framebuffer display;
    display.clear(15);  // ink below y2 too, which must not print
    // Rows 20..29: a full band 20..27 (its needle 7 is row 27), then 27..29.
    const std::vector<Bytes> bands = band_columns(printer_stream(display, 10, 20, 19, 29), 10);
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_EQ(bands[0], Bytes(10, 0xFF));
    EXPECT_EQ(bands[1], Bytes(10, 0xE0));
}

TEST(PrinterStream, OneRowLastBandPrintsItsTopNeedleByTheInkRuleAlone) {
    // Rows 0..7: the second band is the single row 7, so there is no row
    // below to consult and the line is struck twice.
    Framebuffer display;
    for (int x = 0; x < 4; ++x) display.set_pixel(x, 7, 15);
    display.set_pixel(1, 8, 15);  // below the region: never consulted
    const std::vector<Bytes> bands = band_columns(printer_stream(display, 0, 0, 3, 7), 4);
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_EQ(bands[0], Bytes(4, 0x01));
    EXPECT_EQ(bands[1], Bytes(4, 0x80));
}

struct TopNeedleCase {
    const char* name;
    int x1, x2;
    std::vector<std::pair<int, std::uint8_t>> row_below;  // (x, colour) on row 8
    Bytes second_band;  // columns x1..x2
};

void PrintTo(const TopNeedleCase& c, std::ostream* out) { *out << c.name; }

class TopNeedle : public ::testing::TestWithParam<TopNeedleCase> {};

// A white line one pixel thick on row 7, the top of the second band of the
// region rows 0..13, over whatever row 8 holds.
TEST_P(TopNeedle, StrikesTheLineAgainOnlyNearLightPixelsBelow) {
    const TopNeedleCase& c = GetParam();
    Framebuffer display;
    for (int x = 0; x < 16; ++x) display.set_pixel(x, 7, 15);
    for (const auto& [x, colour] : c.row_below) display.set_pixel(x, 8, colour);
    const int columns = c.x2 - c.x1 + 1;
    const std::vector<Bytes> bands =
        band_columns(printer_stream(display, c.x1, 0, c.x2, 13), columns);
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_EQ(bands[0], Bytes(static_cast<std::size_t>(columns), 0x01)) << "needle 7 above";
    EXPECT_EQ(bands[1], c.second_band);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TopNeedle,
    ::testing::Values(
        TopNeedleCase{"dark_below", 0, 9, {}, Bytes(10, 0x00)},
        TopNeedleCase{"one_white_pixel_below",
                      0, 9, {{4, 15}}, {0, 0, 0, 0x80, 0xC0, 0x80, 0, 0, 0, 0}},
        TopNeedleCase{"light_grey_at_the_left_edge",
                      0, 5, {{0, 7}}, {0xC0, 0x80, 0, 0, 0, 0}},
        // Neighbours outside the region do not count.
        TopNeedleCase{"light_pixels_just_outside", 2, 7, {{1, 15}, {8, 15}}, Bytes(6, 0x00)},
        TopNeedleCase{"the_same_pixels_inside",
                      1, 8, {{1, 15}, {8, 15}}, {0xC0, 0x80, 0, 0, 0, 0, 0x80, 0xC0}},
        // The neighbours' colour numbers are ORed before the ink rule:
        // blue | brown = 7 and dark grey | blue = 9 count as light.
        TopNeedleCase{"dark_colours_that_or_to_light_grey",
                      0, 7, {{3, 1}, {4, 6}}, {0, 0, 0, 0x80, 0x80, 0, 0, 0}},
        TopNeedleCase{"dark_grey_beside_blue", 0, 7, {{3, 8}, {5, 1}}, {0, 0, 0, 0, 0x80, 0, 0, 0}},
        TopNeedleCase{"dark_colours_apart", 0, 7, {{2, 1}, {5, 6}}, Bytes(8, 0x00)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrinterStream, ColumnPatternTwentySixIsSentAsEighteen) {
    // Needles 3, 4 and 6 (0x10 + 0x08 + 0x02) in the middle column of three;
    // the header's column count is sent as it is, even when it is 26.
    Framebuffer display;
    for (int y : {3, 4, 6}) display.set_pixel(1, y, 15);
    display.set_pixel(2, 3, 15);
    display.set_pixel(2, 6, 15);
    std::vector<Bytes> bands = band_columns(printer_stream(display, 0, 0, 2, 6), 3);
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_EQ(bands[0], (Bytes{0x00, 0x12, 0x12}));

    bands = band_columns(printer_stream(display, 0, 0, 25, 6), 26);
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_EQ(bands[0][1], 0x12);
}

TEST(PrinterStream, LightColoursPrintAndDarkOnesStayPaper) {
    // colour -> whether it prints: 7 and 9..15 are ink.
    constexpr bool PRINTS[16] = {false, false, false, false, false, false, false, true,
                                 false, true,  true,  true,  true,  true,  true,  true};
    for (int colour = 0; colour < 16; ++colour) {
        Framebuffer display;
        display.clear(static_cast<std::uint8_t>(colour));
        const std::vector<Bytes> bands = band_columns(printer_stream(display, 0, 0, 3, 6), 4);
        ASSERT_EQ(bands.size(), 1u);
        EXPECT_EQ(bands[0], Bytes(4, PRINTS[colour] ? 0xFE : 0x00)) << "colour " << colour;
        EXPECT_EQ(is_ink(static_cast<std::uint8_t>(colour)), PRINTS[colour]) << "colour " << colour;
    }
}

TEST(PrinterPage, PlacesBandsAtTheirPaperPositionOnTheDotGrid) {
    const Bytes stream = {0x1B, '3', 23, 0x0D, 0x0A,              // paper at 23/216
                          0x1B, '*', 4, 2, 0, 0x80, 0x01, 0x0D, 0x0A,  // at 46/216
                          0x1B, '*', 4, 1, 0, 0xFF, 0x0D, 0x0A, 0x1B, '@'};
    const PrinterPage page = decode_printer_page(stream);
    EXPECT_EQ(page.width, 2);
    EXPECT_EQ(page.height, 15 + 8);
    std::vector<std::pair<int, int>> dots;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x)
            if (page.dot(x, y)) dots.emplace_back(x, y);
    // 23/216 inch is row 7.67, rounded to 8; 46/216 is row 15.33, rounded to 15.
    std::vector<std::pair<int, int>> expected = {{0, 8}, {1, 15}};
    for (int y = 15; y < 23; ++y) expected.emplace_back(0, y);
    std::sort(expected.begin(), expected.end(),
              [](auto a, auto b) { return std::pair(a.second, a.first) < std::pair(b.second, b.first); });
    EXPECT_EQ(dots, expected);
}

// Every colour in a scatter of pixels, a few solid areas and thin lines.
void draw_test_picture(Framebuffer& display) {
    std::uint32_t seed = 12345;
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            seed = seed * 1103515245u + 12345u;
            display.set_pixel(x, y, static_cast<std::uint8_t>((seed >> 16) & 15));
        }
    display.set_colour(1);
    display.fill_rectangle(40, 30, 300, 120);
    display.set_colour(15);
    display.fill_rectangle(320, 140, 600, 200);
    for (int y = 7; y < SCREEN_HEIGHT; y += 21) display.line(0, y, 639, y);  // band tops
    display.set_colour(8);
    display.line(0, 0, 639, 349);
}

// The column's needles as the screen's ink alone would set them.
std::uint8_t screen_pattern(const Framebuffer& display, int x, int y0, int y2) {
    std::uint8_t pattern = 0;
    for (int j = 0; j < 8 && y0 + j <= y2; ++j)
        if (is_ink(display.pixel(x, y0 + j))) pattern |= static_cast<std::uint8_t>(0x80 >> j);
    return pattern;
}

struct Region {
    const char* name;
    int x1, y1, x2, y2;
};

void PrintTo(const Region& r, std::ostream* out) { *out << r.name; }

class DecodedPage : public ::testing::TestWithParam<Region> {};

// Needles 1..7 of every band show exactly the screen's ink; a top needle
// shows no more than the ink, and exactly the ink where it falls on the
// same dot row as the needle 7 above. A column whose ink makes the pattern
// 0x1A prints without its 0x08 needle.
TEST_P(DecodedPage, MatchesTheScreensInkRule) {
    const Region r = GetParam();
    Framebuffer display;
    draw_test_picture(display);
    const PrinterPage page = decode_printer_page(printer_stream(display, r.x1, r.y1, r.x2, r.y2));
    const int bands = (r.y2 - r.y1) / 7 + 1;
    ASSERT_EQ(page.width, r.x2 - r.x1 + 1);
    ASSERT_EQ(page.height, band_top(bands - 1) + 8);
    int mismatches = 0;
    for (int k = 0; k < bands; ++k) {
        const int top = band_top(k);
        const bool merged_with_band_above = k > 0 && top == band_top(k - 1) + 7;
        for (int j = 0; j < 8; ++j) {
            const int y = r.y1 + 7 * k + j;
            for (int x = r.x1; x <= r.x2; ++x) {
                const bool printed = page.dot(x - r.x1, top + j);
                const std::uint8_t pattern = screen_pattern(display, x, r.y1 + 7 * k, r.y2);
                bool ink = y <= r.y2 && is_ink(display.pixel(x, y));
                bool exact = j > 0 || k == 0 || merged_with_band_above;
                if (j == 4 && pattern == 0x1A) ink = false;
                // With the top needle inked on screen, the top-needle rule
                // decides whether the column is 0x1A.
                if (j == 4 && k > 0 && pattern == 0x9A) exact = false;
                if (exact ? printed != ink : printed && !ink) {
                    if (++mismatches <= 5)
                        ADD_FAILURE() << "screen (" << x << ", " << y << ") band " << k << " needle "
                                      << j << ": printed " << printed << ", ink " << ink;
                }
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

INSTANTIATE_TEST_SUITE_P(Regions, DecodedPage,
                         ::testing::Values(Region{"whole_screen", 0, 0, 639, 349},
                                           Region{"inner_part", 37, 11, 600, 300}),
                         [](const auto& info) { return std::string(info.param.name); });

// Files of one test in a fresh folder of the tests' output directory.
class PrinterFiles : public ::testing::Test, protected testing::WorkbenchFixture {
protected:
    void SetUp() override {
        folder = testing::fresh_test_folder();
        bench.printer.output_folder = folder.string();
        display_picture();
    }
    void display_picture() {
        bench.display.clear(1);
        bench.display.set_colour(15);
        bench.display.fill_rectangle(100, 50, 300, 120);
        bench.display.set_colour(7);
        bench.display.line(0, 349, 639, 0);
    }
    Bytes whole_screen() const { return printer_stream(bench.display, 0, 0, 639, 349); }
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    Bytes read(const std::string& name) const {
        std::ifstream in(folder / name, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path folder;
};

TEST_F(PrinterFiles, DeviceReceivesEachCopyAppended) {
    const std::string device = (folder / "lp0").string();
    std::ofstream(device, std::ios::binary) << "earlier";
    bench.printer.device_path = device;
    EXPECT_EQ(print_screen_region(bench, 0, 0, 639, 349), "");
    Bytes expected = {'e', 'a', 'r', 'l', 'i', 'e', 'r'};
    const Bytes first = whole_screen();
    expected.insert(expected.end(), first.begin(), first.end());
    bench.display.clear(15);
    EXPECT_EQ(print_screen_region(bench, 0, 0, 639, 349), "");
    const Bytes second = whole_screen();
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(read("lp0"), expected);
    EXPECT_EQ(files(), std::vector<std::string>{"lp0"});
}

PrinterPage read_png(const std::filesystem::path& path) {
    PrinterPage page;
    const std::optional<testing::DecodedPng> image = testing::read_png(path.string(), 1);
    if (!image) return page;
    page.width = image->width;
    page.height = image->height;
    for (std::uint8_t level : image->samples) page.dots.push_back(level < 128 ? 1 : 0);
    return page;
}

TEST_F(PrinterFiles, WithoutADeviceEachCopyIsANewStreamFileAndPicture) {
    const Bytes first = whole_screen();
    EXPECT_EQ(print_screen_region(bench, 0, 0, 639, 349), "");
    bench.display.clear(15);
    const Bytes second = whole_screen();
    EXPECT_EQ(print_screen_region(bench, 0, 0, 639, 349), "");
    EXPECT_EQ(files(), (std::vector<std::string>{"print-001.png", "print-001.prn", "print-002.png",
                                                 "print-002.prn"}));
    EXPECT_EQ(read("print-001.prn"), first);
    EXPECT_EQ(read("print-002.prn"), second);
    const std::vector<std::pair<std::string, Bytes>> copies = {{"print-001.png", first},
                                                               {"print-002.png", second}};
    for (const auto& [name, stream] : copies) {
        const PrinterPage expected = decode_printer_page(stream);
        const PrinterPage picture = read_png(folder / name);
        EXPECT_EQ(picture.width, expected.width) << name;
        EXPECT_EQ(picture.height, expected.height) << name;
        EXPECT_TRUE(picture.dots == expected.dots) << name;
    }
}

TEST_F(PrinterFiles, ExistingCopiesAreNotOverwritten) {
    std::ofstream(folder / "print-001.prn") << "kept";
    std::ofstream(folder / "print-002.png") << "kept";
    EXPECT_EQ(print_screen_region(bench, 0, 0, 639, 349), "");
    EXPECT_EQ(print_screen_region(bench, 0, 0, 639, 349), "");
    EXPECT_EQ(files(), (std::vector<std::string>{"print-001.prn", "print-002.png", "print-003.png",
                                                 "print-003.prn", "print-004.png",
                                                 "print-004.prn"}));
    EXPECT_EQ(read("print-001.prn"), (Bytes{'k', 'e', 'p', 't'}));
    EXPECT_EQ(read("print-002.png"), (Bytes{'k', 'e', 'p', 't'}));
}

TEST_F(PrinterFiles, ALinkInTheWayIsNeverWrittenThrough) {
    // Another process (or a prank) has put a link where the next picture goes.
    std::ofstream(folder / "victim") << "kept";
    std::filesystem::create_symlink(folder / "victim", folder / "print-001.png");
    EXPECT_EQ(print_screen_region(bench, 0, 0, 639, 349), "");
    EXPECT_EQ(read("victim"), (Bytes{'k', 'e', 'p', 't'}));
    EXPECT_EQ(files(), (std::vector<std::string>{"print-001.png", "print-002.png", "print-002.prn", "victim"}));
}

TEST_F(PrinterFiles, CopyThatCannotBeWrittenIsReportedAndTheRunGoesOn) {
    for (const bool to_device : {true, false}) {
        const std::string missing = (folder / "no-such-folder").string();
        if (to_device) {
            bench.printer.device_path = missing + "/lp0";
        } else {
            bench.printer.device_path.reset();
            bench.printer.output_folder = missing;
        }
        EXPECT_EQ(print_screen_region(bench, 0, 0, 639, 349), "Печать невозможна"_cp866) << "to device " << to_device;
    }
    EXPECT_TRUE(files().empty());
}

TEST(FrontEndOptions, PrinterNamesTheDevice) {
    std::string error;
    const auto options =
        parse_front_end_options(std::vector<std::string>{"--printer=/dev/usb/lp0", "1"}, error);
    ASSERT_TRUE(options);
    EXPECT_EQ(options->printer, "/dev/usb/lp0");
    EXPECT_EQ(options->workbench_arguments, std::vector<std::string>{"1"});
    const auto without = parse_front_end_options(std::vector<std::string>{"1"}, error);
    ASSERT_TRUE(without);
    EXPECT_FALSE(without->printer);
}

}  // namespace
}  // namespace workbench
