// Headless playback speed: a long menu-and-formula session played from a
// keystroke file, as `build/workbench --headless '*session.c'` plays it, at
// several lengths, so that keys per second and the growth with the number
// of keys can be read side by side.
//
//   cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-release --target playback_bench
//   build-release/bench/playback_bench
//
// One round of the session: the main menu's highlight down to its last
// entry and back, the expression-value tool opened, five formulas cleared,
// typed, moved over with the arrows and worked out with a value typed for
// x, and the tool left again (160 keys). `playback_bench --write-session=FILE
// ROUNDS` writes that session as a keystroke file instead, to time the
// whole program from outside.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/workbench.h"
#include "platform/headless_platform.h"
#include "shell/key_codes.h"
#include "shell/keystroke_file_format.h"
#include "shell/startup.h"

namespace {

using namespace workbench;

constexpr int TOOLS = 15;
constexpr unsigned KEY_PAUSE_MS = 10;

void type(std::vector<int>& keys, const char* text) {
    for (const char* c = text; *c; ++c) keys.push_back(static_cast<unsigned char>(*c));
}

void repeat(std::vector<int>& keys, int key, int times) { keys.insert(keys.end(), times, key); }

// Each round starts and ends in the main menu on its first entry.
std::vector<int> session_keys(int rounds) {
    std::vector<int> keys = {' '};  // the title wait takes it
    for (int round = 0; round < rounds; ++round) {
        repeat(keys, KEY_DOWN, TOOLS - 1);
        repeat(keys, KEY_UP, TOOLS - 1);
        keys.push_back(KEY_ENTER);
        for (int formula = 0; formula < 5; ++formula) {
            keys.push_back(KEY_F5);
            type(keys, "2*x+1/x-3");
            repeat(keys, KEY_LEFT, 4);
            repeat(keys, KEY_RIGHT, 4);
            keys.push_back(KEY_BACKSPACE);
            type(keys, "4");
            keys.push_back(KEY_ENTER);
            keys.push_back(KEY_F5);
            type(keys, "1,5");
            keys.push_back(KEY_ENTER);
        }
        keys.push_back(KEY_ESC);
    }
    return keys;
}

std::string keystroke_file(const std::vector<int>& keys) {
    KeystrokeFileWriter writer;
    writer.header("session");
    writer.literal(KEYSTROKE_START_BYTE);
    auto pause = [&] {
        writer.number(KEY_PAUSE_MS & 0xFF);
        writer.number(KEY_PAUSE_MS >> 8);
    };
    for (int key : keys) {
        if (key > 255) {
            writer.number(0);
            writer.number(static_cast<unsigned>(key >> 8));
        } else if (key_written_as_literal(key, false)) {
            writer.literal(static_cast<std::uint8_t>(key));
        } else {
            writer.number(static_cast<unsigned>(key));
        }
        pause();
    }
    writer.number(KEY_END_RECORD);
    pause();
    writer.end();
    return writer.take();
}

bool write_file(const std::string& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

std::vector<std::string> arguments_for(const std::string& path) {
    std::vector<std::string> arguments(TOOLS, "1");
    arguments.push_back("*" + path);
    return arguments;
}

// The played session must end in the main menu, on its own end record.
bool ends_in_main_menu(const Workbench& bench) {
    return bench.main_menu.current_tool == 0 && bench.screen.window_count == 3;
}

void BM_HeadlessPlayback(benchmark::State& state) {
    const int rounds = static_cast<int>(state.range(0));
    const std::vector<int> keys = session_keys(rounds);
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("playback-bench-" + std::to_string(rounds) + ".c");
    if (!write_file(path.string(), keystroke_file(keys))) {
        state.SkipWithError("cannot write the keystroke file");
        return;
    }
    const std::vector<std::string> arguments = arguments_for(path.string());
    bool ended_well = true;
    for (auto _ : state) {
        HeadlessPlatform platform;
        auto bench = std::make_unique<Workbench>(platform);
        try {
            start_workbench(*bench, arguments);
        } catch (const ProgramEnd&) {
        }
        ended_well = ended_well && ends_in_main_menu(*bench);
        benchmark::DoNotOptimize(bench->display.data());
    }
    std::filesystem::remove(path);
    if (!ended_well) state.SkipWithError("the session did not end in the main menu");
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(keys.size()));
    state.counters["keys"] = static_cast<double>(keys.size());
}
// N and 10N rounds, and one size between: the time per key should not grow.
BENCHMARK(BM_HeadlessPlayback)->Arg(50)->Arg(150)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    constexpr const char* WRITE = "--write-session=";
    if (argc >= 2 && std::strncmp(argv[1], WRITE, std::strlen(WRITE)) == 0) {
        const int rounds = argc >= 3 ? std::atoi(argv[2]) : 1;
        const std::vector<int> keys = session_keys(rounds > 0 ? rounds : 1);
        if (!write_file(argv[1] + std::strlen(WRITE), keystroke_file(keys))) {
            std::perror(argv[1] + std::strlen(WRITE));
            return 1;
        }
        std::printf("%zu keys\n", keys.size());
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
