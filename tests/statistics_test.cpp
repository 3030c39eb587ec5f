// "Статистика" as a user meets it: build/workbench headless, the number of
// intervals and the table of class borders and frequencies typed, the
// histogram and the characteristics read back from the dumps.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "e2e_support.h"
#include "shell/key_codes.h"

namespace workbench {
namespace {

using namespace workbench::testing;

// Only the statistics are offered: the fourteenth flag.
const std::vector<std::string> STATISTICS_ONLY = {"0", "0", "0", "0", "0", "0", "0",
                                                  "0", "0", "0", "0", "0", "0", "1"};

WorkbenchRun run_tool(const std::string& name, const TypedKeys& keys) {
    return run_keys(name, STATISTICS_ONLY, {OPEN_TOOL, keys});
}

constexpr int TABLE_ROWS = 5;
constexpr int CELL_WIDTH = 5;

// The count of intervals, then the table: the borders down the border
// columns (Down goes on from the foot of one column pair to the head of the
// next), over to the last frequency, and the frequencies back up to the
// first; Enter. Each cell is one row, so Up and Down leave it at once.
TypedKeys sample_table(const std::vector<std::string>& borders, const std::vector<std::string>& frequencies) {
    TypedKeys keys{std::string_view(std::to_string(borders.size() - 1)), KEY_ENTER};
    for (std::size_t i = 0; i < borders.size(); ++i) {
        if (i > 0) keys = {keys, KEY_DOWN};
        keys = {keys, std::string_view(borders[i])};
    }
    keys = {keys, repeated(KEY_RIGHT, CELL_WIDTH - static_cast<int>(borders.back().size()))};
    for (std::size_t i = frequencies.size(); i-- > 0;) {
        keys = {keys, std::string_view(frequencies[i])};
        if (i > 0) keys = {keys, KEY_UP};
    }
    return {keys, KEY_ENTER};
}

// The result windows in the grid dump.
std::string mean(const WorkbenchRun& run) { return trimmed(cells(run.grid[6], 54, 7)); }
std::string variance(const WorkbenchRun& run) { return trimmed(cells(run.grid[6], 70, 7)); }
std::string deviation(const WorkbenchRun& run) { return trimmed(cells(run.grid[11], 54, 7)); }
std::string variation(const WorkbenchRun& run) { return trimmed(cells(run.grid[11], 70, 7)); }
std::string skewness(const WorkbenchRun& run) { return trimmed(cells(run.grid[17], 55, 9)); }
std::string excess(const WorkbenchRun& run) { return trimmed(cells(run.grid[24], 55, 9)); }

// All six, joined by "|".
std::string characteristics(const WorkbenchRun& run) {
    return mean(run) + "|" + variance(run) + "|" + deviation(run) + "|" + variation(run) + "|" +
           skewness(run) + "|" + excess(run);
}

// The cell (row, column) of the table: the grid rows 11, 14, ... and the
// columns of the three pairs.
std::string table_cell(const WorkbenchRun& run, int row, int column) {
    static constexpr int LEFTS[] = {1, 7, 14, 20, 27, 33};
    return trimmed(cells(run.grid[11 + 3 * row], LEFTS[column], CELL_WIDTH));
}

// Pixels of a colour inside the histogram's area.
int pixels_of_colour(const WorkbenchRun& run, int colour) {
    int count = 0;
    for (int y = 231; y < 345; ++y)
        for (int x = 376; x < 633; ++x) count += run.pixel(x, y) == colour;
    return count;
}

constexpr int HISTOGRAM_COLOUR = 14;

const std::vector<std::string> ONE_TWO_ONE_BORDERS = {"0", "1", "2", "3"};
const std::vector<std::string> ONE_TWO_ONE = {"1", "2", "1"};

TEST(Statistics, FirstVisitAsksForTheNumberOfIntervals) {
    const WorkbenchRun run = run_tool("statistics-screen", {});
    EXPECT_EQ(cells(run.text[1], 6, 22), "Количество интервалов?");
    EXPECT_EQ(cells(run.text[1], 51, 25), "ВЫБОРОЧНЫЕ ХАРАКТЕРИСТИКИ");
    EXPECT_EQ(cells(run.text[3], 1, 37), "Гра-  Попа-  Гра-  Попа-  Гра-  Попа-");
    EXPECT_EQ(cells(run.text[4], 1, 37), "ницы  дания  ницы  дания  ницы  дания");
    EXPECT_EQ(cells(run.text[14], 1, 14), "Распределение:");
    EXPECT_EQ(cells(run.text[15], 50, 11), "ГИСТОГРАММА");
    EXPECT_EQ(message_line(run), "Напишите формулу и нажмите Enter");
    // The names of the results, and X² beside its window.
    EXPECT_EQ(cells(run.grid[6], 50, 3), "x =");
    EXPECT_EQ(cells(run.grid[6], 65, 4), "D  =");
    EXPECT_EQ(cells(run.grid[7], 66, 1), "b");
    EXPECT_EQ(cells(run.grid[11], 50, 3), "S =");
    EXPECT_EQ(cells(run.grid[11], 65, 3), "V =");
    EXPECT_EQ(cells(run.grid[17], 50, 4), "A  =");
    EXPECT_EQ(cells(run.grid[24], 50, 4), "E  =");
    EXPECT_EQ(cells(run.grid[29], 65, 1), "²");
    EXPECT_EQ(cells(run.grid[30], 64, 3), "X =");
    // The first frequency cell, which no class has, is covered in black.
    EXPECT_EQ(run.pixel(75, 84), 0);
    EXPECT_EQ(run.pixel(75, 105), 1);  // the second frequency cell is blue
}

TEST(Statistics, TheCharacteristicsOfASmallTable) {
    const WorkbenchRun run = run_tool("statistics-small", sample_table(ONE_TWO_ONE_BORDERS, ONE_TWO_ONE));
    // Midpoints 0,5, 1,5, 2,5 with frequencies 1, 2, 1.
    EXPECT_EQ(characteristics(run), "1,5|0,5|0,7071|47,1405|0|-1");
    EXPECT_EQ(table_cell(run, 0, 0), "0");
    EXPECT_EQ(table_cell(run, 3, 0), "3");
    EXPECT_EQ(table_cell(run, 3, 1), "1");
    EXPECT_GT(pixels_of_colour(run, HISTOGRAM_COLOUR), 100);  // the histogram is drawn
}

TEST(Statistics, TheTableRunsOnIntoTheNextColumnPair) {
    // Seven borders: the sixth and seventh stand at the head of the second pair.
    const WorkbenchRun run = run_tool(
        "statistics-two-pairs", sample_table({"0", "1", "2", "3", "4", "5", "6"}, {"1", "1", "2", "2", "1", "1"}));
    EXPECT_EQ(table_cell(run, 0, 2), "5");
    EXPECT_EQ(table_cell(run, 1, 3), "1");
    EXPECT_EQ(characteristics(run), "3|2,25|1,5|50|0|-0,8148");
}

TEST(Statistics, NoSampleGivesInvalidData) {
    struct Case {
        const char* name;
        std::vector<std::string> frequencies;
    };
    for (const Case& c : {Case{"statistics-all-zero", {"0", "0", "0"}},
                          Case{"statistics-negative", {"2", "-1", "1"}}}) {
        const WorkbenchRun run = run_tool(c.name, sample_table(ONE_TWO_ONE_BORDERS, c.frequencies));
        EXPECT_EQ(message_line(run), "Недопустимые исходные данные") << c.name;
        EXPECT_EQ(characteristics(run), "|||||") << c.name;
        EXPECT_EQ(pixels_of_colour(run, HISTOGRAM_COLOUR), 0) << c.name;
    }
}

TEST(Statistics, TheWholeSampleInOneClassShowsMeanAndVarianceOnly) {
    const WorkbenchRun run = run_tool("statistics-one-class", sample_table(ONE_TWO_ONE_BORDERS, {"0", "4", "0"}));
    EXPECT_EQ(message_line(run), "Недопустимые исходные данные");
    EXPECT_EQ(characteristics(run), "1,5|0||||");
}

TEST(Statistics, DecreasingBordersAreRefused) {
    // The editor would take them as monotonic; the classes must run left to right.
    const WorkbenchRun run = run_tool("statistics-decreasing", sample_table({"3", "2", "1", "0"}, ONE_TWO_ONE));
    EXPECT_EQ(message_line(run), "Значения аргумента не монотонны!");
    EXPECT_EQ(characteristics(run), "|||||");
}

TEST(Statistics, ACountOutsideTwoToFourteenIsAskedAgain) {
    for (const char* count : {"1", "15"}) {
        const WorkbenchRun run = run_tool(std::string("statistics-count-") + count, {count, KEY_ENTER});
        // Still at the count, with no table to edit and no message.
        EXPECT_EQ(message_line(run), "Напишите формулу и нажмите Enter") << count;
    }
}

}  // namespace
}  // namespace workbench
