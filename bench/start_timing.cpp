// Headless start-up against /bin/true, timed from outside as whole processes:
// the workbench plays a lesson that only passes the title screen and ends, and
// /bin/true stands for the cost of starting any program at all. The two run in
// turn, run by run, and the ratio is taken pair by pair, so that a machine
// whose speed drifts during the measurement moves both sides of each ratio.
//
//   build/bench/start_timing [--runs=N] [--workbench=PATH]
//
// Prints the median wall time of each command, the median and spread of the
// pairwise ratios, and the workbench's peak resident memory as the kernel
// accounted it for the finished child. Exit status 1 when a run fails.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/key_codes.h"
#include "shell/keystroke_file_format.h"

extern char** environ;

namespace {

using namespace workbench;

constexpr int WARM_UP_RUNS = 2;
constexpr int DEFAULT_RUNS = 20;
constexpr int TOOLS = 15;

struct Run {
    double seconds = 0;
    long peak_kilobytes = 0;
    bool ok = false;
};

// A key for the title wait, then the end record: the shortest whole session.
std::string title_and_out() {
    KeystrokeFileWriter writer;
    writer.header("start");
    writer.literal(KEYSTROKE_START_BYTE);
    writer.literal(' ');
    writer.number(0);
    writer.number(0);
    writer.number(KEY_END_RECORD);
    writer.number(0);
    writer.number(0);
    writer.end();
    return writer.take();
}

Run run(const std::vector<std::string>& command, const std::string& folder) {
    std::vector<char*> argv;
    for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    Run result;
    pid_t child = 0;
    const auto start = std::chrono::steady_clock::now();
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    std::filesystem::current_path(here);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return result;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) return result;
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.peak_kilobytes = usage.ru_maxrss;
    result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return result;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string program_beside_bench() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return "build/workbench";
    return (self.parent_path().parent_path() / "workbench").string();
}

}  // namespace

int main(int argc, char** argv) {
    int runs = DEFAULT_RUNS;
    std::string program = program_beside_bench();
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--runs=", 7) == 0) {
            runs = std::atoi(argv[i] + 7);
        } else if (std::strncmp(argv[i], "--workbench=", 12) == 0) {
            program = argv[i] + 12;
        } else {
            std::fprintf(stderr, "usage: %s [--runs=N] [--workbench=PATH]\n", argv[0]);
            return 2;
        }
    }
    if (runs < 1 || runs > 1000) {
        std::fprintf(stderr, "start_timing: --runs must be 1 to 1000\n");
        return 2;
    }
    program = std::filesystem::absolute(program).string();

    char folder_template[] = "/tmp/start-timing-XXXXXX";
    if (mkdtemp(folder_template) == nullptr) {
        std::perror("start_timing: a temporary folder");
        return 1;
    }
    const std::string folder = folder_template;
    const std::string lesson = title_and_out();
    std::FILE* file = std::fopen((folder + "/start.c").c_str(), "wb");
    const bool written = file != nullptr && std::fwrite(lesson.data(), 1, lesson.size(), file) == lesson.size();
    if (file == nullptr || std::fclose(file) != 0 || !written) {
        std::fprintf(stderr, "start_timing: cannot write the lesson in %s\n", folder.c_str());
        return 1;
    }

    std::vector<std::string> workbench_command = {program, "--headless"};
    for (int t = 0; t < TOOLS; ++t) workbench_command.push_back("1");
    workbench_command.push_back("*start.c");
    const std::vector<std::string> true_command = {"/bin/true"};

    std::vector<double> workbench_seconds, true_seconds, ratios, peaks;
    bool failed = false;
    for (int i = 0; i < WARM_UP_RUNS + runs && !failed; ++i) {
        const Run a = run(workbench_command, folder);
        const Run b = run(true_command, folder);
        failed = !a.ok || !b.ok;
        if (i < WARM_UP_RUNS || failed) continue;
        workbench_seconds.push_back(a.seconds);
        true_seconds.push_back(b.seconds);
        ratios.push_back(a.seconds / b.seconds);
        peaks.push_back(static_cast<double>(a.peak_kilobytes));
    }
    std::filesystem::remove_all(folder);
    if (failed) {
        std::fprintf(stderr, "start_timing: a run of %s or /bin/true failed\n", program.c_str());
        return 1;
    }
    std::printf("runs: %d pairs, after %d not counted\n", runs, WARM_UP_RUNS);
    std::printf("workbench --headless, title and out: median %.2f ms\n", median(workbench_seconds) * 1e3);
    std::printf("/bin/true:                           median %.2f ms\n", median(true_seconds) * 1e3);
    std::printf("ratio, pair by pair: median %.2fx (min %.2fx, max %.2fx)\n", median(ratios),
                *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()));
    std::printf("workbench peak resident memory: median %.1f MB (max %.1f MB)\n", median(peaks) / 1024,
                *std::max_element(peaks.begin(), peaks.end()) / 1024);
    return 0;
}
