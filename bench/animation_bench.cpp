// How long a lesson takes to export as an animated GIF, and how large the GIF
// is beside its keystroke file: a lesson of 1 000 keys at 150 ms a key (the
// value of an expression typed, worked out and cleared 110 times, with a
// caption every tenth time), played from its file on the virtual clock.
//
//   cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-release --target animation_bench
//   build-release/bench/animation_bench
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/workbench.h"
#include "platform/platform.h"
#include "shell/animation_export.h"
#include "shell/cp866.h"
#include "shell/key_codes.h"
#include "shell/startup.h"

namespace {

using namespace workbench;

constexpr int LESSON_KEYS = 1000;
constexpr int PAUSE_MS = 150;

std::string record(int key, int pause_ms) {
    const std::string pause = std::to_string(pause_ms & 0xFF) + "," + std::to_string(pause_ms >> 8) + ",";
    if (key > 255) return "0," + std::to_string(key >> 8) + "," + pause;
    return std::to_string(key) + "," + pause;
}

// The lesson's text, and how many keys it holds.
std::string lesson_text() {
    const std::vector<int> cycle = {KEY_F5, 'x', '*', 'x', '+', '1', KEY_ENTER, '3', KEY_ENTER};
    const std::string_view caption = "Ответ: 10"_cp866;
    std::string text = "unsigned char far lesson[]={\r\n'\xFD',\r\n";
    int keys = 0;
    const auto add = [&](int key) {
        text += record(key, PAUSE_MS) + "\r\n";
        ++keys;
    };
    add(' ');
    add(KEY_ENTER);
    for (int round = 1; keys < LESSON_KEYS; ++round) {
        for (int key : cycle)
            if (keys < LESSON_KEYS) add(key);
        if (round % 10 == 0) {
            text += record(KEY_PHRASE, 200) + std::to_string(caption.size()) + ",";
            for (char c : caption) text += std::to_string(static_cast<unsigned char>(c)) + ",";
            text += "\r\n";
        }
    }
    return text + record(KEY_END_RECORD, 1000) + "\r\n};";
}

void export_lesson(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("workbench-animation-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string lesson = (folder / "lesson.c").string();
    const std::string gif = (folder / "lesson.gif").string();
    std::ofstream(lesson, std::ios::binary) << lesson_text();
    const std::vector<std::string> arguments = {"1", "*" + lesson};

    for (auto _ : state) {
        std::string error;
        std::unique_ptr<AnimationExport> animation = AnimationExport::create(gif, scale, error);
        if (!animation) {
            state.SkipWithError(error.c_str());
            break;
        }
        AnimationHeadlessPlatform platform(*animation);
        auto bench = std::make_unique<Workbench>(platform);
        try {
            start_workbench(*bench, arguments);
        } catch (const ProgramEnd&) {
        }
        if (!animation->finish(bench->display, platform.time_of_day_ms(), error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    state.counters["gif_bytes"] = static_cast<double>(std::filesystem::file_size(gif));
    state.counters["lesson_bytes"] = static_cast<double>(std::filesystem::file_size(lesson));
    std::filesystem::remove_all(folder);
}

// 0: the page's own 640 x 350; 4: the largest, 2560 x 1920.
BENCHMARK(export_lesson)->Arg(0)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
