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

// The result windows, read by their names.
std::string mean(const WorkbenchRun& run) { return window_text(run, "mean"); }
std::string variance(const WorkbenchRun& run) { return window_text(run, "variance"); }
std::string deviation(const WorkbenchRun& run) { return window_text(run, "deviation"); }
std::string variation(const WorkbenchRun& run) { return window_text(run, "variation"); }
std::string skewness(const WorkbenchRun& run) { return window_text(run, "skewness"); }
std::string excess(const WorkbenchRun& run) { return window_text(run, "excess"); }

// All six, joined by "|".
std::string characteristics(const WorkbenchRun& run) {
    return mean(run) + "|" + variance(run) + "|" + deviation(run) + "|" + variation(run) + "|" +
           skewness(run) + "|" + excess(run);
}

// The cell (row, column) of the table: border, frequency, three times over
// in each row.
std::string table_cell(const WorkbenchRun& run, int row, int column) {
    constexpr int COLUMNS = 6;
    return window_text(run, "cell", COLUMNS * row + column);
}

// Pixels of a colour inside the histogram's area.
int pixels_of_colour(const WorkbenchRun& run, int colour) {
    return pixels_inside(run, frame(run, "histogram"), colour);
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

TEST(Statistics, FarFromZeroTheSameShapeGivesTheSameMoments) {
    // The small table moved to 9000: A_s and E_s as there.
    const WorkbenchRun run = run_tool("statistics-far-from-zero",
                                      sample_table({"9000", "9001", "9002", "9003"}, ONE_TWO_ONE));
    EXPECT_EQ(characteristics(run), "9001,5|0,5|0,7071|0,0079|0|-1");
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

// ---- The distribution laws ----

// The value stands on the window's lower row, beside the X².
std::string chi_square(const WorkbenchRun& run) { return trimmed(window(run, "chi-square").rows[1]); }
// The chosen law's name, under where the menu stood.
std::string law_name(const WorkbenchRun& run) { return trimmed(cells(run.text[18], 1, 14)); }
std::string law_menu(const WorkbenchRun& run) { return window_text(run, "law"); }
// The parameters' names in the grid, and the first one's value.
std::string parameter_names(const WorkbenchRun& run) {
    return window_text(run, "parameter name", 0) + "|" + window_text(run, "parameter name", 1);
}

constexpr int DENSITY_COLOUR = 12;

int upper_curve_pixels(const WorkbenchRun& run) {
    return pixels_inside(run, frame(run, "upper plot"), DENSITY_COLOUR);
}
int lower_curve_pixels(const WorkbenchRun& run) {
    return pixels_inside(run, frame(run, "lower plot"), DENSITY_COLOUR);
}

// The law menu's item i.
TypedKeys law(int i) { return {repeated(KEY_DOWN, i), KEY_ENTER}; }

const std::vector<std::string> SYMMETRIC_BORDERS = {"-3", "-2", "-1", "0", "1", "2", "3"};
const std::vector<std::string> SYMMETRIC = {"2", "14", "34", "34", "14", "2"};
const std::string CHOOSE_LAW = "Выберите закон распределения";
const std::string INVALID_PARAMETERS = "Недопустимые значения параметров";
const std::string HINT = "Напишите формулу и нажмите Enter";

TEST(Statistics, ASampleCentredOnZeroGoesOnToTheLaws) {
    const WorkbenchRun run = run_tool("statistics-centred", sample_table({"-2", "-1", "0", "1", "2"}, {"1", "2", "2", "1"}));
    // No coefficient of variation for a mean of 0, and every other value.
    EXPECT_EQ(characteristics(run), "0|0,9167|0,9574||0|-0,9421");
    EXPECT_EQ(message_line(run), CHOOSE_LAW);
    EXPECT_EQ(law_menu(run), "Нормальное|Равномерное|Показательное|Логонормальное|Гамма|Вейбулла");
}

TEST(Statistics, TheNormalLawFitsASymmetricSampleClosely) {
    const WorkbenchRun run = run_tool("statistics-normal",
                                      {sample_table(SYMMETRIC_BORDERS, SYMMETRIC), law(0), "1", KEY_ENTER, "0", KEY_ENTER});
    EXPECT_EQ(characteristics(run), "0|1,05|1,0247||0|-0,2585");
    EXPECT_EQ(law_name(run), "Нормальное");
    EXPECT_EQ(parameter_names(run), "σ|m");
    EXPECT_EQ(chi_square(run), "0,0441");
    // Its density is drawn over the histogram, and its curve shown small.
    EXPECT_GT(pixels_of_colour(run, DENSITY_COLOUR), 100);
    EXPECT_GT(pixels_of_colour(run, HISTOGRAM_COLOUR), 100);
    EXPECT_GT(lower_curve_pixels(run), 20);
    EXPECT_EQ(upper_curve_pixels(run), 0);
    EXPECT_EQ(trimmed(cells(run.grid[31], 17, 5)), "F(x)=");
    EXPECT_EQ(message_line(run), HINT);  // back at the count question
}

TEST(Statistics, EachLawsDrawnDensityGivesItsChiSquare) {
    // One sample for all six; the chi-square values were worked out with
    // Simpson's rule over each class (12 intervals) from the densities in
    // closed form. A density read wrongly from its drawing gives another.
    struct Case {
        const char* name;
        int law;
        TypedKeys parameters;
        const char* names;
        const char* chi_square;
    };
    const std::vector<Case> cases = {
        {"normal", 0, {"1,2", KEY_ENTER, "2,3", KEY_ENTER}, "σ|m", "2,5305"},
        {"uniform", 1, {"5", KEY_ENTER, "0", KEY_ENTER}, "b|a", "20"},
        // Its density at 0 is λ: the first class starts there.
        {"exponential", 2, {"0,5", KEY_ENTER}, "λ|", "58,5614"},
        {"lognormal", 3, {"0,6", KEY_ENTER, "2", KEY_ENTER}, "σ|a", "9,9464"},
        // x to the power m - 1.
        {"gamma", 4, {"1,5", KEY_ENTER, "3", KEY_ENTER}, "λ|m", "22,412"},
        {"weibull", 5, {"2", KEY_ENTER, "2,5", KEY_ENTER}, "b|a", "5,6436"},
    };
    for (const Case& c : cases) {
        const WorkbenchRun run = run_tool(
            std::string("statistics-law-") + c.name,
            {sample_table({"0", "1", "2", "3", "4", "5"}, {"10", "30", "30", "20", "10"}), law(c.law), c.parameters});
        EXPECT_EQ(parameter_names(run), c.names) << c.name;
        EXPECT_EQ(chi_square(run), c.chi_square) << c.name;
        EXPECT_EQ(message_line(run), HINT) << c.name;
    }
}

TEST(Statistics, GammaAndWeibullLawsCountTheirDensityAtZero) {
    // With m = 1 and b = a = 1 both are the exponential law, whose first
    // class starts at 0: the same chi-square. With b = 0,9 the Weibull
    // density has a pole at 0; its classes still get their probabilities
    // (70,0400 from scipy.stats' distribution function).
    const TypedKeys sample = sample_table({"0", "1", "2", "3", "4", "5"}, {"10", "30", "30", "20", "10"});
    const WorkbenchRun exponential = run_tool("statistics-exponential-at-zero", {sample, law(2), "1", KEY_ENTER});
    const WorkbenchRun gamma =
        run_tool("statistics-gamma-at-zero", {sample, law(4), "1", KEY_ENTER, "1", KEY_ENTER});
    const WorkbenchRun weibull =
        run_tool("statistics-weibull-at-zero", {sample, law(5), "1", KEY_ENTER, "1", KEY_ENTER});
    const WorkbenchRun pole =
        run_tool("statistics-weibull-pole", {sample, law(5), "0,9", KEY_ENTER, "2", KEY_ENTER});
    EXPECT_EQ(chi_square(exponential), "258,2867");
    EXPECT_EQ(chi_square(gamma), chi_square(exponential));
    EXPECT_EQ(chi_square(weibull), chi_square(exponential));
    EXPECT_EQ(chi_square(pole), "70,04");
    EXPECT_EQ(message_line(pole), HINT);
}

TEST(Statistics, AUniformLawInsideTheFirstClassLeavesTheOthersNothing) {
    // a = 0,2, b = 0,8: the first class expects all 6, each later one
    // 0,001 for its 1: (4 - 6)^2 / 6 + 2 * 0,999^2 / 0,001.
    const WorkbenchRun run = run_tool("statistics-uniform-first-class",
                                      {sample_table(ONE_TWO_ONE_BORDERS, {"4", "1", "1"}), law(1), "0,8",
                                       KEY_ENTER, "0,2", KEY_ENTER});
    EXPECT_EQ(chi_square(run), "1996,6687");
}

TEST(Statistics, TheTwoDemonstrationCurvesOfTheGammaLawVaryM) {
    const WorkbenchRun run = run_tool("statistics-gamma-curves", {sample_table(ONE_TWO_ONE_BORDERS, ONE_TWO_ONE), law(4)});
    EXPECT_EQ(law_name(run), "Гамма");
    EXPECT_EQ(trimmed(cells(run.grid[15], 40, 7)), "m>1");
    EXPECT_EQ(trimmed(cells(run.grid[4], 40, 7)), "0<m<1");
    EXPECT_GT(lower_curve_pixels(run), 20);
    EXPECT_GT(upper_curve_pixels(run), 20);
    EXPECT_EQ(parameter_names(run), "λ|");  // m comes after λ
    // The drawn density: x to the power m - 1.
    EXPECT_EQ(trimmed(cells(run.grid[26], 24, 13)), "⎧  -λx  m m-1");
}

TEST(Statistics, ParametersThatGiveNoDensityAreAskedAgain) {
    struct Case {
        const char* name;
        int law;
        TypedKeys parameters;
    };
    const std::vector<Case> cases = {
        {"sigma-zero", 0, {"0", KEY_ENTER, "0", KEY_ENTER}},
        {"sigma-negative", 0, {"-1", KEY_ENTER, "0", KEY_ENTER}},  // a density below 0
        {"uniform-reversed", 1, {"1", KEY_ENTER, "2", KEY_ENTER}},  // b = 1 below a = 2
    };
    for (const Case& c : cases) {
        const WorkbenchRun run = run_tool(std::string("statistics-invalid-") + c.name,
                                          {sample_table(ONE_TWO_ONE_BORDERS, ONE_TWO_ONE), law(c.law), c.parameters});
        EXPECT_EQ(message_line(run), INVALID_PARAMETERS) << c.name;
        EXPECT_EQ(chi_square(run), "") << c.name;
        EXPECT_EQ(pixels_of_colour(run, DENSITY_COLOUR), 0) << c.name;
    }
    // Given good ones next, the law is fitted.
    const WorkbenchRun run = run_tool("statistics-invalid-then-good",
                                      {sample_table(ONE_TWO_ONE_BORDERS, ONE_TWO_ONE), law(0), "0", KEY_ENTER, "0",
                                       KEY_ENTER, KEY_BACKSPACE, "1", KEY_ENTER, KEY_BACKSPACE, "1,5", KEY_ENTER});
    EXPECT_EQ(message_line(run), HINT);
    EXPECT_NE(chi_square(run), "");
}

TEST(Statistics, TheNextVisitKeepsNoEqualsSignWithoutItsParameter) {
    // The normal law asked for σ and m; the tool left from the count and
    // entered again: the names are cleared, and the "=" after each with them.
    const TypedKeys table = sample_table(ONE_TWO_ONE_BORDERS, ONE_TWO_ONE);
    const WorkbenchRun fitted = run_tool("statistics-parameters-shown", {table, law(0), "1", KEY_ENTER, "1", KEY_ENTER});
    EXPECT_EQ(cells(fitted.grid[43], 20, 3), "σ =");
    const WorkbenchRun back = run_tool("statistics-parameters-left",
                                       {table, law(0), "1", KEY_ENTER, "1", KEY_ENTER, KEY_ESC, KEY_ENTER});
    EXPECT_EQ(trimmed(cells(back.grid[43], 18, 20)), "");
}

TEST(Statistics, EscAtTheParametersGoesBackToTheLawMenuAndAtTheMenuToTheCount) {
    const TypedKeys table = sample_table(ONE_TWO_ONE_BORDERS, ONE_TWO_ONE);
    // Esc at λ: the menu again, with the exponential law still current.
    const WorkbenchRun at_parameters = run_tool("statistics-esc-parameters", {table, law(2), KEY_ESC});
    EXPECT_EQ(message_line(at_parameters), CHOOSE_LAW);
    const WorkbenchRun again = run_tool("statistics-esc-parameters-again", {table, law(2), KEY_ESC, KEY_ENTER});
    EXPECT_EQ(law_name(again), "Показательное");
    // Esc at the menu: the count question; the menu then starts at the normal law.
    const WorkbenchRun at_menu = run_tool("statistics-esc-menu", {table, law(2), KEY_ESC, KEY_ESC});
    EXPECT_EQ(message_line(at_menu), HINT);
    EXPECT_EQ(chi_square(at_menu), "");
    const WorkbenchRun from_count =
        run_tool("statistics-esc-menu-again", {table, law(2), KEY_ESC, KEY_ESC, KEY_ENTER, KEY_ENTER, KEY_ENTER});
    EXPECT_EQ(law_name(from_count), "Нормальное");
}

TEST(Statistics, ALaterVisitKeepsTheTable) {
    // Esc at the law menu and at the count leaves the tool; Enter comes back.
    const TypedKeys left = {sample_table(ONE_TWO_ONE_BORDERS, ONE_TWO_ONE), KEY_ESC, KEY_ESC, KEY_ENTER};
    const WorkbenchRun back = run_tool("statistics-visit", left);
    EXPECT_EQ(trimmed(cells(back.grid[2], 29, 2)), "3");
    EXPECT_EQ(table_cell(back, 3, 0), "3");
    EXPECT_EQ(table_cell(back, 2, 1), "2");
    EXPECT_EQ(characteristics(back), "|||||");  // results are not kept
    // The same count keeps the table as it was.
    const WorkbenchRun kept = run_tool("statistics-visit-kept", {left, KEY_ENTER, KEY_ENTER});
    EXPECT_EQ(characteristics(kept), "1,5|0,5|0,7071|47,1405|0|-1");
    EXPECT_EQ(message_line(kept), CHOOSE_LAW);
}

TEST(Statistics, ANewCountStartsANewTable) {
    const WorkbenchRun run =
        run_tool("statistics-new-count", {sample_table(ONE_TWO_ONE_BORDERS, ONE_TWO_ONE), KEY_ESC, "4", KEY_ENTER});
    EXPECT_EQ(message_line(run), "Отредактируйте таблицу и нажмите Enter");
    EXPECT_EQ(table_cell(run, 0, 0), "");
    EXPECT_EQ(table_cell(run, 3, 0), "");
    EXPECT_EQ(table_cell(run, 2, 1), "");
}

}  // namespace
}  // namespace workbench
