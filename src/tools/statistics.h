// "Статистика" in two halves that share one screen: the grouped sample with
// its histogram and characteristics (statistics.cpp), and the distribution
// law fitted to it (distribution_laws.cpp). What both halves name of the
// screen, the sample they pass on, and the histogram plot they both draw.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/numeric/function.h"
#include "tools/numeric/statistics.h"

namespace workbench {

class ToolContext;

namespace statistics_screen {

// Windows.
inline constexpr int COUNT = 2;
inline constexpr int UPPER_CAPTION = 9;   // over the upper small plot
inline constexpr int MEAN = 10;
inline constexpr int VARIANCE = 11;
inline constexpr int DEVIATION = 18;
inline constexpr int VARIATION = 19;
inline constexpr int LOWER_CAPTION = 27;  // over the lower small plot
inline constexpr int LAW_MENU = 29;       // then the chosen law's name
inline constexpr int SKEWNESS = 36;
inline constexpr std::uint8_t MESSAGE = 43;
inline constexpr int EXCESS = 50;
inline constexpr int FORMULA_AREA = 51;   // the chosen law's density and moments
inline constexpr int CHI_SQUARE = 52;
inline constexpr int FIRST_PARAMETER = 54;  // its name in the window before it
inline constexpr int SECOND_PARAMETER = 56;

// Frames.
inline constexpr int UPPER_PLOT_FRAME = 11;
inline constexpr int FIRST_CELL_COVER_FRAME = 15;  // black over the frequency no class has
inline constexpr int LOWER_PLOT_FRAME = 18;
inline constexpr int HISTOGRAM_FRAME = 24;

// Where the formula area starts: each law's block is pasted there.
inline constexpr int FORMULA_AREA_TOP = 26;
inline constexpr int FORMULA_AREA_LEFT = 16;

}  // namespace statistics_screen

// The sample as typed: the class borders and each class's frequency (one
// fewer), with their total.
struct GroupedData {
    std::vector<double> borders;
    std::vector<double> frequencies;
    double total = 0;

    numeric::GroupedSample sample() const { return {borders, frequencies}; }
};

// Fills the plot table with the histogram (rows 0 and 1) and, given a law's
// density, that density at the same abscissae (row 2). False when the
// histogram cannot be drawn or the density fails at one of its points.
bool build_histogram_plot(ToolContext& workbench, const GroupedData& data,
                          const numeric::Function* law_density = nullptr);

// The second half: the law menu, and for the chosen law its density, its
// demonstration curves, its parameters, the density over the histogram
// and the chi-square. Returns for the next count question (after the
// chi-square, or on Esc at the menu).
void fit_distribution_law(ToolContext& workbench, const GroupedData& data);

}  // namespace workbench
