// How long a tool takes to answer: whole sessions of the graphs, the zeros
// and the differential-equations tools, from the title screen to the answer drawn, played from keys
// queued in memory (no keystroke file, no pauses). A tool answers within one
// frame (16 ms) when its whole session does, since the answer is part of it.
//
//   cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-release --target tool_bench
//   build-release/bench/tool_bench
//
// The "without" figures play the same session up to the last Enter and then
// Esc instead: the difference is what the answer itself costs.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "app/workbench.h"
#include "platform/framebuffer.h"
#include "platform/platform.h"
#include "shell/key_codes.h"
#include "shell/startup.h"

namespace {

using namespace workbench;

// Keys typed at once, on a clock that moves only while the program waits.
class QueuedKeys : public Platform {
public:
    explicit QueuedKeys(const std::vector<int>& keys) {
        for (int key : keys) {
            if (key > 255) {
                bytes_.push_back(0);
                bytes_.push_back(key >> 8);
            } else {
                bytes_.push_back(key);
            }
        }
    }
    int read_key_byte() override {
        if (bytes_.empty()) throw ProgramEnd{};
        const int byte = bytes_.front();
        bytes_.pop_front();
        return byte;
    }
    bool key_available() override { return !bytes_.empty(); }
    std::uint32_t time_of_day_ms() override { return clock_ms_; }
    void idle() override { ++clock_ms_; }

private:
    std::deque<int> bytes_;
    std::uint32_t clock_ms_ = 0;
};

std::vector<int> keys_of(std::initializer_list<std::vector<int>> pieces) {
    std::vector<int> keys;
    for (const auto& piece : pieces) keys.insert(keys.end(), piece.begin(), piece.end());
    return keys;
}

std::vector<int> text(const char* typed) {
    std::vector<int> keys;
    for (const char* c = typed; *c; ++c) keys.push_back(static_cast<unsigned char>(*c));
    return keys;
}

// The title wait takes the first key; Enter opens the only tool offered.
const std::vector<int> OPEN_TOOL = {' ', KEY_ENTER};

// Where a tool's answer appears, and in which colour.
struct AnswerArea {
    int x1, y1, x2, y2;
    std::uint8_t colour;
};

// Plays the keys from the title on; gives how many pixels of the answer's
// area show its colour at the end, so that a session can be seen to have
// drawn its answer.
int play(const std::vector<std::string>& flags, const std::vector<int>& keys, const AnswerArea& answer) {
    QueuedKeys platform(keys);
    auto bench = std::make_unique<Workbench>(platform);
    try {
        start_workbench(*bench, flags);
    } catch (const ProgramEnd&) {
    }
    int count = 0;
    for (int y = answer.y1; y <= answer.y2; ++y)
        for (int x = answer.x1; x <= answer.x2; ++x) count += bench->display.pixel(x, y) == answer.colour;
    return count;
}

// Times the session, after checking once that its answer is (or is not) drawn.
void time_session(benchmark::State& state, const std::vector<std::string>& flags,
                  const std::vector<int>& keys, const AnswerArea& answer, bool drawn) {
    if ((play(flags, keys, answer) > 100) != drawn) {
        state.SkipWithError("the session did not end as expected");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(play(flags, keys, answer));
}

const std::vector<std::string> GRAPHS = {"0", "0", "0", "0", "1"};

// y = sin x on the default scale: the kind, the argument, the formula, the scale.
std::vector<int> sine_graph(int last_key) {
    return keys_of({OPEN_TOOL, {KEY_ENTER, KEY_ENTER}, text("sinx"), {KEY_ENTER, last_key}});
}

// The graph area, where the first curve is drawn in colour 10.
constexpr AnswerArea GRAPH_AREA{269, 34, 633, 337, 10};

void BM_GraphsSineSession(benchmark::State& state) {
    time_session(state, GRAPHS, sine_graph(KEY_ENTER), GRAPH_AREA, true);
}
BENCHMARK(BM_GraphsSineSession)->Unit(benchmark::kMillisecond);

void BM_GraphsSineSessionWithoutDrawing(benchmark::State& state) {
    time_session(state, GRAPHS, sine_graph(KEY_ESC), GRAPH_AREA, false);
}
BENCHMARK(BM_GraphsSineSessionWithoutDrawing)->Unit(benchmark::kMillisecond);

const std::vector<std::string> ZEROS = {"0", "0", "0", "0", "0", "0", "0", "1"};

// sin x on the default interval (-10; 10]: the variable, the function, the
// two ends kept; the scan finds seven zeros.
std::vector<int> sine_zeros(int last_key) {
    return keys_of({OPEN_TOOL, {KEY_ENTER}, text("sinx"), {KEY_ENTER, KEY_ENTER, last_key}});
}

// The result windows, whose texts are white on blue.
constexpr AnswerArea ZERO_RESULTS{7, 174, 368, 309, 15};

void BM_ZerosSineSession(benchmark::State& state) {
    time_session(state, ZEROS, sine_zeros(KEY_ENTER), ZERO_RESULTS, true);
}
BENCHMARK(BM_ZerosSineSession)->Unit(benchmark::kMillisecond);

void BM_ZerosSineSessionWithoutScan(benchmark::State& state) {
    time_session(state, ZEROS, sine_zeros(KEY_ESC), ZERO_RESULTS, false);
}
BENCHMARK(BM_ZerosSineSessionWithoutScan)->Unit(benchmark::kMillisecond);

const std::vector<std::string> DIFFERENTIAL_EQUATIONS = {"0", "0", "0", "0", "0", "0",
                                                         "0", "0", "0", "0", "0", "1"};

// The largest run there is: three equations (x' = cos t, y' = x - y,
// z' = y - z from 0) over [0; 60000] at the accuracy 1, so h = 1: 60 000
// whole steps and one more, the table's 17 rows and the plot of 200 states.
// F5 empties the end of the interval and the accuracy before they are
// typed; the fifth digit of 60000 fills its field and moves on by itself.
std::vector<int> longest_system(int last_key) {
    return keys_of({OPEN_TOOL, text("3cost"), {KEY_ENTER}, text("0"), {KEY_ENTER}, text("x-y"), {KEY_ENTER},
                    text("0"), {KEY_ENTER}, text("y-z"), {KEY_ENTER}, text("0"), {KEY_ENTER, KEY_ENTER, KEY_F5},
                    text("60000"), {KEY_F5}, text("1"), {last_key}});
}

// The plot area, where the last curve (z) is drawn in colour 12.
constexpr AnswerArea PLOT_AREA{11, 202, 352, 315, 12};

void BM_DifferentialEquationsLongestSession(benchmark::State& state) {
    time_session(state, DIFFERENTIAL_EQUATIONS, longest_system(KEY_ENTER), PLOT_AREA, true);
}
BENCHMARK(BM_DifferentialEquationsLongestSession)->Unit(benchmark::kMillisecond);

void BM_DifferentialEquationsLongestSessionWithoutSolving(benchmark::State& state) {
    time_session(state, DIFFERENTIAL_EQUATIONS, longest_system(KEY_ESC), PLOT_AREA, false);
}
BENCHMARK(BM_DifferentialEquationsLongestSessionWithoutSolving)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
